// Pictures of a knock-down and of a push on the test arena, to look at: a character kicked from close by
// flies and spins, lands, lies, is turned upright and gets up; another, pushed from afar, brakes on its feet.
// The arena's own fighters are cleared away; plain characters (no bot brain) are placed, and the camera
// follows the one hit. Writes
//   stand-up-1-lying.png, stand-up-2-standing.png   the knocked-down one lying, then back on its feet
//   knock-down/NNN.png                              every second frame from the kick to 0.5 s after it runs
//   push/NNN.png                                    every second frame from the push to 0.5 s after it ends
// and prints, for the get-up, the roll the body had left when it was turned upright and how far the model's
// hips moved from one frame to the next around the turn (with --without-blend: as they would without the
// model's wake-up blend, for comparison).
//   stand-up-shots [output folder] [seed] [--without-blend]     (SDL_VIDEODRIVER=offscreen needs no display)
// The moments are chosen by the characters' states, not by the clock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "characters/Character.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "characters/StandUpState.h"
#include "characters/WakeUpBlend.h"
#include "control/BotsSpawner.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameSettings.h"

namespace {

using characters::Activity;
using engine::Vec3;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kMaxFrames = 20 * 60;
/// A numbered picture every this many frames.
constexpr int kFrameStride = 2;
/// Frames kept after the character is back in Move.
constexpr int kTailFrames = 30;
/// Where the camera sits from the character it follows, and its downward look.
const Vec3 kCameraOffset{0.0f, 2.4f, -4.4f};
constexpr float kCameraPitch = 28.0f;
/// The share of the way to its place the camera moves each frame.
constexpr float kCameraEase = 0.08f;
/// The upward share of a close kick, so that the victim flies (bot kicks are flat in the shipped settings);
/// this one lands it with some 44 degrees of roll left at the turn upright, near the most there can be.
constexpr float kKickUp = 0.7f;
/// Frames of the get-up watched after the turn: the wake-up clip and the model's blend into it.
constexpr int kGetUpFrames = 50;

/// Characters placed with this leave their model on the body at the turn (the look before the blend).
bool withoutBlend = false;

void ClearFighters(engine::World& world) {
    for (characters::Character* character : world.FindComponents<characters::Character>(true))
        character->object().Destroy();
    for (control::BotsSpawner* spawner : world.FindComponents<control::BotsSpawner>(true))
        spawner->object().Destroy();
}

characters::CharacterPhysics* Place(engine::World& world, const char* name, const Vec3& at, float yaw) {
    std::string error;
    engine::Object* root =
        engine::Instantiate(world, "Character", nullptr, at, engine::math::Euler({0.0f, yaw, 0.0f}), &error);
    if (root == nullptr) {
        std::fprintf(stderr, "stand-up-shots: %s\n", error.c_str());
        return nullptr;
    }
    root->SetName(name);
    if (withoutBlend) {
        if (auto* blend = root->GetComponentInChildren<characters::WakeUpBlend>())
            blend->seconds = 0.0f;
    }
    return root->GetComponent<characters::CharacterPhysics>();
}

/// Eases the camera toward its place behind `followed` (at once with `snap`): a jump of the body shows as one
/// against the arena, not as a jump of the whole picture.
void FollowWith(engine::World& world, const characters::CharacterPhysics& followed, bool snap = false) {
    if (engine::Camera* camera = engine::Camera::Main(world)) {
        const Vec3 p = followed.transform().position();
        const Vec3 wanted{p.x + kCameraOffset.x, kCameraOffset.y, p.z + kCameraOffset.z};
        const Vec3 now = camera->transform().position();
        camera->transform().SetPosition(snap ? wanted : engine::math::Lerp(now, wanted, kCameraEase));
        camera->transform().SetRotation(engine::math::Euler({kCameraPitch, 0.0f, 0.0f}));
    }
}

/// At rest on the floor and not yet turned upright.
bool Lying(const characters::CharacterPhysics& victim) {
    const auto* standUp = dynamic_cast<const characters::StandUpState*>(victim.state());
    return standUp != nullptr && !standUp->wakingUp;
}

/// Turned upright and getting up.
bool WakingUp(const characters::CharacterPhysics& victim) {
    const auto* standUp = dynamic_cast<const characters::StandUpState*>(victim.state());
    return standUp != nullptr && standUp->wakingUp;
}

/// Follows the model's hips from frame to frame through the turn upright: the roll the body had left, the
/// step at the turn, and the largest step while the model gets up.
class GetUpWatch {
public:
    explicit GetUpWatch(const characters::CharacterPhysics& victim)
        : victim_(victim), hips_(victim.transform().Find("Model/Hips")) {
        for (const char* path :
             {"Model/Hips/Spine/Head", "Model/Hips/Spine/LeftArm/ArmMesh",
              "Model/Hips/Spine/RightArm/ArmMesh", "Model/Hips/LeftLeg/Shoe", "Model/Hips/RightLeg/Shoe"})
            ends_.push_back({victim.transform().Find(path), Vec3(0.0f)});
    }

