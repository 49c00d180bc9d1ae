#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace ui_testing {

using engine::Object;
using engine::Vec2;

/// A world with input and UI systems, a screen of `kScreen` pixels and helpers that build elements.
class UiFixture : public ::testing::Test {
protected:
    static constexpr Vec2 kScreen{1000.0f, 2000.0f};

    UiFixture() : input(world.AddSystem<engine::InputSystem>()), ui(world.AddSystem<engine::UiSystem>()) {
        input.SetScreenSize(kScreen);
        // The test stands where a renderer would: the list is built because someone reads it.
        world.Own(std::make_unique<engine::DrawList2D>());
    }

    Object& Make(const std::string& name, Object* parent = nullptr) {
        return world.scenes().active().CreateObject(name, parent);
    }
    /// A canvas of scale factor 1 (no scaler) unless a scaler is added.
    Object& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Object& o = Make(name);
        o.AddComponent<engine::UiRect>();
        o.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    engine::UiRect& Rect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                         Vec2 pivot = {0.5f, 0.5f}) {
        auto* r = o.GetComponent<engine::UiRect>();
        if (r == nullptr)
            r = o.AddComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        r->pivot = pivot;
        return *r;
    }
    /// A panel that covers its parent.
    Object& Panel(Object& parent, const std::string& name) {
        Object& o = Make(name, &parent);
        Rect(o, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        return o;
    }
    /// A button with an image, centred at `center` (parent's bottom-left corner as origin).
    engine::UiButton& Button(Object& parent, const std::string& name, Vec2 center,
                             Vec2 size = {200.0f, 100.0f}) {
        Object& o = Make(name, &parent);
        Rect(o, {0.0f, 0.0f}, {0.0f, 0.0f}, center, size);
        o.AddComponent<engine::UiImage>();
        auto* button = o.AddComponent<engine::UiButton>();
        button->onClick.Add([this, name] { clicks.push_back(name); });
        return *button;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Tick(1.0f / 60.0f);
    }
    /// Clicks with the mouse and plays the frames of the click.
    void Click(Vec2 p) {
        input.scripted().Click(p);
        Frames(2);
    }
    const engine::DrawList2D& drawn() const { return *world.Find<engine::DrawList2D>(); }

    std::vector<std::string> clicks;  // outlives the world
    engine::World world{1};
    engine::InputSystem& input;
    engine::UiSystem& ui;
};

}  // namespace ui_testing
