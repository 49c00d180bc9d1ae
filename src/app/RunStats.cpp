/*
 * Gathers statistics on the characters of a run and turns them into JSON. Two paths feed the
 * counts: activity handlers, which see each switch as it happens, and Observe, which reads flags,
 * spin and timers once per call. Both work on one Watched record per character and add through
 * Count, to the run's totals and to the level's counts together. Anomalies are kept as plain
 * texts, guarded by flags in the record so a lasting condition is not noted again every frame.
 */
#include "app/RunStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace app {

using characters::Activity;

namespace {

// Takes its values by copy, because sorting must not reorder the caller's list.
float Percentile(std::vector<float> values, float fraction) {
    if (values.empty())
        return 0.0f;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least `fraction` of them at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<float>(values.size())));
    // With five values and a fraction of 0.5 the rank is ceil(2.5) = 3, so the third smallest is
    // returned. The clamp keeps a fraction of 0 on the smallest value.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Counts per tenth of a second, so that runs can be added up and their percentiles taken together.
std::vector<int> Histogram(const std::vector<float>& seconds) {
    std::vector<int> bins;
    for (const float s : seconds) {
        // 0.25 s gives 2.5, cut to bin 2, which covers 0.2 s up to 0.3 s. A negative time lands in
        // bin 0, and the list grows only as far as the longest time needs.
        const auto bin = static_cast<std::size_t>(std::max(0.0f, s) * 10.0f);
        if (bin >= bins.size())
            bins.resize(bin + 1, 0);
        ++bins[bin];
    }
    return bins;
}

nlohmann::json CountsJson(const RunStats::Counts& c) {
    const auto& s = c.standUps;
    return {
        {"knockDowns", c.knockDowns},
        {"standUps",
         {{"move", s.move},
          {"celebrate", s.celebrate},
          {"pushed", s.pushed},
          {"fall", s.fall},
          {"unloaded", s.unloaded}}},
        {"falls", c.falls},
        {"fallsFromStandUp", c.fallsFromStandUp},
        {"downSeconds",
         {{"count", c.downSeconds.size()},
          {"p50", Percentile(c.downSeconds, 0.5f)},
          {"p90", Percentile(c.downSeconds, 0.9f)},
          {"p99", Percentile(c.downSeconds, 0.99f)},
          {"max", Percentile(c.downSeconds, 1.0f)},
          {"tenths", Histogram(c.downSeconds)}}},
        {"peakAngularSpeed", c.peakAngularSpeed},
        {"onFeetPushes", c.onFeetPushes},
        {"onFeetPushesEndingLying", c.onFeetPushesEndingLying},
        {"celebrations", c.celebrations},
        {"celebrationsLying", c.celebrationsLying},
        {"longestAirborneMoveSeconds", c.longestAirborneMoveSeconds},
    };
}

// The up axis has height 1 when upright and the cosine of the tilt otherwise: a limit of 0.5 means
// tilted by more than 60 degrees, 0.9 by more than about 26.
bool Lying(const characters::CharacterPhysics& physics, float minUpY) {
    return physics.transform().up().y < minUpY;
}

}  // namespace

RunStats::RunStats(engine::World& world) : world_(world) {}

// The handlers hold pointers to this object and to its records, so they must be removed from
// characters that outlive it.
RunStats::~RunStats() {
    for (const auto& watched : watched_) {
        if (characters::CharacterPhysics* physics = watched->physics.get())
            physics->OnActivityChanged.RemoveAll(watched.get());
    }
}

