/*
 * Builds screens from prefab files inside the ticking test world and checks them through the
 * components they carry. The constructor fills the registry, adds the UI system and sets the
 * screen size; after that a test calls Load, plays at least one frame, and only then looks up
 * components or clicks. The input pointer and the world come from the base fixture, while the
 * registry and prefab library belong to this one.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "ads/orbello/OrbelloComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "screens/AdPanelView.h"
#include "screens/HomeScreen.h"
#include "screens/ScreensComponents.h"
#include "screens/TutorialScreen.h"
#include "screens/VictimAddedAnimation.h"

namespace {

using engine::Object;

/// The shipped screen prefabs load, link their parts and answer the pointer as the game's scenes use them.
class ScreenPrefabsTest : public screens_testing::ScreensFixture {
protected:
    // The base constructor has already run, so world and input are usable here. Component types
    // have to be registered before the first Load, which builds objects from prefabs that name
    // them.
    ScreenPrefabsTest() {
        engine::RegisterUiComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        screens::RegisterScreensComponents(registry);
        // The home screen holds the publisher's promotion views.
        Orbello::RegisterOrbelloComponents(registry);
        world.AddSystem<engine::UiSystem>();
        input->SetScreenSize({1080, 1920});
    }
    Object* Load(const std::string& name) {
        std::string error;
        // A failed load is recorded as a non-fatal failure with the prefab's name and error, and
        // null is returned. A caller that uses the result must check it first.
        Object* o = prefabs.Instantiate(world.scenes().active(), "screens/" + name, nullptr, &error);
        EXPECT_NE(o, nullptr) << name << ": " << error;
        return o;
    }

    // Declared before prefabs, whose initializer takes it; members are built in declaration order,
    // so swapping the two would hand over an unbuilt registry.
    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
};

TEST_F(ScreenPrefabsTest, EveryScreenPrefabLoads) {
    for (const char* name : {"HomeScreen", "TutorialScreen", "GamePlayScreen", "ReviveScreen",
                             "ContinueScreen", "AdPanel", "VictimAdded", "Confetti"})
        Load(name);
    Frames();
    auto* tutorial = world.FindComponent<screens::TutorialScreen>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->one && tutorial->two && tutorial->three);
    auto* view = world.FindComponent<screens::AdPanelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->picture && view->headline && view->countdownLabel && view->closeButton &&
                view->clickArea);
    auto* popUp = world.FindComponent<screens::VictimAddedAnimation>(true);
    ASSERT_NE(popUp, nullptr);
    popUp->Show(2);
    EXPECT_EQ(popUp->amountShadow->text, "+2");
}

TEST_F(ScreenPrefabsTest, PressingPlayOnTheHomeScreenClosesIt) {
    Object* root = Load("HomeScreen");
    ASSERT_NE(root, nullptr);
    Frames();
    auto* home = root->GetComponent<screens::HomeScreen>();
    ASSERT_TRUE(home->isOpen());
    Object* play = nullptr;
    // Looks at direct children only, so a Play button nested deeper in the prefab would fail the
    // assertion below.
    for (engine::Transform* child : root->transform().children()) {
        if (child->object().name() == "Play")
            play = &child->object();
    }
    ASSERT_NE(play, nullptr);
    // Clicks the middle of the button's on-screen rectangle, so the test follows the button if the
    // prefab's layout changes.
    input->scripted().Click(play->GetComponent<engine::UiRect>()->screenRect().center());
    Frames(3);
    EXPECT_FALSE(home->isOpen());
}

}  // namespace
