#include "app/GameRuntime.h"

#include "ads/AdsComponents.h"
#include "ads/orbello/OrbelloComponents.h"
#include "app/ArenaNavGeometry.h"
#include "characters/CharactersComponents.h"
#include "control/ControlComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RegisterInputComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavSystem.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/TextResources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "screens/ScreensComponents.h"

namespace app {

namespace {
// Turning fences ask for a new walkable area on every frame they move; this is how often they get one.
constexpr float kMinWalkableAreaRebuildSeconds = 0.3f;

// A named folder becomes every reader's default too: readers that run without a world at hand (the
// settings assets, animation clips) must see the same files as the scenes.
engine::AssetFolder MakeAssetFolder(const std::filesystem::path& folder) {
    if (folder.empty())
        return engine::AssetFolder();
    engine::AssetFolder::SetDefaultRoot(folder);
    return engine::AssetFolder(folder);
}

engine::ComponentRegistry MakeRegistry() {
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    return registry;
}

// A phone may end an app in the background without another word, so what the game reported before it
// went there must be on disk by then.
class FlushOnPause final : public engine::System {
public:
    explicit FlushOnPause(GameRuntime& runtime) : runtime_(runtime) {}
    void OnApplicationPause(engine::World&, bool paused) override {
        if (paused)
            runtime_.FlushToDisk();
    }

private:
    GameRuntime& runtime_;
};
}  // namespace

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterRenderComponents(registry);
    game::RegisterGameComponents(registry);
    characters::RegisterCharactersComponents(registry);
    control::RegisterControlComponents(registry);
    screens::RegisterScreensComponents(registry);
    Ads::RegisterAdsComponents(registry);
    Orbello::RegisterOrbelloComponents(registry);
}

GameRuntime::GameRuntime(const RuntimeConfig& config)
    : dataFolder_(engine::ResolveDataFolder(config.dataFolder)),
      registry_(MakeRegistry()),
      previousAssetsRoot_(engine::AssetFolder::DefaultRoot()),
      assets_(MakeAssetFolder(config.assetsFolder)),
      prefabs_(assets_, registry_),
      loader_(assets_, registry_, prefabs_) {
    world_ = std::make_unique<engine::World>(config.seed);
    world_->log().SetEnabled(config.verbose);
    // The boot scene switches the log off; --verbose must outlast that.
    world_->log().SetVerbose(config.verbose);
    AddSystems();
    ProvideServices(config);
    loader_.Install(*world_);
}

GameRuntime::~GameRuntime() {
    Shutdown();
}

void GameRuntime::Shutdown() {
    // The scenes go before the services their components talk to; the world owns the device services,
    // whose shutdown writes the journals.
    world_.reset();
    if (store_) {
        store_->Save();
        store_.reset();
    }
    engine::AssetFolder::SetDefaultRoot(previousAssetsRoot_);
}

void GameRuntime::FlushToDisk() {
    // The app may never come back from the background: everything logged so far goes to disk now.
    if (auto* services = world_->Find<engine::platform::PlatformServices>())
        services->FlushJournals(true);
    store_->Save();
}

void GameRuntime::AddSystems() {
    // Frame order: input, networking, physics, paths, animation, tweens, device services, user interface.
    input_ = &world_->AddSystem<engine::InputSystem>();
    world_->AddSystem<engine::net::HttpSystem>();
    world_->AddSystem<engine::PhysicsSystem>();
    auto& nav = world_->AddSystem<engine::NavSystem>(world_->random().NextBits());
    nav.SetGeometrySource(CollectArenaGeometry);
    nav.SetMinRebuildSeconds(kMinWalkableAreaRebuildSeconds);
    world_->AddSystem<engine::AnimationSystem>();
    world_->AddSystem<engine::TweenSystem>();
    world_->AddSystem<engine::platform::PlatformSystem>();
    world_->AddSystem<engine::UiSystem>();
    world_->AddSystem<FlushOnPause>(*this);
}

void GameRuntime::ProvideServices(const RuntimeConfig& config) {
    auto opened = engine::KeyValueStore::Open(dataFolder_ / engine::KeyValueStore::kFileName);
    if (!opened.message.empty())
        world_->log().Always(engine::LogLevel::Warning, opened.message);
    store_ = std::move(opened.store);
    world_->Provide<engine::KeyValueStore>(store_.get());

    engine::platform::PlatformSettings platform = config.platform;
    if (platform.dataFolder.empty())
        platform.dataFolder = dataFolder_;
    // The services report this build's version unless a test or a setting names another.
    if (platform.appVersion == engine::platform::PlatformSettings{}.appVersion)
        platform.appVersion = TI_VERSION;
    world_->Own(std::make_unique<engine::platform::PlatformServices>(platform, &world_->log()));
    engine::TextResources::Install(*world_, config.fontFile);
    world_->Own(std::make_unique<engine::AnimationLibrary>(assets_.root() / "resources" / "anim"));
    world_->Own(std::make_unique<engine::Resources>(assets_));
    auto& behaviours = world_->Own(std::make_unique<engine::StateBehaviourRegistry>());
    characters::RegisterCharactersBehaviours(behaviours);
}

bool GameRuntime::Boot(std::string_view sceneName, std::string& outError) {
    return world_->scenes().LoadSceneNow(sceneName, &outError);
}

}  // namespace app
