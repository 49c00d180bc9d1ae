#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/LocalAnalyticsA.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "game/GameSettings.h"

namespace ads_testing {

constexpr float kFrame = 1.0f / 60.0f;

/// A world with the desktop device services (simulated ads that load in 0.1 s and last 0.5 s).
class AdsTestWorld : public ::testing::Test {
protected:
    AdsTestWorld() { game::GameSettings::ResetInstance(); }
    ~AdsTestWorld() override {
        world.reset();
        game::GameSettings::ResetInstance();
    }

    void MakeWorld(float fillRate = 1.0f) {
        engine::platform::PlatformSettings settings;
        settings.ads.fillRate = fillRate;
        settings.ads.loadDelaySeconds = 0.1f;
        settings.ads.adDurationSeconds = 0.5f;
        settings.ads.autoClose = true;
        // The tests' probes ask a loopback server (or a closed local port), never the network.
        settings.connectivityProbe = true;
        world = std::make_unique<engine::World>(3);
        world->log().SetEnabled(false);
        world->AddSystem<engine::platform::PlatformSystem>();
        services = &world->Own(std::make_unique<engine::platform::PlatformServices>(settings, &world->log()));
    }

    /// Creates an object with component T, letting `setup` fill its fields before it wakes.
    template <class T, class Setup>
    T& Make(const std::string& name, Setup setup) {
        world->BeginCreation();
        T* component = world->scenes().active().CreateObject(name).AddComponent<T>();
        setup(*component);
        world->EndCreation();
        return *component;
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world->Tick(kFrame);
    }

    /// The names of the events analytics service A received, oldest first.
    std::vector<std::string> EventsA() const {
        std::vector<std::string> names;
        for (const auto& record : services->localAnalyticsA()->events())
            names.push_back(record.event);
        return names;
    }

    std::unique_ptr<engine::World> world;
    engine::platform::PlatformServices* services = nullptr;
};

}  // namespace ads_testing
