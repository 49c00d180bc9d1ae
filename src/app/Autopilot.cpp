/*
 * Plays by queuing scripted pointer input, deciding one step at a time. Drive does nothing while
 * earlier input is still queued; otherwise it taps a button if the finger is up, and failing that
 * lets Steer press, drag or lift the finger. Steer follows a chase planned over the walkable area
 * and renewed every few steps. A scene load closes the record of the match just left and resets
 * the state kept for each scene.
 */
#include "app/Autopilot.h"

#include <cstdlib>
#include <limits>

#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "characters/Activity.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSystem.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/Profile.h"

namespace app {

namespace {
// These pauses and the ones below count Drive calls that find the input script empty, so they
// stretch while queued input plays out.
constexpr int kFramesBetweenPresses = 30;
constexpr int kFramesBetweenKicks = 20;
constexpr float kKickDistance = 1.6f;
constexpr float kDragPixels = 150.0f;
// The joystick's centre is placed where the finger is when the drag is first read: the finger rests
// there for a few frames (past the drag threshold) before it steers.
constexpr engine::Vec2 kCentreOffset{0.0f, 40.0f};
constexpr int kFramesToPlaceCentre = 3;
constexpr std::string_view kBootScene = "Boot";
constexpr int kFramesBetweenPlans = 6;
// A corner of the way this close counts as passed: the next one is run to.
constexpr float kCornerPassed = 0.35f;

// Without a store this is 0 before and after a match, so the comparison in OnSceneLoaded then
// reports no win.
int StoredVictories(const engine::World& world) {
    auto* store = world.Find<engine::KeyValueStore>();
    return store == nullptr ? 0 : store->GetInt(game::Profile::kVictoriesKey, 0);
}

// The canvas groups count as well as the button itself: one in a group faded to alpha 0.01 or less
// is not pressable, even if it is still active.
bool IsPressable(const engine::UiButton& button) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable())
        return false;
    const auto state = engine::CanvasGroup::StateAt(button.object());
    return state.interactable && state.blocksRaycasts && state.alpha > 0.01f;
}

// A promotion shown over the screen takes every tap until it is closed.
bool PromotionShowing(const engine::World& world) {
    for (const Orbello::CrossPromoInterstitialUi* layer :
         world.FindComponents<Orbello::CrossPromoInterstitialUi>()) {
        if (layer->IsShowing() && engine::CanvasGroup::StateAt(layer->object()).blocksRaycasts)
            return true;
    }
    return false;
}

bool IsStanding(const engine::Object& character) {
    // A fallen character drops below the arena before it is taken away.
    return character.activeInHierarchy() && character.transform().position().y > -1.0f;
}
}  // namespace

// The world is held by reference and must outlive the autopilot. Taking the active scene's name
// here lets a match already loaded be counted when it is left.
Autopilot::Autopilot(engine::World& world, std::uint64_t seed) : world_(world), choices_(seed) {
    world_.scenes().OnSceneLoaded.Add(this, [this](engine::Scene& scene) { OnSceneLoaded(scene); });
    currentScene_ = world_.scenes().active().name();
}

// The handler captured `this`, so it must be gone before the object is.
Autopilot::~Autopilot() {
    world_.scenes().OnSceneLoaded.RemoveAll(this);
}

void Autopilot::OnSceneLoaded(engine::Scene& scene) {
    // Any load ends the match, a reload of the same scene included; only an empty name or the boot
    // scene is not counted.
    const bool leftAMatch = !currentScene_.empty() && currentScene_ != kBootScene;
    if (leftAMatch) {
        MatchSummary summary;
        summary.number = static_cast<int>(matches_.size()) + 1;
        summary.scene = currentScene_;
        // A first answer from the stored victory count, which ReadOutcome overwrites when the
        // analytics hold a result; hence the order.
        summary.won = StoredVictories(world_) > victoriesAtStart_;
        ReadOutcome(summary);
        // Both differences need the old start marks, which are overwritten below.
        summary.frames = world_.time().frameCount - sceneStartFrame_;
        summary.seconds = world_.time().time - sceneStartTime_;
        matches_.push_back(summary);
    }
    currentScene_ = scene.name();
    victoriesAtStart_ = StoredVictories(world_);
    sceneStartFrame_ = world_.time().frameCount;
    sceneStartTime_ = world_.time().time;
    holding_ = false;
    // Gives the new scene time before the first tap.
    buttonCooldown_ = kFramesBetweenPresses;
    // An empty chase makes the next Steer plan at once instead of running after a rival of the old
    // scene.
    chase_ = Chase{};
}

