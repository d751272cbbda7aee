/*
 * Fixes how a gradient turns its keys and a time into a colour. Keys given in any order are
 * clamped into 0 to 1 and sorted, and evaluation blends between the two neighbours of the time or
 * holds the end key outside them. Alpha follows the same rules on its own keys when there are
 * some, and otherwise comes from the colour keys. Edge cases such as NaN times, missing keys and
 * several keys at one time have defined results here.
 */
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Engine::Color;
using Engine::Gradient;

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << actual.ToString();
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << actual.ToString();
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << actual.ToString();
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << actual.ToString();
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(GradientTest, WithoutKeysItIsWhiteEverywhere) {
    const Gradient gradient;
    for (const float t : {0.0f, 0.5f, 1.0f, -3.0f, 7.0f, kNaN}) {
        ExpectColor(gradient.Evaluate(t), Color::White);
    }
}

TEST(GradientTest, OneKeyGivesItsColourEverywhere) {
    // An alpha other than 1 shows that a lone key passes on its alpha too.
    const Color teal(0.0f, 0.5f, 0.5f, 0.75f);
    const Gradient gradient({{teal, 0.3f}});
    for (const float t : {0.0f, 0.3f, 0.9f, 1.0f, -1.0f, 2.0f}) {
        ExpectColor(gradient.Evaluate(t), teal);
    }
}

struct Sample {
    float time;
    Color expected;
};

// Red at 0.2, green at 0.6, blue at 1: clamped ends, linear blends between neighbouring keys.
class GradientSampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(GradientSampleTest, BlendsLinearlyBetweenNeighbouringKeys) {
    // Given out of order: the keys are sorted by time.
    const Gradient gradient({{Color::Blue, 1.0f}, {Color::Red, 0.2f}, {Color::Green, 0.6f}});
    ExpectColor(gradient.Evaluate(GetParam().time), GetParam().expected);
}

// At 0.5 the blend is (0.5 - 0.2) / (0.6 - 0.2) = 0.75 of the way from red to green, which gives
// (0.25, 0.75, 0). A NaN time gives the first key's colour.
INSTANTIATE_TEST_SUITE_P(Times, GradientSampleTest,
                         ::testing::Values(Sample{0.0f, Color::Red}, Sample{0.2f, Color::Red},
                                           Sample{0.4f, Color(0.5f, 0.5f, 0)},
                                           Sample{0.5f, Color(0.25f, 0.75f, 0)}, Sample{0.6f, Color::Green},
                                           Sample{0.7f, Color(0, 0.75f, 0.25f)}, Sample{1.0f, Color::Blue},
                                           Sample{-5.0f, Color::Red}, Sample{5.0f, Color::Blue},
                                           Sample{kInf, Color::Blue}, Sample{-kInf, Color::Red},
                                           Sample{kNaN, Color::Red}));

TEST(GradientTest, KeysAtOneTimeMakeAStepToTheLastOfThem) {
    const Gradient gradient(
        {{Color::Black, 0.0f}, {Color::Red, 0.5f}, {Color::Blue, 0.5f}, {Color::White, 1.0f}});
    ExpectColor(gradient.Evaluate(0.25f), Color(0.5f, 0, 0));     // black towards red
    ExpectColor(gradient.Evaluate(0.5f), Color::Blue);            // the step itself
    ExpectColor(gradient.Evaluate(0.75f), Color(0.5f, 0.5f, 1));  // blue towards white
    // Step 50 lands on the shared time, where a blend over an interval of zero width would divide
    // by zero and yield NaN or infinity.
    for (int i = 0; i <= 100; ++i) {
        const Color c = gradient.Evaluate(static_cast<float>(i) / 100.0f);
        EXPECT_TRUE(Engine::Mathf::IsFinite(c.r) && Engine::Mathf::IsFinite(c.b)) << i;
    }
}

TEST(GradientTest, KeyTimesAreClampedIntoTheUnitRange) {
    // The times become 0, 1 and, for NaN, 0. Sorting has to be stable, or red and green could swap
    // and the colour at 0 would change.
    const Gradient gradient({{Color::Red, -2.0f}, {Color::Blue, 3.0f}, {Color::Green, kNaN}});
    ASSERT_EQ(gradient.colorKeys().size(), 3u);
    EXPECT_EQ(gradient.colorKeys()[0].time, 0.0f);
    EXPECT_EQ(gradient.colorKeys()[1].time, 0.0f);
    EXPECT_EQ(gradient.colorKeys()[2].time, 1.0f);
    // Red and green share time 0, in their given order: green applies from 0.
    ExpectColor(gradient.Evaluate(0.0f), Color::Green);
    ExpectColor(gradient.Evaluate(0.5f), Color(0, 0.5f, 0.5f));
}

TEST(GradientTest, AlphaComesFromTheColourKeysUnlessAlphaKeysAreGiven) {
    const std::vector<Gradient::ColorKey> keys{{Color(1, 0, 0, 0.2f), 0.0f}, {Color(0, 0, 1, 0.6f), 1.0f}};
    const Gradient own(keys);
    // Halfway between the keys' alphas of 0.2 and 0.6.
    EXPECT_NEAR(own.Evaluate(0.5f).a, 0.4f, 1e-6f);

    // An alpha key is written as alpha, then time: opaque at 0.5, clear at 1. At 0.75 that makes
    // 0.5, and the 0.2 and 0.6 in the colour keys no longer count.
    const Gradient keyed(keys, {{1.0f, 0.5f}, {0.0f, 1.0f}});
    ExpectColor(keyed.Evaluate(0.0f), Color(1, 0, 0, 1));  // before the first alpha key
    ExpectColor(keyed.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0.5f));
    ExpectColor(keyed.Evaluate(1.0f), Color(0, 0, 1, 0));

    // Alpha keys alone leave the colour white.
    const Gradient fade({}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    ExpectColor(fade.Evaluate(0.25f), Color(1, 1, 1, 0.25f));
}

TEST(GradientTest, SetKeysReplacesTheOldOnes) {
    // If this alpha key survived SetKeys, the blue expected below would come out fully clear.
    Gradient gradient({{Color::Red, 0.0f}, {Color::Green, 1.0f}}, {{0.5f, 0.0f}});
    gradient.SetKeys({{Color::Blue, 0.5f}});
    EXPECT_TRUE(gradient.alphaKeys().empty());
    ExpectColor(gradient.Evaluate(0.0f), Color::Blue);
}

}  // namespace