void RunStats::Observe(const Autopilot& autopilot) {
    match_ = static_cast<int>(autopilot.matches().size()) + 1;
    scene_ = autopilot.currentScene();
    // New characters are registered before the reading below, so they are read in the same call
    // they are first seen.
    for (characters::CharacterPhysics* physics : world_.FindComponents<characters::CharacterPhysics>()) {
        const bool known = std::any_of(watched_.begin(), watched_.end(),
                                       [physics](const auto& w) { return w->physics.get() == physics; });
        if (!known)
            Watch(*physics);
    }
    for (auto it = watched_.begin(); it != watched_.end();) {
        if ((*it)->physics) {
            ReadFrame(**it);
            ++it;
        } else {
            // The reference is empty once the character is gone; its record is settled from what
            // was stored, then dropped.
            Forget(**it);
            it = watched_.erase(it);
        }
    }
}

void RunStats::AddAnomaly(std::string text) {
    anomalies_.push_back(std::move(text));
}

void RunStats::Watch(characters::CharacterPhysics& physics) {
    auto watched = std::make_unique<Watched>();
    watched->physics = &physics;
    watched->name = physics.object().name();
    watched->scene = scene_;
    watched->activity = physics.activity();
    watched->moveSince = world_.time().time;
    // The record lives on the heap, so this pointer stays valid while the list of records grows or
    // shrinks. It also serves as the key by which the destructor removes the handler.
    Watched* raw = watched.get();
    physics.OnActivityChanged.Add(
        raw, [this, raw](Activity from, Activity to) { OnActivityChanged(*raw, from, to); });
    watched_.push_back(std::move(watched));
}

template <class F>
void RunStats::Count(const Watched& watched, F&& add) {
    // A level's entry is created on its first count. The level is the scene in which the character
    // was first seen, even if the current scene has changed since.
    add(total_);
    add(levels_[watched.scene]);
}

void RunStats::OnActivityChanged(Watched& watched, Activity from, Activity to) {
    const characters::CharacterPhysics& physics = *watched.physics;
    const float now = world_.time().time;
    watched.activity = to;
    // A kick from below counts as pushed. A stand-up that ends in Idle or Kick adds to none of
    // these counts.
    if (from == Activity::StandUp) {
        Count(watched, [to](Counts& c) {
            if (to == Activity::Move)
                ++c.standUps.move;
            else if (to == Activity::Celebrate)
                ++c.standUps.celebrate;
            else if (to == Activity::Pushed || to == Activity::BottomKick)
                ++c.standUps.pushed;
            else if (to == Activity::Fall)
                ++c.standUps.fall, ++c.fallsFromStandUp;
        });
    }
    // Going from Pushed straight to Move or Celebrate, without StandUp between, is a push taken on
    // the feet; the tilt is read at the moment of the switch.
    if (from == Activity::Pushed && (to == Activity::Move || to == Activity::Celebrate)) {
        const bool lying = Lying(physics, kLyingUpY);
        Count(watched, [lying](Counts& c) {
            ++c.onFeetPushes;
            c.onFeetPushesEndingLying += lying ? 1 : 0;
        });
    }
    if (to == Activity::Celebrate) {
        const bool tilted = Lying(physics, kCelebrationUprightY);
        Count(watched, [tilted](Counts& c) {
            ++c.celebrations;
            c.celebrationsLying += tilted ? 1 : 0;
        });
    }
    // A fall ends the knock-down without a duration, so downSeconds holds only those the character
    // recovered from.
    if (to == Activity::Fall) {
        Count(watched, [](Counts& c) { ++c.falls; });
        watched.down = false;
    }
    if ((to == Activity::Move || to == Activity::Celebrate) && watched.down) {
        const float seconds = now - watched.downSince;
        Count(watched, [seconds](Counts& c) { c.downSeconds.push_back(seconds); });
        watched.down = false;
    }
    if (to == Activity::Move) {
        watched.sawKnockedDown = false;  // entering Move clears the flag
        watched.moveSince = now;
        watched.airborneReported = false;
    }
}

