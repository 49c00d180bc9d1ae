#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace render_test {

/// A hidden window (the offscreen video driver unless the environment picks another) and a world that
/// draws into it. Skips the test when the machine has no GL 3.3 context.
class RenderFixture : public ::testing::Test {
protected:
    void Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Window::Settings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.vsync = false;
        std::string error;
        window = engine::Window::Create(settings, &error);
        if (!window)
            GTEST_SKIP() << "no GL context: " << error;
        world = std::make_unique<engine::World>(7);
        render = &world->AddSystem<engine::RenderSystem>(*window);
        if (!render->ready())
            GTEST_SKIP() << "renderer not ready: " << render->error();
    }
    void SetUp() override { Open(160, 120); }
    void TearDown() override {
        world.reset();  // GL objects go before their context
        window.reset();
    }

    engine::Object& Make(const std::string& name) { return world->scenes().active().CreateObject(name); }
    /// The colour of one pixel of the last frame (x right, y down).
    engine::Vec4 PixelAt(int x, int y) const {
        engine::Image image = render->CaptureFrame();
        const std::uint8_t* p = image.Pixel(x, y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* render = nullptr;
};

}  // namespace render_test
