#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/Activity.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}
namespace characters {
class CharacterPhysics;
}

namespace app {

class Autopilot;

/// Headless runs: counts how knock-downs, stand-ups, pushes and falls go over the whole run, and notes
/// anomalies (a character running on air, a stalled match), for `--stats`. It only watches: it reads the
/// characters after each frame and hears their switches of activity, never queries the physics or draws a
/// random number, so a run plays the same with and without it.
class RunStats {
public:
    /// How stand-ups ended.
    struct StandUpEnds {
        int move = 0;
        int celebrate = 0;
        int pushed = 0;
        int fall = 0;
        int unloaded = 0;
    };
    /// The counts of one level, or of the whole run.
    struct Counts {
        int knockDowns = 0;
        StandUpEnds standUps;
        int falls = 0;
        int fallsFromStandUp = 0;
        int onFeetPushes = 0;
        int onFeetPushesEndingLying = 0;
        int celebrations = 0;
        int celebrationsLying = 0;
        float peakAngularSpeed = 0.0f;
        float longestAirborneMoveSeconds = 0.0f;
        /// Knock-down to Move or Celebrate, in seconds.
        std::vector<float> downSeconds;
    };

    /// A character in Move this long without ground under it is an anomaly.
    static constexpr float kAirborneMoveAnomalySeconds = 2.0f;
    /// A character not falling this long outside its level's bound is an anomaly. Leaving it makes the
    /// character fall out at the next physics step, which the frame may not have had yet.
    static constexpr float kOutsideArenaAnomalySeconds = 0.1f;
    /// A knock-down this long (neither up again nor fallen out) is an anomaly: the character has no way back.
    static constexpr float kLongDownAnomalySeconds = 60.0f;
    /// A body whose up axis has less height than this lies (or stands on its head).
    static constexpr float kLyingUpY = 0.5f;
    /// A winner whose up axis has less height than this celebrates tilted.
    static constexpr float kCelebrationUprightY = 0.9f;

    explicit RunStats(engine::World& world);
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;
    ~RunStats();

    /// Reads every character once the frame has run; `autopilot` tells the match and scene.
    void Observe(const Autopilot& autopilot);
    /// Notes a short text in the run's list of anomalies.
    void AddAnomaly(std::string text);

    const Counts& total() const { return total_; }
    const std::vector<std::string>& anomalies() const { return anomalies_; }

    /// The whole run as one JSON object: the totals, then the same counts per level under "levels".
    std::string ToJson() const;
    /// Writes `ToJson` to `path`; false (and the reason in `error`) when it cannot.
    bool Write(const std::string& path, std::string& error) const;

private:
    struct Watched {
        engine::Ref<characters::CharacterPhysics> physics;
        std::string name;
        std::string scene;
        characters::Activity activity = characters::Activity::Idle;
        bool knockedDown = false;
        /// The last knocked-down flag read; a rise starts a knock-down.
        bool sawKnockedDown = false;
        /// A knock-down is under way (until Move, Celebrate or a fall).
        bool down = false;
        float downSince = 0.0f;
        bool longDownReported = false;
        float moveSince = 0.0f;
        bool airborneReported = false;
        /// Since when it has been outside its level's bound without falling; negative while inside.
        float outsideSince = -1.0f;
        bool outsideReported = false;
    };

    void Watch(characters::CharacterPhysics& physics);
    void OnActivityChanged(Watched& watched, characters::Activity from, characters::Activity to);
    void ReadFrame(Watched& watched);
    void CheckArenaBound(Watched& watched);
    void CheckLongDown(Watched& watched);
    void Forget(const Watched& watched);
    /// Adds to the totals and to the counts of the watched character's level.
    template <class F>
    void Count(const Watched& watched, F&& add);
    std::string Where(const Watched& watched) const;

    engine::World& world_;
    std::vector<std::unique_ptr<Watched>> watched_;
    Counts total_;
    std::map<std::string, Counts> levels_;
    std::vector<std::string> anomalies_;
    int match_ = 1;
    std::string scene_;
};

}  // namespace app