    void See(int frame) {
        if (hips_ == nullptr || std::any_of(ends_.begin(), ends_.end(), [](const End& e) { return !e.part; }))
            return;
        const Vec3 position = hips_->position();
        const engine::Quat rotation = hips_->rotation();
        const bool turnedNow = turnFrame_ < 0 && WakingUp(victim_);
        if (turnedNow) {
            turnFrame_ = frame;
            rollLeft_ = engine::math::Angle(bodyForward_, engine::math::kDown);
        }
        if (turnFrame_ >= 0 && frame - turnFrame_ < kGetUpFrames && seen_) {
            const float step = engine::math::Distance(position, position_);
            const float turn = Degrees(rotation, rotation_);
            if (turnedNow) {
                turnStep_ = step;
                turnTurn_ = turn;
                for (const End& end : ends_)
                    endsStep_ = std::max(endsStep_, engine::math::Distance(end.part->position(), end.drawn));
            }
            largestStep_ = std::max(largestStep_, step);
            largestTurn_ = std::max(largestTurn_, turn);
        }
        position_ = position;
        rotation_ = rotation;
        for (End& end : ends_)
            end.drawn = end.part->position();
        bodyForward_ = victim_.transform().forward();
        seen_ = true;
    }

    void Report() const {
        if (turnFrame_ < 0) {
            std::printf("get-up: never turned upright\n");
            return;
        }
        std::printf(
            "get-up%s: turned upright in frame %d (picture %03d), %.1f degrees of roll left; hips moved "
            "%.3f m and %.1f degrees in that frame (head, hands and shoes at most %.3f m), at most %.3f m "
            "and "
            "%.1f degrees a frame over the next %d\n",
            withoutBlend ? " without the blend" : "", turnFrame_, turnFrame_ / kFrameStride, rollLeft_,
            turnStep_, turnTurn_, endsStep_, largestStep_, largestTurn_, kGetUpFrames);
    }

private:
    static float Degrees(const engine::Quat& a, const engine::Quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    struct End {
        const engine::Transform* part;
        Vec3 drawn;
    };

    const characters::CharacterPhysics& victim_;
    const engine::Transform* hips_;
    /// The ends of the limbs, which the clips pose and the blend does not hold.
    std::vector<End> ends_;
    float endsStep_ = 0.0f;
    bool seen_ = false;
    Vec3 position_{0.0f};
    engine::Quat rotation_ = engine::math::Identity();
    Vec3 bodyForward_{0.0f};
    int turnFrame_ = -1;
    float rollLeft_ = 0.0f;
    float turnStep_ = 0.0f;
    float turnTurn_ = 0.0f;
    float largestStep_ = 0.0f;
    float largestTurn_ = 0.0f;
};

/// Plays until `victim` has been back in Move for `kTailFrames`, writing every `kFrameStride`-th frame into
/// `folder`; `each` sees every frame first. False when it never got back.
template <class Each>
bool Film(engine::World& world, engine::RenderSystem& render, const characters::CharacterPhysics& victim,
          const std::filesystem::path& folder, Each&& each) {
    std::filesystem::create_directories(folder);
    int movingFrames = -1;
    bool left = false;
    FollowWith(world, victim, true);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        FollowWith(world, victim);
        world.Tick(kFrameSeconds);
        each(frame);
        left = left || victim.activity() != Activity::Move;
        if (left && victim.activity() == Activity::Move && movingFrames < 0)
            movingFrames = 0;
        if (frame % kFrameStride == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.png", frame / kFrameStride);
            if (!render.SaveScreenshot((folder / name).string()))
                return false;
        }
        if (movingFrames >= 0 && ++movingFrames > kTailFrames) {
            std::printf("%s: %d frames\n", folder.c_str(), frame / kFrameStride + 1);
            return true;
        }
    }
    std::fprintf(stderr, "stand-up-shots: %s never got back on its feet within %d s\n", folder.c_str(),
                 kMaxFrames / 60);
    return false;
}

/// A kicker with its front (the negative forward axis) to a victim that stands still in Move.
struct Pair {
    characters::CharacterPhysics* victim = nullptr;
    characters::CharacterPhysics* kicker = nullptr;
};

Pair PlacePair(engine::World& world, const char* victimName, const Vec3& at, float gap) {
    Pair pair;
    pair.victim = Place(world, victimName, at, 90.0f);
    pair.kicker = Place(world, "Kicker", at - Vec3(gap, 0.0f, 0.0f), -90.0f);
    if (pair.victim == nullptr || pair.kicker == nullptr)
        return {};
    pair.kicker->body->SetIsKinematic(true);
    for (int i = 0; i < 10; ++i)
        world.Tick(kFrameSeconds);
    pair.victim->character->LetMove();
    world.Tick(kFrameSeconds);
    return pair;
}

bool KnockDown(engine::World& world, engine::RenderSystem& render, const std::filesystem::path& out) {
    // Just inside the knock-down distance, at the far side of the arena so that the flight stays on it.
    Pair pair = PlacePair(world, "Victim", {-2.5f, 0.05f, 0.0f}, 0.65f);
    if (pair.victim == nullptr)
        return false;
    // A victim with a target of its own is kicked upward too (its move state looks for one every frame).
    const auto aimAtKicker = [&pair] {
        if (pair.victim->activity() == Activity::Move)
            pair.victim->kickTarget = std::make_shared<characters::CharacterKickTarget>(*pair.kicker);
    };
    aimAtKicker();
    pair.kicker->kickTarget = std::make_shared<characters::CharacterKickTarget>(*pair.victim);
    pair.kicker->SetActivity(Activity::Kick);

    const std::filesystem::path lyingShot = out / "stand-up-1-lying.png";
    const std::filesystem::path standingShot = out / "stand-up-2-standing.png";
    bool lyingTaken = false;
    int standingFrame = -1;
    bool shotsWritten = true;
    GetUpWatch getUp(*pair.victim);
    const bool filmed = Film(world, render, *pair.victim, out / "knock-down", [&](int frame) {
        aimAtKicker();
        getUp.See(frame);
        if (!lyingTaken && Lying(*pair.victim)) {
            lyingTaken = true;
            shotsWritten = render.SaveScreenshot(lyingShot.string()) && shotsWritten;
            std::printf("%s\n", lyingShot.c_str());
        }
        if (lyingTaken && standingFrame < 0 && pair.victim->activity() == Activity::Move)
            standingFrame = frame;
        // A few frames on: the wake-up has blended into the run.
        if (standingFrame >= 0 && frame == standingFrame + 12) {
            shotsWritten = render.SaveScreenshot(standingShot.string()) && shotsWritten;
            std::printf("%s\n", standingShot.c_str());
        }
    });
    getUp.Report();
    pair.victim->object().Destroy();
    pair.kicker->object().Destroy();
    world.Tick(kFrameSeconds);
    return filmed && lyingTaken && shotsWritten;
}

bool PushOnItsFeet(engine::World& world, engine::RenderSystem& render, const std::filesystem::path& out) {
    // Pushed the way a kick from beyond the knock-down distance pushes.
    Pair pair = PlacePair(world, "Pushed", {-2.5f, 0.05f, 0.0f}, 2.0f);
    if (pair.victim == nullptr)
        return false;
    const float force = pair.kicker->character->kickForce();
    pair.victim->Push(pair.kicker->character, Vec3(force, 0.0f, 0.0f));
    const bool filmed = Film(world, render, *pair.victim, out / "push", [](int) {});
    pair.victim->object().Destroy();
    pair.kicker->object().Destroy();
    world.Tick(kFrameSeconds);
    return filmed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/screenshots";
    app::RuntimeConfig config;
    config.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    withoutBlend = argc > 3 && std::strcmp(argv[3], "--without-blend") == 0;
    config.dataFolder = std::filesystem::temp_directory_path() / "ti-stand-up-shots";
    std::filesystem::create_directories(out);
    std::string error;
    // Made before the runtime so that it outlives the renderer in the runtime's world.
    auto window = engine::Window::Create({.width = 640, .height = 480, .resizable = false}, &error);
    if (!window) {
        std::fprintf(stderr, "stand-up-shots: no window (%s)\n", error.c_str());
        return 1;
    }
    app::GameRuntime runtime(config);
    engine::World& world = runtime.world();
    auto& render = world.AddSystem<engine::RenderSystem>(*window);
    if (!runtime.Boot("TestArena", error)) {
        std::fprintf(stderr, "stand-up-shots: %s\n", error.c_str());
        return 1;
    }
    if (game::GameSettings* settings = game::GameSettings::instance()) {
        // A plain kick: one that throws the victim toward the camera would leave the picture.
        settings->bot_camKick_Frequency = 0.0f;
        settings->botxbot_kickUp_Random = {kKickUp, kKickUp};
    }
    world.Tick(kFrameSeconds);
    ClearFighters(world);
    world.Tick(kFrameSeconds);
    if (!KnockDown(world, render, out) || !PushOnItsFeet(world, render, out))
        return 1;
    return 0;
}
