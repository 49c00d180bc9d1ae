#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class Object;
class Scene;
class UiButton;
}  // namespace engine

namespace app {

/// One finished match as the headless summary reports it.
struct MatchSummary {
    int number = 0;
    std::string scene;
    bool won = false;
    int place = 0;  ///< 1 for a win; 0 when the analytics did not say
    int victims = 0;
    int frames = 0;
    float seconds = 0.0f;
};

/// Plays the game in headless runs through the same input path as a player: it taps the screens' buttons
/// (a promotion shown over them is closed first, once it may be) and steers the player's character with
/// pointer drags (the floating joystick), lifting the finger near a rival to kick. It knows the game only by
/// what a player sees: buttons that can be pressed, the character whose name holds "User", the other
/// characters (tag "Character") and the ground they can run on (the walkable area), so that it runs round
/// fences and buildings to the rival nearest along the ground.
class Autopilot {
public:
    /// `seed` draws its choices (whether to take a revive), apart from the game's own random numbers.
    Autopilot(engine::World& world, std::uint64_t seed);
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;
    ~Autopilot();

    /// Queues this frame's input; call before every tick.
    void Drive();

    /// Whether a button of this name is shown and could be pressed now.
    bool CanPress(std::string_view buttonName) const;

    /// Matches that ended (a level scene was left for the next one), in order.
    const std::vector<MatchSummary>& matches() const { return matches_; }
    /// The scene being played and the game time spent in it so far.
    const std::string& currentScene() const { return currentScene_; }
    float currentMatchSeconds() const;

private:
    void OnSceneLoaded(engine::Scene& scene);
    bool PressVisibleButton();
    engine::UiButton* ChooseButton(const std::vector<engine::UiButton*>& pressable);
    void ReadOutcome(MatchSummary& summary) const;
    void Steer();
    engine::Object* FindUser() const;
    engine::Object* FindNearestRival(const engine::Object& user) const;
    /// The rival nearest along the ground and the point to run to now on the way there; the nearest in a
    /// straight line, and straight at it, where the walkable area has no way.
    struct Chase {
        engine::Ref<engine::Object> rival;
        engine::Vec3 towards{0.0f};
    };
    Chase PlanChase(const engine::Object& user) const;
    void Release();
    /// Whether the player's character is running (the joystick steers it) now.
    static bool IsRunning(const engine::Object& user);
    void MoveFinger(const engine::Vec2& to);

    engine::World& world_;
    engine::Random choices_;
    enum class ReviveChoice { Undecided, Take, Decline };
    ReviveChoice reviveChoice_ = ReviveChoice::Undecided;
    std::vector<MatchSummary> matches_;
    std::string currentScene_;
    int victoriesAtStart_ = 0;
    int sceneStartFrame_ = 0;
    float sceneStartTime_ = 0.0f;
    int buttonCooldown_ = 0;
    int kickPause_ = 0;
    bool holding_ = false;
    int heldFrames_ = 0;
    /// The way is planned again every few frames, not on every one.
    int framesToReplan_ = 0;
    Chase chase_;
    engine::Vec2 anchor_{0.0f};
    /// Where the joystick's centre is: placed under the finger when the drag is first read, and again each
    /// time the character starts running anew (after a push, a kick, a stand-up or a revive).
    engine::Vec2 stickCentre_{0.0f};
    engine::Vec2 finger_{0.0f};
    bool wasRunning_ = false;
};

}  // namespace app
