/*
 * Gives screen tests a world that moves only when they tick it, plus builders for screens and
 * labels and checks on a screen's control group. The constructor adds the input, animation and
 * tween systems, so a derived fixture can build objects straight away. Tests then alternate
 * between acting on a screen and advancing time with Frames or RunUntil.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "screens/ShadowedText.h"

namespace screens_testing {

using engine::Object;

/// A headless world with the systems the screens use, ticked in exact 1/64 s frames.
class ScreensFixture : public ::testing::Test {
protected:
    // A power of two is exact in binary floating point, so 64 frames add up to exactly 1 second
    // and times do not drift.
    static constexpr float kFrame = 1.0f / 64.0f;

    ScreensFixture() {
        input = &world.AddSystem<engine::InputSystem>();
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::TweenSystem>();
        world.Own(std::make_unique<engine::AnimationLibrary>());
    }

    Object& Make(const std::string& name, Object* parent = nullptr) {
        Object& o = world.scenes().active().CreateObject(name, parent);
        o.AddComponent<engine::UiRect>();
        return o;
    }
    /// A screen object with its control group, then the screen component.
    template <class T>
    T& MakeScreen(const std::string& name = "Screen") {
        Object& o = Make(name);
        // The group goes on before T, so it is already there when the screen component is added.
        o.AddComponent<engine::CanvasGroup>();
        return *o.AddComponent<T>();
    }
    /// A label with a shadow copy.
    screens::ShadowedText& Label(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object& o = Make(name, parent);
        Object& shadow = Make(name + "Shadow", &o);
        auto* text = o.AddComponent<screens::ShadowedText>();
        // The shadow's text comes first and the label's own second.
        text->textElements = {engine::Ref<engine::UiText>(shadow.AddComponent<engine::UiText>()),
                              engine::Ref<engine::UiText>(o.AddComponent<engine::UiText>())};
        o.SetActive(active);
        return *text;
    }
    static engine::CanvasGroup& GroupOf(engine::Component& c) {
        return *c.GetComponent<engine::CanvasGroup>();
    }
    // Alpha is compared exactly, so a group halfway through a fade, at 0.5 say, is neither Shown
    // nor Hidden.
    static bool Shown(engine::Component& c) {
        const auto& g = GroupOf(c);
        return g.alpha == 1.0f && g.blocksRaycasts && g.interactable;
    }
    static bool Hidden(engine::Component& c) {
        const auto& g = GroupOf(c);
        return g.alpha == 0.0f && !g.blocksRaycasts && !g.interactable;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Tick(kFrame);
    }
    /// Plays frames until `seconds` of game time have passed since the world began.
    void RunUntil(float seconds) {
        // The half frame rounds the target to the nearest frame: 2.1 s is 134.4 frames, so it
        // stops after 134, at 2.09375 s. A time already reached plays nothing.
        while (world.time().time + kFrame / 2 < seconds)
            world.Tick(kFrame);
    }
    float now() const { return world.time().time; }

    engine::World world{3};
    engine::InputSystem* input = nullptr;
};

}  // namespace screens_testing
