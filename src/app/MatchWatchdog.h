#pragma once

#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace app {

class Autopilot;

/// Headless runs: notices a match that has gone on for longer than any real one does, in game time, and
/// writes what every character is doing then, so a soft lock can be told from a long fight. It only reports;
/// the match itself has no time limit.
class MatchWatchdog {
public:
    /// `boundSeconds` of game time per match; 0 switches the watchdog off.
    explicit MatchWatchdog(float boundSeconds) : boundSeconds_(boundSeconds) {}

    /// True once, in the frame the current match passes the bound (the report is then written to `out`).
    bool Check(const engine::World& world, const Autopilot& autopilot, std::FILE* out);

    /// "match N (scene) ran S s of game time, past the bound of B s", for the current match.
    std::string Describe(const Autopilot& autopilot) const;

    /// One line per character: its activity, position and running speed.
    static std::string DescribeCharacters(const engine::World& world);

private:
    void Report(const engine::World& world, const Autopilot& autopilot, std::FILE* out) const;

    float boundSeconds_;
    int reportedMatch_ = -1;
};

}  // namespace app