void RunStats::ReadFrame(Watched& watched) {
    const characters::CharacterPhysics& physics = *watched.physics;
    const float now = world_.time().time;
    // Only a rise of the flag starts a knock-down; while one is under way, a further rise neither
    // counts nor restarts its clock.
    if (physics.knockedDown && !watched.sawKnockedDown && !watched.down) {
        watched.down = true;
        watched.downSince = now;
        watched.longDownReported = false;
        Count(watched, [](Counts& c) { ++c.knockDowns; });
    }
    watched.sawKnockedDown = physics.knockedDown;

    // Kinematic bodies are left out of the peak spin.
    if (const engine::Rigidbody* body = physics.body; body != nullptr && !body->isKinematic()) {
        const float spin = glm::length(body->steppedAngularVelocity());
        Count(watched, [spin](Counts& c) { c.peakAngularSpeed = std::max(c.peakAngularSpeed, spin); });
    }

    CheckArenaBound(watched);
    CheckLongDown(watched);

    if (physics.activity() != Activity::Move)
        return;
    // Time in the air runs from the later of entering Move and the last ground contact. Entering
    // at 12.0 s with contact at 11.5 s gives 2.5 s at 14.5 s, past the 2 s limit.
    const float airborne = now - std::max(watched.moveSince, physics.groundContactTime);
    Count(watched, [airborne](Counts& c) {
        c.longestAirborneMoveSeconds = std::max(c.longestAirborneMoveSeconds, airborne);
    });
    if (airborne > kAirborneMoveAnomalySeconds && !watched.airborneReported) {
        watched.airborneReported = true;
        AddAnomaly(Where(watched) + ": in Move without ground under it for over " +
                   std::to_string(static_cast<int>(kAirborneMoveAnomalySeconds)) + " s");
    }
}

void RunStats::CheckArenaBound(Watched& watched) {
    const characters::CharacterPhysics& physics = *watched.physics;
    // Falling or coming back inside restarts the clock, but not outsideReported, so a character is
    // noted at most once for this.
    if (physics.activity() == Activity::Fall || !physics.outsideArena()) {
        watched.outsideSince = -1.0f;
        return;
    }
    const float now = world_.time().time;
    if (watched.outsideSince < 0.0f)
        watched.outsideSince = now;
    if (now - watched.outsideSince > kOutsideArenaAnomalySeconds && !watched.outsideReported) {
        watched.outsideReported = true;
        AddAnomaly(Where(watched) + ": outside its level's bound in " +
                   std::string(characters::ActivityName(physics.activity())));
    }
}

void RunStats::CheckLongDown(Watched& watched) {
    if (!watched.down || watched.longDownReported ||
        world_.time().time - watched.downSince <= kLongDownAnomalySeconds)
        return;
    watched.longDownReported = true;
    AddAnomaly(Where(watched) + ": knocked down for over " +
               std::to_string(static_cast<int>(kLongDownAnomalySeconds)) + " s, in " +
               std::string(characters::ActivityName(watched.physics->activity())));
}

void RunStats::Forget(const Watched& watched) {
    // Uses the stored activity, as the character can no longer be asked.
    if (watched.activity == Activity::StandUp)
        Count(watched, [](Counts& c) { ++c.standUps.unloaded; });
}

std::string RunStats::Where(const Watched& watched) const {
    // A character that is already gone is placed at the origin.
    const engine::Vec3 at = watched.physics ? watched.physics->transform().position() : engine::Vec3(0.0f);
    char text[256];
    std::snprintf(text, sizeof text, "match %d (%s), %s at (%.2f, %.2f, %.2f), %.2f s", match_,
                  watched.scene.c_str(), watched.name.c_str(), at.x, at.y, at.z, world_.time().time);
    return text;
}

std::string RunStats::ToJson() const {
    nlohmann::json json = CountsJson(total_);
    json["anomalies"] = anomalies_;
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [scene, counts] : levels_)
        levels[scene] = CountsJson(counts);
    json["levels"] = std::move(levels);
    return json.dump(2) + "\n";
}

bool RunStats::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << ToJson();
    // Flushing before the test brings out errors in buffered writes; a file that failed to open is
    // caught by the same test.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace app
