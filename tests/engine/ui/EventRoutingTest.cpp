/*
 * Sends scripted mouse and touch input through the UI and checks which button gets the click. The
 * fixture's buttons report into a shared list, clicks, so a test reads both who was hit and in
 * what order. Canvas groups, sibling order and canvas sorting order decide who gets the pointer;
 * further tests cover release, drag threshold and calls bound by name. The last test compares
 * button tints with the group states behind them, worked out with and without a cache.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiText.h"

using engine::CanvasGroup;
using engine::UiButton;
using engine::Vec2;

namespace {

// Adds screens to the shared UI fixture: panels whose CanvasGroup decides whether their contents
// show, react and stop the pointer.
class EventRouting : public ui_testing::UiFixture {
protected:
    /// A full-screen screen panel with a control group, closed or open as screens do it.
    CanvasGroup& Screen(engine::Object& canvas, const std::string& name, bool open) {
        auto* group = Panel(canvas, name).AddComponent<CanvasGroup>();
        SetOpen(*group, open);
        return *group;
    }
    // Moves the three switches together, as an opened or closed screen has them. Tests that need a
    // mixed state change a single field afterwards.
    static void SetOpen(CanvasGroup& group, bool open) {
        group.alpha = open ? 1.0f : 0.0f;
        group.interactable = open;
        group.blocksRaycasts = open;
    }
};

TEST_F(EventRouting, AClosedGroupTakesNoClicksAndShowsNothing) {
    auto& canvas = MakeCanvas();
    CanvasGroup& screen = Screen(canvas, "Home", false);
    Button(screen.object(), "Play", {500, 1000});

    Click({500, 1000});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(drawn().vertices.empty());

    SetOpen(screen, true);
    Click({500, 1000});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    // Six vertices are two triangles, the button's one quad: the panel has no graphic of its own
    // and adds nothing.
    EXPECT_EQ(drawn().vertices.size(), 6u);
}

TEST_F(EventRouting, AClickReachesOnlyTheTopMostInteractiveElement) {
    auto& canvas = MakeCanvas();
    Button(canvas, "Under", {500, 1000});
    UiButton& over = Button(canvas, "Over", {550, 1000});
    // A label on the top button passes the pointer to it; a decoration without raycasts lets it through.
    auto& label = Make("Label", &over.object());
    // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so the click
    // at 520 meets the label first.
    Rect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label.AddComponent<engine::UiText>();
    auto& glare = Panel(canvas, "Glare");
    // The glare is the last child and lies over both buttons; with raycastTarget left on it would
    // take the clicks itself.
    glare.AddComponent<engine::UiImage>()->raycastTarget = false;

    Click({520, 1000});  // where both buttons lie
    Click({420, 1000});  // only the lower one
    Click({900, 1500});  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(EventRouting, AHigherSortingOrderCanvasLiesOnTopWhateverTheSceneOrder) {
    // Front is created first, so creation order alone would put Back on top. The sorting orders, 5
    // against 0, must win.
    auto& front = MakeCanvas("Front", 5);
    auto& back = MakeCanvas("Back", 0);
    Button(front, "Front", {500, 1000});
    Button(back, "Back", {500, 1000});
    Click({500, 1000});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
}

TEST_F(EventRouting, AnOpenButInactiveScreenSwallowsClicksMeantForTheScreenBehind) {
    auto& canvas = MakeCanvas();
    Button(canvas, "Behind", {500, 1000});
    CanvasGroup& front = Screen(canvas, "Revive", true);
    UiButton& revive = Button(front.object(), "Revive", {500, 1000});
    // The button is off but its group still blocks raycasts, so the click ends there instead of
    // falling through to the button behind. Once the group stops blocking, the same click reaches
    // it.
    revive.interactable = false;

    Click({500, 1000});
    EXPECT_TRUE(clicks.empty());
    front.blocksRaycasts = false;
    Click({500, 1000});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind"}));
}

TEST_F(EventRouting, ReleasingAwayFromThePressedButtonDoesNotClick) {
    auto& canvas = MakeCanvas();
    UiButton& button = Button(canvas, "Play", {500, 1000});
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    input.scripted()
        .MouseDown({500, 1000})
        .NextFrame()
        .MouseMove({900, 1500})
        .NextFrame()
        .MouseUp({900, 1500});
    // The script spans three frames. The first holds the press and shows the pressed tint; the
    // next two hold the move off the button and the release, which must restore the normal tint
    // without a click.
    Frames(1);
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(button.graphic()->tint, button.pressedColor);
    Frames(2);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(button.graphic()->tint, button.normalColor);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventRouting, TouchesClickToo) {
    auto& canvas = MakeCanvas();
    Button(canvas, "Play", {500, 1000});
    // The tap lands 10 pixels off the centre on both axes and must end in the same click list as
    // the mouse.
    input.scripted().Tap({510, 990});
    Frames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(EventRouting, SceneBoundOperationsRunAfterTheCodeHandlers) {
    // A component local to the test that offers a method under the name "Play" through its field
    // visitor, which is how a call stored as text can find it.
    struct Screen : engine::Component {
        int plays = 0;
        void Fields(engine::FieldVisitor& v) override {
            v.Method("Play", [this] { ++plays; });
        }
    };
    auto& canvas = MakeCanvas();
    auto* screen = canvas.AddComponent<Screen>();
    UiButton& button = Button(canvas, "Play", {500, 1000});
    // The bound call holds an object and a method name, not a function pointer; the method belongs
    // to the Screen component on the canvas object. The click must run this call as well as the
    // handler that fills clicks.
    button.onClickCalls.push_back({engine::Ref<engine::Object>(&canvas), "Play"});
    Click({500, 1000});
    EXPECT_EQ(screen->plays, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventRouting, DragStartsAtTheThresholdWhichTheSceneMaySet) {
    MakeCanvas();
    EXPECT_EQ(engine::EventSystem::DragThresholdOf(world), 10);
    // One scripted frame each: press at 100, move to 109, move to 110, release. After two frames
    // the pointer is 9 pixels away, below the threshold of 10; the third reaches exactly 10 and
    // starts the drag, and the release in the fourth ends it.
    input.scripted().MouseDown({100, 100}).NextFrame().MouseMove({109, 100}).NextFrame();
    input.scripted().MouseMove({110, 100}).NextFrame().MouseUp({110, 100}).NextFrame();
    Frames(2);
    EXPECT_FALSE(ui.dragging());
    Frames(1);
    EXPECT_TRUE(ui.dragging());
    Frames(1);
    EXPECT_FALSE(ui.dragging());

    // An EventSystem component placed in the scene replaces the default threshold of 10.
    Make("EventSystem").AddComponent<engine::EventSystem>()->dragThreshold = 30;
    EXPECT_EQ(engine::EventSystem::DragThresholdOf(world), 30);
}

}  // namespace

// The tint pass shares one cache of group states between all controls: each control must still get the
// state of its own chain, and a group changed between two passes must show in the next one.
TEST_F(EventRouting, TintsFollowEachControlsOwnGroupsAcrossSharedAncestors) {
    auto& canvas = MakeCanvas();
    CanvasGroup& outer = Screen(canvas, "Outer", true);
    outer.alpha = 0.5f;
    // The tree is outer > locked > (free, off). locked forbids interaction, free cuts itself off
    // from the groups above it, and off is a disabled group that must count for nothing.
    auto* locked = Panel(outer.object(), "Locked").AddComponent<CanvasGroup>();
    locked->interactable = false;
    auto* free = Panel(locked->object(), "Free").AddComponent<CanvasGroup>();
    free->ignoreParentGroups = true;
    auto* off = Panel(locked->object(), "Off").AddComponent<CanvasGroup>();
    off->SetEnabled(false);
    UiButton& plain = Button(outer.object(), "Plain", {100, 100});
    UiButton& underLocked = Button(locked->object(), "UnderLocked", {200, 100});
    UiButton& underFree = Button(free->object(), "UnderFree", {300, 100});
    UiButton& underOff = Button(off->object(), "UnderOff", {400, 100});
    const std::vector<UiButton*> buttons{&plain, &underLocked, &underFree, &underOff};

    auto expectTints = [&](const std::vector<bool>& interactive) {
        Frames(1);
        // The cache is made anew for each pass, so it cannot hold states from before a group was
        // changed. All buttons share it, and each answer must equal the one found by walking that
        // button's own chain.
        CanvasGroup::StateCache cache;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i]->object().name());
            const UiButton& b = *buttons[i];
            EXPECT_EQ(b.graphic()->tint, interactive[i] ? b.normalColor : b.disabledColor);
            const CanvasGroup::State walked = CanvasGroup::StateAt(b.object());
            const CanvasGroup::State cached = cache.At(b.object());
            EXPECT_EQ(cached.alpha, walked.alpha);
            EXPECT_EQ(cached.interactable, walked.interactable);
            EXPECT_EQ(cached.blocksRaycasts, walked.blocksRaycasts);
        }
        EXPECT_EQ(cache.At(underFree.object()).alpha, 1.0f);  // ignores the half-faded outer group
        // The outer 0.5 comes down through locked and past the disabled group.
        EXPECT_EQ(cache.At(underOff.object()).alpha, 0.5f);
    };
    // UnderLocked and UnderOff are both stopped by locked, while UnderFree ignores it. After the
    // two switches are swapped, only UnderFree is off.
    expectTints({true, false, true, false});
    locked->interactable = true;
    free->interactable = false;
    expectTints({true, true, false, true});
}
