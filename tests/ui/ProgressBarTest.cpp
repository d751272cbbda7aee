/*
 * Plays a progress bar frame by frame and checks its label, its fill image and its end event. The
 * fixture puts the three components on one object; a test sets range and duration through Animate,
 * calls Begin, and lets Frames advance the world's clock. The end listener notes the frame number,
 * so a test can tell in which frame the animation ended and that it ended once. Steps of a quarter
 * second add up exactly in binary, which is what lets some tests name the exact end frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/WorldTest.h"
#include "ui/ProgressBar.h"

namespace {

class ProgressBarTest : public TestSupport::WorldTest {
protected:
    ProgressBarTest() {
        Engine::GameObject& object = world.CreateObject("PrizeBar");
        label = &object.AddComponent<Engine::Text>();
        fill = &object.AddComponent<Engine::Image>();
        bar = &object.AddComponent<UI::ProgressBar>();
        bar->percentageText = label;
        bar->percentageAnimate = fill;
        bar->onEndAnimation.AddListener([this] { endFrames.push_back(Engine::Time::frameCount()); });
    }

    // Only fills in the three fields; the value does not move until the test calls Begin.
    void Animate(float from, float to, float seconds) {
        bar->startValue = from;
        bar->endValue = to;
        bar->animationTime = seconds;
    }

    Engine::Text* label;
    Engine::Image* fill;
    UI::ProgressBar* bar;
    std::vector<std::int64_t> endFrames;  ///< Frame number of every onEndAnimation.
};

TEST_F(ProgressBarTest, ShowsTheStartValueUntilBegun) {
    Animate(10, 20, 2);
    Frames(200);
    EXPECT_EQ(label->text, "10%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.1f);
    // Before Begin the current value is 0, although the label and the fill already show the start
    // value of 10.
    EXPECT_EQ(bar->GetCurrentValue(), 0.0f);
    EXPECT_TRUE(endFrames.empty());
}

TEST_F(ProgressBarTest, HalfTheAnimationTimeShowsTheMiddleValue) {
    Animate(10, 20, 2);
    bar->Begin();
    Frames(60);
    EXPECT_EQ(label->text, "15%");
    EXPECT_NEAR(fill->fillAmount(), 0.15f, 1e-4f);
    EXPECT_NEAR(bar->GetCurrentValue(), 15.0f, 1e-3f);
    EXPECT_TRUE(endFrames.empty());
}

TEST_F(ProgressBarTest, EndsOnceInTheFrameTheAnimationTimeIsUp) {
    Animate(10, 20, 2);
    bar->Begin();
    Frames(6, 0.25);
    EXPECT_EQ(label->text, "18%");  // 17.5, to even
    Frames(1, 0.25);
    EXPECT_TRUE(endFrames.empty());
    Frames(1, 0.25);
    // Eight steps of 0.25 are exactly 2 seconds, so the end must fall in frame 8; after frame 7,
    // at 1.75 seconds, nothing had fired.
    EXPECT_THAT(endFrames, ::testing::ElementsAre(8));
    EXPECT_EQ(label->text, "20%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.2f);
    EXPECT_EQ(bar->GetCurrentValue(), 20.0f);
    Frames(10, 0.25);
    EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(ProgressBarTest, EndsWithinAFrameOfTheAnimationTimeAtSixtyFramesASecond) {
    Animate(10, 20, 2);
    bar->Begin();
    Frames(119);
    EXPECT_TRUE(endFrames.empty());
    // Steps of 1/60 do not add up to exactly 2 seconds, so the end may fall in frame 120 or 121,
    // and both are accepted.
    Frames(2);
    ASSERT_EQ(endFrames.size(), 1u);
    EXPECT_EQ(label->text, "20%");
    Frames(30);
    EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(ProgressBarTest, EndsOnAnEndValueThatInterpolationWouldMiss) {
    // 3 + (1e-8 - 3) is 0 in float, never 1e-8.
    Animate(3, 1e-8f, 0.5f);
    bar->Begin();
    Frames(2, 0.25);
    EXPECT_THAT(endFrames, ::testing::ElementsAre(2));
    EXPECT_EQ(bar->GetCurrentValue(), 1e-8f);
    EXPECT_EQ(label->text, "0%");
}

TEST_F(ProgressBarTest, SecondBeginJumpsToTheNewEndAtTheNextFrame) {
    Animate(0, 50, 1);
    bar->Begin();
    Frames(4, 0.25);
    ASSERT_EQ(endFrames.size(), 1u);
    // The first run used up its full second and a second Begin does not restart the clock, so the
    // next frame is already past the end and the values between 50 and 80 are skipped.
    Animate(50, 80, 1);
    bar->Begin();
    Frames(1, 0.25);
    EXPECT_THAT(endFrames, ::testing::ElementsAre(4, 5));
    EXPECT_EQ(label->text, "80%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.8f);
}

// Zero animation time, with real frames and with frames of no time (0 / 0).
class ProgressBarZeroTimeTest : public ProgressBarTest, public ::testing::WithParamInterface<double> {};

TEST_P(ProgressBarZeroTimeTest, EndsAtTheFirstFrame) {
    Animate(30, 70, 0);
    bar->Begin();
    Frames(1, GetParam());
    EXPECT_THAT(endFrames, ::testing::ElementsAre(1));
    EXPECT_EQ(bar->GetCurrentValue(), 70.0f);
    EXPECT_EQ(label->text, "70%");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
    Frames(3, GetParam());
    EXPECT_EQ(endFrames.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ProgressBarZeroTimeTest, ::testing::Values(1.0 / 60.0, 0.0));

struct LabelCase {
    float value;
    const char* text;
    float fillAmount;
};

class ProgressBarLabelTest : public ProgressBarTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ProgressBarLabelTest, RoundsHalvesToEven) {
    const LabelCase& c = GetParam();
    // With no duration a single frame brings the bar to the end value, so the label shows exactly
    // the number under test.
    Animate(0, c.value, 0);
    bar->Begin();
    Frames(1);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.fillAmount);
}

// The label is not limited but the fill is held between 0 and 1: 250 reads "250%" with a full
// image, and -2.5 reads "-2%" with an empty one.
INSTANTIATE_TEST_SUITE_P(Values, ProgressBarLabelTest,
                         ::testing::Values(LabelCase{12.5f, "12%", 0.125f}, LabelCase{13.5f, "14%", 0.135f},
                                           LabelCase{-2.5f, "-2%", 0.0f}, LabelCase{-3.4f, "-3%", 0.0f},
                                           LabelCase{99.6f, "100%", 0.996f},
                                           LabelCase{250.0f, "250%", 1.0f}));

}  // namespace
