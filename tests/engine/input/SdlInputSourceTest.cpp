/*
 * Checks the translation of SDL events into engine input. Small helpers build an event, hand it to
 * the source and expect it to be accepted; Sample then makes the result readable through the input
 * system. Positions must come out in drawable pixels with y counted from the bottom.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"

using engine::InputSystem;
using engine::SdlInputSource;
using engine::Vec2;

namespace {

// A 640 × 360 window drawn at twice the pixels, as on a high-DPI screen.
class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSourceTest() {
        input.SetSource(&sdl);
        // Window size first, drawable size second: one window unit is two pixels here.
        sdl.SetWindowMetrics({640.0f, 360.0f}, {1280.0f, 720.0f});
    }
    void Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        EXPECT_TRUE(sdl.HandleSdlEvent(&e));
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(sdl.HandleSdlEvent(&e));
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        EXPECT_TRUE(sdl.HandleSdlEvent(&e));
    }
    // Declared before the input system that is given its address, so it is destroyed after it.
    SdlInputSource sdl;
    InputSystem input;
};

TEST_F(SdlInputSourceTest, MouseBecomesDrawablePixelsWithYUp) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 0);
    input.Sample();
    EXPECT_EQ(input.screenSize(), Vec2(1280.0f, 720.0f));
    EXPECT_TRUE(input.mousePresent());
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // x is 10 * 2 = 20; y is 0 at the window's top, which is 720 when counted from the bottom.
    EXPECT_EQ(input.mousePosition(), Vec2(20.0f, 720.0f));
}

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndYUp) {
    sdl.SetMousePresent(false);
    Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f);
    input.Sample();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320, and (1 - 0.25) *
    // 720 = 540 after the flip.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(320.0f, 540.0f));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    Finger(SDL_FINGERUP, 987654321, 0.25f, 0.25f);
    input.Sample();
    EXPECT_TRUE(input.pointer().up);
}

TEST_F(SdlInputSourceTest, KeysAreNamedInLowerCase) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_d);
    input.Sample();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKeyDown("d"));
    SDL_Event other{};
    other.type = SDL_QUIT;
    // False tells the caller that the event was not used; a null event gets the same answer.
    EXPECT_FALSE(sdl.HandleSdlEvent(&other));
    EXPECT_FALSE(sdl.HandleSdlEvent(nullptr));
}

}  // namespace
