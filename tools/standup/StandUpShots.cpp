// Writes two pictures of a knock-down on the test arena: a character kicked from close by lying on the
// floor, and the same character back on its feet. The arena's own fighters are cleared away; two plain
// characters (no bot brain) are placed side by side, one kicks the other, and the camera follows the
// victim. The moments are chosen by the victim's state, not by the clock.
//   stand-up-shots [output folder] [seed]     (SDL_VIDEODRIVER=offscreen needs no display)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "characters/Character.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "characters/StandUpState.h"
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
/// Where the camera sits from the victim, and its downward look.
const Vec3 kCameraOffset{0.0f, 2.4f, -3.4f};
constexpr float kCameraPitch = 32.0f;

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
    return root->GetComponent<characters::CharacterPhysics>();
}

void FollowWith(engine::World& world, const characters::CharacterPhysics& victim) {
    if (engine::Camera* camera = engine::Camera::Main(world)) {
        const Vec3 p = victim.transform().position();
        camera->transform().SetPosition({p.x + kCameraOffset.x, kCameraOffset.y, p.z + kCameraOffset.z});
        camera->transform().SetRotation(engine::math::Euler({kCameraPitch, 0.0f, 0.0f}));
    }
}

/// At rest on the floor and not yet turned upright.
bool Lying(const characters::CharacterPhysics& victim) {
    const auto* standUp = dynamic_cast<const characters::StandUpState*>(victim.state());
    return standUp != nullptr && !standUp->wakingUp;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/screenshots";
    app::RuntimeConfig config;
    config.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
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
    // A plain kick: one that throws the victim toward the camera would leave the picture.
    if (game::GameSettings* settings = game::GameSettings::instance())
        settings->bot_camKick_Frequency = 0.0f;
    world.Tick(kFrameSeconds);
    ClearFighters(world);
    world.Tick(kFrameSeconds);
    // The kicker holds its ground just inside the knock-down distance, its front (the negative forward
    // axis) to the victim, which runs at it (a character takes a kick while it moves).
    characters::CharacterPhysics* victim = Place(world, "Victim", {0.0f, 0.05f, 0.0f}, 90.0f);
    characters::CharacterPhysics* kicker = Place(world, "Kicker", {-0.65f, 0.05f, 0.0f}, -90.0f);
    if (victim == nullptr || kicker == nullptr)
        return 1;
    kicker->body->SetIsKinematic(true);
    for (int i = 0; i < 10; ++i)
        world.Tick(kFrameSeconds);
    victim->character->LetMove();
    world.Tick(kFrameSeconds);
    kicker->kickTarget = std::make_shared<characters::CharacterKickTarget>(*victim);
    kicker->SetActivity(Activity::Kick);

    const std::filesystem::path lyingShot = out / "stand-up-1-lying.png";
    const std::filesystem::path standingShot = out / "stand-up-2-standing.png";
    bool lyingTaken = false;
    int standingFrame = -1;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        FollowWith(world, *victim);
        world.Tick(kFrameSeconds);
        if (!lyingTaken && Lying(*victim)) {
            lyingTaken = render.SaveScreenshot(lyingShot.string());
            std::printf("%s\n", lyingShot.c_str());
        }
        if (lyingTaken && standingFrame < 0 && victim->activity() == Activity::Move)
            standingFrame = frame;
        // A few frames on: the wake-up has blended into the run.
        if (standingFrame >= 0 && frame == standingFrame + 12) {
            if (!render.SaveScreenshot(standingShot.string()))
                return 1;
            std::printf("%s\n", standingShot.c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "stand-up-shots: the victim %s within %d s\n",
                 lyingTaken ? "did not get up again" : "was never seen lying", kMaxFrames / 60);
    return 1;
}
