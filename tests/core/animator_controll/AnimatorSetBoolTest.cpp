/*
 * Connects an AnimatorSetBool on one object to an Animator on another and checks what reaches the
 * animator. Values go in through an event or a direct call, and a listener on the animator records
 * each change in order, so the tests can see both the final state and how it was reached.
 */
#include "core/animator_controll/AnimatorSetBool.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::AnimatorControll::AnimatorSetBool;

class AnimatorSetBoolTest : public TestSupport::WorldTest {
protected:
    AnimatorSetBoolTest() {
        setter.animator = &animator;
        setter.boolName = "open";
        // The listener captures this, so it must not be called once the fixture is gone.
        animator.onParameterChanged.AddListener(
            [this](const std::string& name, bool value) { changes.emplace_back(name, value); });
    }

    // Member initialisers run before the constructor body, so both components exist when it links
    // them.
    Engine::Animator& animator = world.CreateObject("Panel").AddComponent<Engine::Animator>();
    AnimatorSetBool& setter = world.CreateObject("Button").AddComponent<AnimatorSetBool>();
    std::vector<std::pair<std::string, bool>> changes;
};

TEST_F(AnimatorSetBoolTest, AHookSetsTheNamedParameterToItsValue) {
    Engine::Event<bool> toggled;
    toggled.AddListener(&setter, &AnimatorSetBool::SetBool);
    toggled.Invoke(true);
    EXPECT_TRUE(animator.GetBool("open"));
    toggled.Invoke(false);
    EXPECT_FALSE(animator.GetBool("open"));
    using Change = std::pair<std::string, bool>;
    EXPECT_EQ(changes, (std::vector<Change>{{"open", true}, {"open", false}}));
}

TEST_F(AnimatorSetBoolTest, OtherParametersAreLeftAlone) {
    animator.SetBool("closed", true);
    // Drops the change made by the setup line above, so the count below covers the setter's call
    // alone.
    changes.clear();
    setter.SetBool(true);
    EXPECT_TRUE(animator.GetBool("closed"));
    EXPECT_TRUE(animator.GetBool("open"));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(AnimatorSetBoolTest, AMissingAnimatorFailsWithoutTouchingAnother) {
    world.Destroy(animator.gameObject());
    // Destruction takes effect at the end of the frame; without this frame the setter would still
    // find its animator.
    Frames(1);
    EXPECT_THROW(setter.SetBool(true), Engine::MissingReferenceError);
}

}  // namespace
