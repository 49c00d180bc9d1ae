#include <gtest/gtest.h>

#include "control/TouchHandler.h"
#include "control/UserCharacterInput.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

using engine::Vec2;
using engine::Vec3;

namespace {

/// A mouse held on the screen and moved frame by frame, read by the joystick after each frame as the
/// move state would.
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        engine::Object& player = world.scenes().active().CreateObject("User");
        handler = player.AddComponent<control::TouchHandler>();
        joystick = player.AddComponent<control::UserCharacterInput>();
        joystick->touchHandler = handler;
    }

    Vec3 Frame() {
        input.scripted().NextFrame();
        world.Tick(1.0f / 60.0f);
        return joystick->movingDirection();
    }
    Vec3 Down(Vec2 p) {
        input.scripted().MouseDown(p);
        return Frame();
    }
    Vec3 Move(Vec2 p) {
        input.scripted().MouseMove(p);
        return Frame();
    }
    Vec3 Up(Vec2 p) {
        input.scripted().MouseUp(p);
        return Frame();
    }

    engine::World world{5};
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    control::TouchHandler* handler = nullptr;
    control::UserCharacterInput* joystick = nullptr;
};

const Vec3 kZero{0.0f};

TEST_F(JoystickTest, TapGivesNoSteering) {
    EXPECT_EQ(Down({500, 500}), kZero);
    EXPECT_EQ(Move({505, 500}), kZero);
    EXPECT_EQ(Up({505, 500}), kZero);
    EXPECT_TRUE(handler->touchUp());
    EXPECT_EQ(joystick->joystickOrigin(), kZero);
}

TEST_F(JoystickTest, FirstDragFramePlacesTheCentreThenFarFingerPullsIt) {
    EXPECT_EQ(Down({500, 500}), kZero);
    EXPECT_EQ(Move({510, 500}), kZero) << "the first frame of a drag only places the centre";
    EXPECT_EQ(joystick->joystickOrigin(), Vec3(510, 500, 0));

    // 300 pixels right of the centre, radius 270: steer against the drag, centre pulled after the finger.
    EXPECT_EQ(Move({810, 500}), Vec3(-1, 0, 0));
    EXPECT_EQ(joystick->joystickOrigin(), Vec3(540, 500, 0));

    // Exactly the radius away (straight up on the screen): the centre stays, screen y maps to world z.
    EXPECT_EQ(Move({540, 770}), Vec3(0, 0, -1));
    EXPECT_EQ(joystick->joystickOrigin(), Vec3(540, 500, 0));

    // Inside the radius the direction is the unit vector, the centre stays.
    const Vec3 diagonal = Move({640, 600});
    EXPECT_NEAR(diagonal.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(diagonal.z, -0.70710678f, 1e-5f);
    EXPECT_EQ(diagonal.y, 0.0f);

    EXPECT_EQ(Up({640, 600}), kZero);
    EXPECT_EQ(joystick->joystickOrigin(), kZero) << "the centre lives only during a drag";
}

TEST_F(JoystickTest, FingerOnTheCentreGivesZero) {
    Down({500, 500});
    Move({520, 500});
    EXPECT_EQ(Move({520, 500}), kZero);
}

TEST_F(JoystickTest, CentreAtPixelZeroCountsAsMissing) {
    Down({10, 0});
    EXPECT_EQ(Move({0, 0}), kZero);
    EXPECT_EQ(joystick->joystickOrigin(), kZero);
    EXPECT_EQ(Move({50, 0}), kZero) << "placed again where the finger is now";
    EXPECT_EQ(joystick->joystickOrigin(), Vec3(50, 0, 0));
    EXPECT_EQ(Move({80, 0}), Vec3(-1, 0, 0));
}

TEST_F(JoystickTest, CentreSurvivesFramesWithoutReads) {
    Down({500, 500});
    Move({520, 500});
    input.scripted().MouseMove({600, 500}).NextFrame();
    world.Tick(1.0f / 60.0f);  // nobody reads while the character kicks
    EXPECT_EQ(Move({520, 600}), Vec3(0, 0, -1)) << "still measured from the old centre";
}

TEST_F(JoystickTest, InstanceIsTheLastCreated) {
    EXPECT_EQ(control::UserCharacterInput::instance, joystick);
    joystick->object().Destroy();
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(control::UserCharacterInput::instance, nullptr);
}

}  // namespace
