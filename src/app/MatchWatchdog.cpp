/*
 * Notices when the current match has outrun a bound of game time and writes one report naming the
 * match and what its characters are doing. Check compares the autopilot's clock with the bound on
 * each call, and the report joins the match line to one line per character.
 */
#include "app/MatchWatchdog.h"

#include "app/Autopilot.h"
#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace app {

bool MatchWatchdog::Check(const engine::World& world, const Autopilot& autopilot, std::FILE* out) {
    // A bound of zero or less switches the check off; a match exactly at the bound has not passed
    // it yet.
    if (boundSeconds_ <= 0.0f || autopilot.currentMatchSeconds() <= boundSeconds_)
        return false;
    const int match = static_cast<int>(autopilot.matches().size()) + 1;
    // Remembering the match number keeps the report to one per match, though the time stays past
    // the bound on later calls.
    if (match == reportedMatch_)
        return false;
    reportedMatch_ = match;
    Report(world, autopilot, out);
    return true;
}

std::string MatchWatchdog::Describe(const Autopilot& autopilot) const {
    char text[256];
    std::snprintf(text, sizeof text, "match %d (%s) has run %.0f s of game time, past the bound of %.0f s",
                  static_cast<int>(autopilot.matches().size()) + 1, autopilot.currentScene().c_str(),
                  autopilot.currentMatchSeconds(), boundSeconds_);
    return text;
}

void MatchWatchdog::Report(const engine::World& world, const Autopilot& autopilot, std::FILE* out) const {
    std::fprintf(out, "stall: %s\n%s", Describe(autopilot).c_str(), DescribeCharacters(world).c_str());
    // Flushed at once, so the report is out even if the stalled run is then killed.
    std::fflush(out);
}

std::string MatchWatchdog::DescribeCharacters(const engine::World& world) {
    std::string text;
    for (characters::Character* character : world.FindComponents<characters::Character>()) {
        const engine::Vec3 at = character->transform().position();
        const characters::CharacterPhysics* physics = character->characterPhysics;
        const std::string_view activity =
            physics != nullptr ? characters::ActivityName(physics->activity()) : std::string_view("none");
        const engine::Vec3 velocity = character->velocity();
        char line[256];
        // The activity is a string_view, which need not end in a null, so its length is passed as
        // the precision. Speed leaves out height: a velocity of (3, -9, 4) prints as 5.00.
        std::snprintf(line, sizeof line, "  %s: %.*s%s at (%.2f, %.2f, %.2f), speed %.2f\n",
                      character->object().name().c_str(), static_cast<int>(activity.size()), activity.data(),
                      character->alive() ? "" : " (out)", at.x, at.y, at.z,
                      glm::length(engine::Vec3(velocity.x, 0.0f, velocity.z)));
        text += line;
    }
    return text;
}

}  // namespace app