void Autopilot::Drive() {
    auto* input = world_.FindSystem<engine::InputSystem>();
    // New input on top of a queued step would mix two gestures, so each step plays out first.
    if (input == nullptr || !input->scripted().empty())
        return;
    if (buttonCooldown_ > 0)
        --buttonCooldown_;
    if (kickPause_ > 0)
        --kickPause_;
    // No tap while the finger is down, as it would cut into the drag. Steer lifts the finger once
    // the player or the last rival is gone, which makes the buttons of the next screen reachable.
    if (!holding_ && buttonCooldown_ == 0 && PressVisibleButton()) {
        buttonCooldown_ = kFramesBetweenPresses;
        return;
    }
    // Behind a promotion the player waits for its close instead of dragging across it.
    if (PromotionShowing(world_))
        return;
    Steer();
}

float Autopilot::currentMatchSeconds() const {
    return world_.time().time - sceneStartTime_;
}

// Ignores the cooldown, so it can be true some frames before Drive taps the button.
bool Autopilot::CanPress(std::string_view buttonName) const {
    for (engine::UiButton* button : world_.FindComponents<engine::UiButton>()) {
        if (button->object().name() == buttonName && IsPressable(*button))
            return true;
    }
    return false;
}

bool Autopilot::PressVisibleButton() {
    std::vector<engine::UiButton*> pressable;
    for (engine::UiButton* button : world_.FindComponents<engine::UiButton>()) {
        // The tap needs a screen position, so a button without a rectangle cannot be chosen.
        if (IsPressable(*button) && button->GetComponent<engine::UiRect>() != nullptr)
            pressable.push_back(button);
    }
    engine::UiButton* button = ChooseButton(pressable);
    if (button == nullptr)
        return false;
    const engine::Vec2 at = button->GetComponent<engine::UiRect>()->screenRect().center();
    // Relies on Drive having checked that the input system exists.
    world_.FindSystem<engine::InputSystem>()->scripted().Click(at);
    return true;
}

engine::UiButton* Autopilot::ChooseButton(const std::vector<engine::UiButton*>& pressable) {
    // The order of the buttons decides, not the order of the names: with "Play" and "Continue"
    // both up, the first one in `pressable` wins.
    const auto named = [&](std::initializer_list<std::string_view> names) -> engine::UiButton* {
        for (engine::UiButton* button : pressable) {
            for (std::string_view name : names) {
                if (button->object().name() == name)
                    return button;
            }
        }
        return nullptr;
    };
    // Tapped anywhere else, the promotion would open its store page: it is closed once it lets the player.
    if (PromotionShowing(world_))
        return named({"Close"});
    if (auto* go = named({"Play", "Continue"}))
        return go;
    engine::UiButton* take = named({"AdsButton", "AndroidAdsButton"});
    engine::UiButton* decline = named({"NoThanks"});
    // With the offer gone the choice is forgotten, so the next offer gets a new draw.
    if (take == nullptr && decline == nullptr) {
        reviveChoice_ = ReviveChoice::Undecided;
        return nullptr;
    }
    // Drawn once and kept while the offer is up. A new draw on every try would sooner or later
    // take an offer whose "NoThanks" is slow to appear. The button returned may be null, which
    // means waiting.
    if (reviveChoice_ == ReviveChoice::Undecided)
        reviveChoice_ = choices_.Range(0, 2) == 0 ? ReviveChoice::Take : ReviveChoice::Decline;
    // "No thanks" shows later than the offer: a player who declines waits for it.
    return reviveChoice_ == ReviveChoice::Take ? take : decline;
}

