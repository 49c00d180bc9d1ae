#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessSession.h"
#include "characters/Activity.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Ref.h"

namespace {

using app_testing::HeadlessSession;
using app_testing::kLevelOrder;
using characters::Activity;
using characters::CharacterPhysics;

/// A stand-up still open when the match ends counts as stuck once it has lasted this long; a younger one
/// had no fair chance and is left out.
constexpr float kStuckSeconds = 5.0f;
/// A fair match's bound: one in six city matches runs past four minutes (up to about six over 150
/// seeded matches), so a shorter bound failed on ordinary play.
constexpr float kMaxMatchSeconds = 600.0f;
/// cos 30°: a body this upright still stands rather than lies.
constexpr float kUprightCosine = 0.866f;

/// How knock-downs ended over a run of matches, counted from the outside frame by frame.
struct StandUpTally {
    int knockDowns = 0;
    int standUps = 0;
    int toMove = 0;
    int toCelebrate = 0;
    int toPushed = 0;
    int toFall = 0;
    int stuck = 0;
    int falls = 0;
    int fallsFromStandUp = 0;
    float secondsDown = 0.0f;  ///< from the knock-down to Move, over the knock-downs that got up
    int uprightEntries = 0;    ///< stand-ups begun with the body's up axis within 30 degrees of vertical
    int playerKnockDowns = 0;
    int playerUps = 0;
    float playerSecondsDown = 0.0f;

    /// Stand-ups that no push cut short.
    int uninterrupted() const { return toMove + toCelebrate + toFall + stuck; }
    float ShareUp() const {
        return uninterrupted() > 0 ? static_cast<float>(toMove + toCelebrate) / uninterrupted() : 0.0f;
    }
    float ShareFallsFromStandUp() const {
        return falls > 0 ? static_cast<float>(fallsFromStandUp) / falls : 0.0f;
    }
    void Add(const StandUpTally& o) {
        knockDowns += o.knockDowns;
        standUps += o.standUps;
        toMove += o.toMove;
        toCelebrate += o.toCelebrate;
        toPushed += o.toPushed;
        toFall += o.toFall;
        stuck += o.stuck;
        falls += o.falls;
        fallsFromStandUp += o.fallsFromStandUp;
        secondsDown += o.secondsDown;
        uprightEntries += o.uprightEntries;
        playerKnockDowns += o.playerKnockDowns;
        playerUps += o.playerUps;
        playerSecondsDown += o.playerSecondsDown;
    }
    void Print(const std::string& label) const {
        const int up = toMove + toCelebrate;
        std::printf(
            "%-22s knock-downs %4d  stand-ups %4d: move %4d celebrate %2d pushed %4d fall %3d stuck %3d  "
            "up %5.1f%%  falls %3d from stand-up %3d (%4.1f%%)  mean time down %.1f s  player down %2d, up "
            "%2d after %.1f s  begun upright %d\n",
            label.c_str(), knockDowns, standUps, toMove, toCelebrate, toPushed, toFall, stuck,
            100.0f * ShareUp(), falls, fallsFromStandUp, 100.0f * ShareFallsFromStandUp(),
            up > 0 ? secondsDown / static_cast<float>(up) : 0.0f, playerKnockDowns, playerUps,
            playerUps > 0 ? playerSecondsDown / static_cast<float>(playerUps) : 0.0f, uprightEntries);
    }
};

/// Follows every character of the running scene and counts the ends of its stand-ups.
class StandUpWatcher {
public:
    void Observe(engine::World& world, float now) {
        for (CharacterPhysics* physics : world.FindComponents<CharacterPhysics>()) {
            Watch& w = WatchOf(*physics);
            const Activity activity = physics->activity();
            if (activity != w.last)
                Switch(w, *physics, activity, now);
        }
    }

    /// Closes the stand-ups still open when the match ended.
    StandUpTally Finish(float now) {
        for (Watch& w : watches_) {
            if (w.last == Activity::StandUp && w.physics && now - w.standUpSince >= kStuckSeconds) {
                ++tally_.standUps;
                ++tally_.stuck;
            }
        }
        watches_.clear();
        return tally_;
    }

private:
    struct Watch {
        engine::Ref<CharacterPhysics> physics;
        Activity last = Activity::Idle;
        bool down = false;
        float downSince = 0.0f;
        float standUpSince = 0.0f;
    };

