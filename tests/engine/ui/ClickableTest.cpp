/*
 * Checks when buttons and toggles accept a click and what their listeners are told. The first part
 * applies one blocking condition at a time to both controls and tries the direct calls as well as
 * PointerEvents::SendClick, which looks for a handler on the object. The later parts cover the
 * normal behaviour of each control, with fixtures whose listeners record every notification.
 * Almost everything happens synchronously without running a frame; only the toggle's knob needs
 * frames to move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// --- Conditions under which a click is ignored ----------------------------------------------------------

struct Target {
    // References to whatever control a test has built, so the same blocker can act on a button or
    // a toggle. The interactable flag is passed separately because the control is held here as a
    // plain Component.
    World& world;
    GameObject& parent;
    GameObject& object;
    Component& component;
    bool& interactable;
};

struct Blocker {
    const char* name;
    std::function<void(Target&)> apply;
    bool sendStillHandled;  ///< An enabled handler that ignores the click still counts as handling it.
};

// Each entry sets a single condition. Only the first leaves the handler enabled on an active
// object, so it is the only one where sending the click still reports it as handled.
const Blocker kBlockers[] = {
    {"NotInteractable", [](Target& t) { t.interactable = false; }, true},
    {"ComponentDisabled", [](Target& t) { t.component.enabled = false; }, false},
    {"ObjectInactive", [](Target& t) { t.object.SetActive(false); }, false},
    {"ParentInactive", [](Target& t) { t.parent.SetActive(false); }, false},
    {"ObjectDestroyed", [](Target& t) { t.world.Destroy(t.object); }, false},
    {"ParentDestroyed", [](Target& t) { t.world.Destroy(t.parent); }, false},
    {"ComponentDestroyed", [](Target& t) { t.world.Destroy(t.component); }, false},
};

class IgnoredClickTest : public TestSupport::WorldTest, public testing::WithParamInterface<Blocker> {
protected:
    // Must be declared before the object, whose initialiser takes this one's transform.
    GameObject& parent = world.CreateObject("panel");
    GameObject& object = world.CreateObject("control", &parent.transform());
};

TEST_P(IgnoredClickTest, ButtonDoesNotInvokeOnClick) {
    auto& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Target target{world, parent, object, button, button.interactable};
    GetParam().apply(target);

    // No frame runs after the blocker, so a destroyed control is still in memory here and can be
    // called. Running a frame first would leave the reference dangling.
    EXPECT_FALSE(button.Click());
    // Calling the handler directly skips the lookup done by SendClick, so the control has to
    // refuse the click by itself.
    button.OnPointerClick({});
    EXPECT_EQ(PointerEvents::SendClick(object, {}), GetParam().sendStillHandled);
    EXPECT_EQ(clicks, 0);
}

TEST_P(IgnoredClickTest, ToggleDoesNotFlip) {
    auto& toggle = object.AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Target target{world, parent, object, toggle, toggle.interactable};
    GetParam().apply(target);

    toggle.OnPointerClick({});
    EXPECT_EQ(PointerEvents::SendClick(object, {}), GetParam().sendStillHandled);
    // Toggles start on, so still being on means that neither click flipped it; the empty list also
    // rules out a double flip.
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(changes.empty());
}

// The entry's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Blockers, IgnoredClickTest, testing::ValuesIn(kBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Button ---------------------------------------------------------------------------------------------

class ButtonTest : public TestSupport::WorldTest {
protected:
    GameObject& object = world.CreateObject("play");
    Button& button = object.AddComponent<Button>();
    int clicks = 0;

    void SetUp() override {
        // Every ButtonTest starts with this one counting listener; listeners added in a test come
        // on top of it.
        button.onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(ButtonTest, EveryClickPathInvokesOnClickOnce) {
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
    button.OnPointerClick({{5, 5}, {}, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(PointerEvents::SendClick(object, {}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, ClicksResumeWhenTheBlockIsLifted) {
    // Two blocks at once: lifting one must not be enough, and the clicks refused meanwhile must
    // not be delivered later.
    button.interactable = false;
    object.SetActive(false);
    EXPECT_FALSE(button.Click());
    object.SetActive(true);
    EXPECT_FALSE(button.Click()) << "still not interactable";
    button.interactable = true;
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenerThatDisablesTheButtonStopsLaterClicks) {
    // Changes the flag in the middle of a click. That click still counts, and the next is refused,
    // so the counter stays at 1.
    button.onClick.AddListener([this] { button.interactable = false; });
    EXPECT_TRUE(button.Click());
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

// --- Toggle ---------------------------------------------------------------------------------------------

class ToggleTest : public TestSupport::WorldTest {
protected:
    GameObject& object = world.CreateObject("sound");
    Toggle& toggle = object.AddComponent<Toggle>();
    std::vector<bool> changes;

    void SetUp() override {
        // The state check inside the listener runs on every notification in all tests using this
        // fixture, so a toggle that notified before storing its state would fail them.
        toggle.onValueChanged.AddListener([this](bool on) {
            EXPECT_EQ(toggle.isOn(), on) << "listeners see the new state";
            changes.push_back(on);
        });
    }
};

TEST_F(ToggleTest, StartsOn) {
    EXPECT_TRUE(toggle.isOn());
}

struct SetCase {
    const char* name;
    // Must not be empty, because the test compares the final state with the last element.
    std::vector<bool> sets;
    std::vector<bool> notified;
};

class ToggleSetTest : public ToggleTest, public testing::WithParamInterface<SetCase> {};

TEST_P(ToggleSetTest, NotifiesOnlyChanges) {
    for (bool on : GetParam().sets) {
        toggle.SetIsOn(on);
    }
    EXPECT_EQ(changes, GetParam().notified);
    EXPECT_EQ(toggle.isOn(), GetParam().sets.back());
}

// In "Mixed" the toggle starts on, so the first true is no change. Then false notifies, the
// repeated false does not, true notifies, its repeat does not, and the last false does: false,
// true, false.
INSTANTIATE_TEST_SUITE_P(
    Sets, ToggleSetTest,
    testing::Values(SetCase{"SameAsDefault", {true}, {}}, SetCase{"Off", {false}, {false}},
                    SetCase{"OffTwice", {false, false}, {false}},
                    SetCase{"OffOn", {false, true}, {false, true}},
                    SetCase{"Mixed", {true, false, false, true, true, false}, {false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToggleTest, SetWithoutNotifyIsSilentAndMovesTheBaseline) {
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(changes.empty());
    toggle.SetIsOn(false);
    EXPECT_TRUE(changes.empty()) << "no change from the silently set state";
    toggle.SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, ClicksFlipAndNotify) {
    toggle.OnPointerClick({});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(PointerEvents::SendClick(object, {}));
    EXPECT_TRUE(toggle.isOn());
    toggle.OnPointerClick({});
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

TEST_F(ToggleTest, ListenerSettingItBackIsNotified) {
    // A listener that refuses the change: the refusal is itself a change.
    toggle.onValueChanged.AddListener([this](bool on) {
        // Reacts only to off, so the nested notification for on ends the recursion. The fixture's
        // listener was added first and has recorded false by then, which gives the order false,
        // true.
        if (!on) {
            toggle.SetIsOn(true);
        }
    });
    toggle.SetIsOn(false);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// The knob slides to the new end over knobSlideTime of game time, turning back mid-way when flipped
// again; a state set without notice (read from the settings) shows at once.
TEST_F(ToggleTest, TheKnobSlidesOnGameTime) {
    toggle.knobSlideTime = 0.15f;
    toggle.SetIsOn(false);
    EXPECT_EQ(toggle.knobPosition(), 1) << "not moved before a frame";
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        // Each frame is a third of the 0.15 s slide, so the knob goes from 1 to 2/3, 1/3 and 0.
        Frames(1, 0.05);
        seen.push_back(toggle.knobPosition());
    }
    EXPECT_NEAR(seen[0], 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(seen[1], 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(seen[2], 0, 1e-4f);
    // Compared exactly, unlike the positions on the way: the knob must rest on the end value and
    // not drift past it.
    EXPECT_EQ(seen[3], 0) << "stops at the end";
    EXPECT_EQ(seen[5], 0);
    // One frame towards on brings the knob to 1/3, and one frame back returns it to 0. Starting
    // the return from the far end would leave it at 2/3.
    toggle.SetIsOn(true);
    Frames(1, 0.05);
    toggle.SetIsOn(false);
    Frames(1, 0.05);
    EXPECT_NEAR(toggle.knobPosition(), 0, 1e-4f) << "back from a third of the way";
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggle.knobPosition(), 1);
}

}  // namespace
}  // namespace Engine