void Autopilot::ReadOutcome(MatchSummary& summary) const {
    auto* services = world_.Find<engine::platform::PlatformServices>();
    auto* analytics = services != nullptr ? services->localAnalyticsB() : nullptr;
    // The summary then keeps the result from the victory count, with place and victims at 0.
    if (analytics == nullptr)
        return;
    const auto& events = analytics->progressions();
    // Read from the newest back. Meeting a Start first means no result followed it, and stopping
    // there keeps an older match's result out. In "Killed_3" the last "_" is at 6, so the text
    // from 7 on gives 3 victims.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->status == engine::platform::ProgressionStatus::Start)
            break;
        // The tracker reports "Killed_<victims>" and, for a loss, the place as the score.
        if (const auto at = it->progression03.rfind('_'); at != std::string::npos)
            summary.victims = std::atoi(it->progression03.c_str() + at + 1);
        summary.won = it->status == engine::platform::ProgressionStatus::Complete;
        // A loss without a score gives 0, the mark for an unknown place.
        summary.place = summary.won ? 1 : it->score.value_or(0);
        return;
    }
}

engine::Object* Autopilot::FindUser() const {
    for (engine::Object* character : world_.FindAllWithTag("Character")) {
        if (character->name().find("User") != std::string::npos)
            return character;
    }
    return nullptr;
}

// Measures straight through walls, so it serves only as the fallback of PlanChase. Returns null
// when no other character stands.
engine::Object* Autopilot::FindNearestRival(const engine::Object& user) const {
    engine::Object* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const engine::Vec3 from = user.transform().position();
    for (engine::Object* character : world_.FindAllWithTag("Character")) {
        if (character == &user || !IsStanding(*character))
            continue;
        const float d = glm::length(character->transform().position() - from);
        if (d < best) {
            best = d;
            nearest = character;
        }
    }
    return nearest;
}

Autopilot::Chase Autopilot::PlanChase(const engine::Object& user) const {
    Chase best;
    const auto* nav = world_.FindSystem<engine::NavSystem>();
    const engine::Vec3 from = user.transform().position();
    float shortest = std::numeric_limits<float>::max();
    if (nav != nullptr && nav->navMesh().IsBuilt()) {
        for (engine::Object* character : world_.FindAllWithTag("Character")) {
            if (character == &user || !IsStanding(*character))
                continue;
            // One path search for each standing rival, which is why Steer does not plan on every
            // step.
            const engine::NavPath way = nav->navMesh().CalculatePath(from, character->transform().position());
            // A rival with no complete way is passed over even if it is close, as long as another
            // can be reached.
            if (!way.IsComplete() || way.Length() >= shortest)
                continue;
            shortest = way.Length();
            best.rival = character;
            best.towards = character->transform().position();
            for (const engine::Vec3& corner : way.corners) {
                // Skips corners the player already stands on. With corners 0, 0.2 and 3 away, the
                // third becomes the target; if all are within 0.35, the rival's own position
                // stays.
                if (glm::length(engine::Vec2(corner.x - from.x, corner.z - from.z)) > kCornerPassed) {
                    best.towards = corner;
                    break;
                }
            }
        }
    }
    // Reached when the mesh is not built or no rival has a complete way.
    if (best.rival == nullptr) {
        best.rival = FindNearestRival(user);
        if (engine::Object* nearest = best.rival.get())
            best.towards = nearest->transform().position();
    }
    return best;
}

bool Autopilot::IsRunning(const engine::Object& user) {
    const auto* physics = user.GetComponent<characters::CharacterPhysics>();
    return physics != nullptr && physics->activity() == characters::Activity::Move;
}

// Remembers the position so that Release lifts the finger where it last was.
void Autopilot::MoveFinger(const engine::Vec2& to) {
    finger_ = to;
    world_.FindSystem<engine::InputSystem>()->scripted().MouseMove(to).NextFrame();
}