    Watch& WatchOf(CharacterPhysics& physics) {
        for (Watch& w : watches_) {
            if (w.physics.get() == &physics)
                return w;
        }
        watches_.push_back(Watch{engine::Ref<CharacterPhysics>(&physics), physics.activity()});
        return watches_.back();
    }

    void Switch(Watch& w, const CharacterPhysics& physics, Activity now, float time) {
        if (w.last == Activity::StandUp)
            CloseStandUp(now);
        if (now == Activity::Fall) {
            ++tally_.falls;
            tally_.fallsFromStandUp += w.last == Activity::StandUp ? 1 : 0;
        }
        const bool player = physics.IsUserByName();
        if (now == Activity::Pushed && physics.knockedDown && !w.down) {
            ++tally_.knockDowns;
            tally_.playerKnockDowns += player ? 1 : 0;
            w.down = true;
            w.downSince = time;
        }
        if (now == Activity::StandUp) {
            w.standUpSince = time;
            tally_.uprightEntries += physics.transform().up().y > kUprightCosine ? 1 : 0;
        }
        if ((now == Activity::Move || now == Activity::Celebrate) && w.down) {
            tally_.secondsDown += time - w.downSince;
            if (player) {
                ++tally_.playerUps;
                tally_.playerSecondsDown += time - w.downSince;
            }
            w.down = false;
        }
        if (now == Activity::Fall || now == Activity::Idle)
            w.down = false;
        w.last = now;
    }

    void CloseStandUp(Activity next) {
        ++tally_.standUps;
        switch (next) {
            case Activity::Move:
                ++tally_.toMove;
                break;
            case Activity::Celebrate:
                ++tally_.toCelebrate;
                break;
            case Activity::Pushed:
                ++tally_.toPushed;
                break;
            default:
                ++tally_.toFall;
                break;
        }
    }

    std::vector<Watch> watches_;
    StandUpTally tally_;
};

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultRounds = 2;
#else
// Unoptimised and sanitised builds play one match per level, within the test's time limit.
constexpr int kDefaultRounds = 1;
#endif

/// Matches per level, or TI_STANDUP_ROUNDS for a longer measurement.
int Rounds() {
    const char* text = std::getenv("TI_STANDUP_ROUNDS");
    const int rounds = text != nullptr ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kDefaultRounds;
}

StandUpTally PlayOneMatch(const std::string& level, std::uint64_t seed) {
    HeadlessSession session(seed);
    EXPECT_TRUE(session.Start(level)) << level;
    StandUpWatcher watcher;
    const int limit = static_cast<int>(kMaxMatchSeconds / HeadlessSession::kFrameSeconds);
    int frame = 0;
    for (; frame < limit && session.matches().empty(); ++frame) {
        session.Frame();
        watcher.Observe(session.world(), static_cast<float>(frame) * HeadlessSession::kFrameSeconds);
    }
    EXPECT_FALSE(session.matches().empty()) << level << ": the match did not end";
    EXPECT_TRUE(session.problems().empty()) << level << ": " << session.problems().front();
    return watcher.Finish(static_cast<float>(frame) * HeadlessSession::kFrameSeconds);
}

// A knock-down is a setback, not an elimination: in real matches on every level, knocked-down
// characters get up again, and stand-ups do not slide bodies off the arena.
TEST(StandUpScenarioTest, KnockedDownCharactersGetUpOnEveryLevel) {
    StandUpTally total;
    std::uint64_t seed = 41;
    const int rounds = Rounds();
    for (const std::string& scene : kLevelOrder) {
        StandUpTally level;
        for (int round = 0; round < rounds; ++round)
            level.Add(PlayOneMatch(scene, seed++));
        level.Print(scene);
        total.Add(level);
    }
    total.Print("all levels");
    ASSERT_GT(total.uninterrupted(), 50) << "too few stand-ups to judge";
    EXPECT_GE(total.ShareUp(), 0.8f);
    EXPECT_LT(total.ShareFallsFromStandUp(), 0.1f);
}

}  // namespace
