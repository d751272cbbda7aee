/*
 * Checks two small UI components through their public setters: an image's fill amount, run through
 * a table of edge values, and an animator's named boolean parameters. The animator fixture
 * registers a listener before the test body starts and collects what it hears in a vector, so the
 * tests can compare exact sequences of notifications as well as the values read back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// --- Image ----------------------------------------------------------------------------------------------

struct FillCase {
    const char* name;
    float amount;
    float expected;
};

class ImageFillTest : public TestSupport::WorldTest, public testing::WithParamInterface<FillCase> {
protected:
    // The base class, and with it world, is constructed before this initialiser runs, so the
    // member order here is safe to build on.
    Image& image = world.CreateObject("bar").AddComponent<Image>();
};

TEST_P(ImageFillTest, IsClampedToTheUnitRange) {
    // Starts from 0.5, which is neither the default nor an expected result in the table, so an
    // ignored second call would show.
    image.SetFillAmount(0.5f);
    image.SetFillAmount(GetParam().amount);
    EXPECT_EQ(image.fillAmount(), GetParam().expected);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The comparison is exact: 1e-30 has to come through unchanged, while 1.0000001f, stored as the
// next float above 1, has to become 1. NaN compares false with any bound, so an ordinary clamp may
// let it through; both NaN cases expect 0.
INSTANTIATE_TEST_SUITE_P(Amounts, ImageFillTest,
                         testing::Values(FillCase{"Zero", 0, 0}, FillCase{"NegativeZero", -0.0f, 0},
                                         FillCase{"Quarter", 0.25f, 0.25f}, FillCase{"One", 1, 1},
                                         FillCase{"Tiny", 1e-30f, 1e-30f},
                                         FillCase{"JustBelowZero", -1e-7f, 0}, FillCase{"Negative", -3, 0},
                                         FillCase{"JustAboveOne", 1.0000001f, 1}, FillCase{"Large", 7, 1},
                                         FillCase{"Infinity", kInf, 1}, FillCase{"MinusInfinity", -kInf, 0},
                                         FillCase{"NaN", kNaN, 0}, FillCase{"NegativeNaN", -kNaN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// TEST_F works on this parameterised fixture only as long as the body does not call GetParam().
TEST_F(ImageFillTest, StartsFull) {
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

// --- Animator -------------------------------------------------------------------------------------------

class AnimatorTest : public TestSupport::WorldTest {
protected:
    void SetUp() override {
        animator.onParameterChanged.AddListener([this](const std::string& name, bool value) {
            EXPECT_EQ(animator.GetBool(name), value) << "listeners see the new value";
            changes.emplace_back(name, value);
        });
    }

    using Changes = std::vector<std::pair<std::string, bool>>;

    Animator& animator = world.CreateObject("gem").AddComponent<Animator>();
    Changes changes;
};

TEST_F(AnimatorTest, UnknownParametersReadFalse) {
    EXPECT_FALSE(animator.GetBool("Open"));
    EXPECT_FALSE(animator.GetBool(""));
}

TEST_F(AnimatorTest, NotifiesOnlyChanges) {
    animator.SetBool("Open", false);  // unknown reads false already
    animator.SetBool("Open", true);
    animator.SetBool("Open", true);
    animator.SetBool("Open", false);
    animator.SetBool("Open", false);
    // Of the five calls, only the second and the fourth change the value read back.
    EXPECT_EQ(changes, (Changes{{"Open", true}, {"Open", false}}));
    EXPECT_FALSE(animator.GetBool("Open"));
}

TEST_F(AnimatorTest, ParametersAreIndependent) {
    animator.SetBool("Open", true);
    animator.SetBool("Glow", true);
    animator.SetBool("Open", false);
    EXPECT_FALSE(animator.GetBool("Open"));
    EXPECT_TRUE(animator.GetBool("Glow"));
    EXPECT_FALSE(animator.GetBool("open")) << "names are case-sensitive";
    EXPECT_EQ(changes, (Changes{{"Open", true}, {"Glow", true}, {"Open", false}}));
}

TEST_F(AnimatorTest, NameOutlivesTheCallersBuffer) {
    {
        std::string name = "Spin";
        animator.SetBool(std::string_view(name), true);
        // The new text has the same length, so a stored view of the old buffer would now read
        // Xxxx.
        name = "Xxxx";
    }
    EXPECT_TRUE(animator.GetBool("Spin"));
    EXPECT_FALSE(animator.GetBool("Xxxx"));
    EXPECT_EQ(changes, (Changes{{"Spin", true}}));
}

TEST_F(AnimatorTest, ListenerMaySetOtherParameters) {
    animator.onParameterChanged.AddListener([this](const std::string& name, bool value) {
        if (name == "Open" && value) {
            for (int i = 0; i < 50; ++i) {
                animator.SetBool("Extra" + std::to_string(i), true);
            }
            EXPECT_EQ(name, "Open") << "the name stays valid while parameters are added";
        }
    });
    animator.SetBool("Open", true);
    // The fixture's listener was added first and records Open before this one sets more. The
    // nested names do not match Open, so the recursion ends one level down: 1 + 50 = 51 entries.
    ASSERT_EQ(changes.size(), 51u);
    EXPECT_EQ(changes.front(), (std::pair<std::string, bool>{"Open", true}));
    EXPECT_TRUE(animator.GetBool("Extra49"));
}

}  // namespace
}  // namespace Engine