// Callers make sure the finger is down. The pause set here holds back the next press, not button
// taps.
void Autopilot::Release() {
    auto& script = world_.FindSystem<engine::InputSystem>()->scripted();
    script.MouseUp(finger_).NextFrame();
    holding_ = false;
    kickPause_ = kFramesBetweenKicks;
}

// Works as a small state machine: press, rest the finger to place the stick's centre, then drag
// towards the goal until a rival is in kicking range.
void Autopilot::Steer() {
    engine::Object* user = FindUser();
    auto& script = world_.FindSystem<engine::InputSystem>()->scripted();
    if (user == nullptr || !IsStanding(*user)) {
        if (holding_)
            Release();
        return;
    }
    // The null test must come before the dereference. The counter starts at 6, so a chase that
    // stays valid is renewed on the sixth call after it was made.
    if (--framesToReplan_ <= 0 || chase_.rival == nullptr || !IsStanding(*chase_.rival)) {
        chase_ = PlanChase(*user);
        framesToReplan_ = kFramesBetweenPlans;
    }
    engine::Object* rival = chase_.rival.get();
    if (rival == nullptr) {
        if (holding_)
            Release();
        return;
    }
    engine::Vec3 toRival = rival->transform().position() - user->transform().position();
    // Height is dropped, so a rival on a slope is not counted as farther away than it is on the
    // ground plane.
    toRival.y = 0.0f;
    const float distance = glm::length(toRival);
    // Within 3.2 units the player heads for the rival's present position; the planned point may be
    // some steps old.
    engine::Vec3 toGoal =
        distance < kKickDistance * 2.0f ? toRival : chase_.towards - user->transform().position();
    toGoal.y = 0.0f;
    if (holding_ && distance < kKickDistance) {
        Release();  // lifting the finger kicks
        return;
    }
    if (!holding_) {
        if (kickPause_ > 0)
            return;
        // Presses in the middle of the screen to leave room for drags in all directions.
        anchor_ = world_.FindSystem<engine::InputSystem>()->screenSize() * 0.5f;
        script.MouseDown(anchor_).NextFrame();
        finger_ = anchor_;
        stickCentre_ = anchor_ + kCentreOffset;
        holding_ = true;
        heldFrames_ = 0;
        // Noted at the press, so a run that starts while the finger rests still counts as a new
        // start afterwards.
        wasRunning_ = IsRunning(*user);
        return;
    }
    // Calls 1 to 3 after the press hold the finger on the centre; the fourth is the first to
    // steer.
    if (++heldFrames_ <= kFramesToPlaceCentre) {
        MoveFinger(stickCentre_);
        return;
    }
    // Running anew, the character's joystick has put its centre where the finger rests: steer from there,
    // and lift the finger to press again before the drags would run off the screen.
    const bool running = IsRunning(*user);
    const bool runsAnew = running && !wasRunning_;
    wasRunning_ = running;
    if (runsAnew) {
        stickCentre_ = finger_;
        // The limit is 300 pixels. The centre starts 40 below the press; two new starts with the
        // finger 150 farther down move it to 190 and then 340, and the second one lifts the
        // finger.
        if (glm::length(stickCentre_ - anchor_) > kDragPixels * 2.0f) {
            Release();
            return;
        }
        // Keeps the finger still for this step, so that the centre assumed here and the joystick's
        // own agree.
        MoveFinger(finger_);
        return;
    }
    // The joystick maps the screen's x to the world's x and the screen's y to the world's z.
    const float goalDistance = glm::length(toGoal);
    // Normalising a zero vector would divide by zero, so a player standing on the goal steers
    // along +z instead.
    const engine::Vec3 direction =
        goalDistance > 0.0001f ? toGoal / goalDistance : engine::Vec3(0.0f, 0.0f, 1.0f);
    // The drag has a fixed length whatever the distance: direction (0.6, 0, 0.8) puts the finger
    // (90, 120) pixels from the centre.
    MoveFinger(stickCentre_ + engine::Vec2(direction.x, direction.z) * kDragPixels);
}

}  // namespace app
