/*
 * Checks the seeded random generator, from its raw 32-bit output up to the float and int ranges
 * built on it. Fixed expected values pin the sequence for a given seed, and the range tests draw
 * many values to check bounds, coverage and evenness. The seeds are constants, so even the
 * statistical checks see the same draws in each run.
 */
#include "engine/platform/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace Engine {
namespace {

using testing::ElementsAreArray;

std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.NextUInt());
    }
    return values;
}

TEST(RandomTest, MatchesThePcg32ReferenceOutput) {
    // The first outputs of the PCG32 reference demo, seeded with state 42 and stream 54.
    Random random;
    random.Seed(42u, 54u);
    EXPECT_THAT(Draw(random, 6), ElementsAreArray<uint32_t>({0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293,
                                                             0xbfa4784b, 0xcbed606e}));
}

TEST(RandomTest, SeedFortyTwoGivesThePinnedSequence) {
    // Saved games and replays depend on these; a change here changes every seeded game.
    Random random(42);
    EXPECT_THAT(Draw(random, 6), ElementsAreArray<uint32_t>({0xd11dd51f, 0xa9b04c45, 0xb5d97aa9, 0xa9eab6ce,
                                                             0xf63fd201, 0x9d8fefeb}));
}

TEST(RandomTest, SameSeedSameSequenceAndReseedingRestarts) {
    Random a(1234);
    Random b(1234);
    std::vector<uint32_t> first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    // Seeding again must drop the state left by 100 draws and not mix it with the new seed.
    a.Seed(1234);
    EXPECT_EQ(first, Draw(a, 100));
}

TEST(RandomTest, NearbySeedsGiveUnrelatedSequences) {
    std::set<std::vector<uint32_t>> sequences;
    // 1 << 32 differs from 0 only above the low 32 bits, so a seed cut to 32 bits would repeat a
    // sequence and leave fewer than six in the set.
    for (uint64_t seed : {0ull, 1ull, 2ull, 3ull, 1ull << 32, ~0ull}) {
        Random random(seed);
        sequences.insert(Draw(random, 4));
    }
    EXPECT_EQ(sequences.size(), 6u);
}

TEST(RandomTest, UnitFloatReachesBothEnds) {
    // The low 8 bits do not count: 0xff still gives 0, while 0x100, the first step, does not.
    // 0xffffffff gives exactly 1, and 0xfffffeff, whose top 24 bits are one less, stays below it.
    EXPECT_EQ(Random::UnitFloat(0), 0.0f);
    EXPECT_EQ(Random::UnitFloat(0xff), 0.0f);
    EXPECT_EQ(Random::UnitFloat(0xffffffff), 1.0f);
    EXPECT_LT(Random::UnitFloat(0xfffffeff), 1.0f);
    EXPECT_GT(Random::UnitFloat(0x100), 0.0f);
}

TEST(RandomTest, ValueStaysWithinZeroToOneAndSpreadsOverIt) {
    Random random(7);
    int lowHalf = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowHalf += value < 0.5f ? 1 : 0;
    }
    // For 20000 even draws the standard deviation of this share is about 0.0035, so 0.02 leaves
    // wide room and still catches a clear skew.
    EXPECT_NEAR(lowHalf / static_cast<double>(draws), 0.5, 0.02);
}

TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
    // Seeds whose first draw has its top 24 bits all clear or all set, found by search.
    const uint64_t seedOfZero = 3692204;
    const uint64_t seedOfOne = 1379584;
    EXPECT_EQ(Random(seedOfZero).Value(), 0.0f);
    EXPECT_EQ(Random(seedOfOne).Value(), 1.0f);
    EXPECT_EQ(Random(seedOfZero).Range(-0.1f, 0.2f), -0.1f);
    // -0.1f + (0.2f - -0.1f) rounds above 0.2f.
    EXPECT_EQ(Random(seedOfOne).Range(-0.1f, 0.2f), 0.2f);
    // Swapped ends are allowed: a draw of 1 lands on the second argument, here the lower one.
    EXPECT_EQ(Random(seedOfOne).Range(0.2f, -0.1f), -0.1f);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float min;
        float max;
    };
    // These include an empty span, swapped ends, and ends fourteen powers of ten apart.
    const Case cases[] = {{0.1f, 0.3f}, {-5.0f, 5.0f}, {2.0f, 2.0f}, {3.0f, -1.0f}, {1e-7f, 1e7f}};
    Random random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lo = std::min(c.min, c.max);
        float hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
        }
    }
}

TEST(RandomTest, IntRangeCoversExactlyMinUpToMaxExclusive) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {10, 17}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) {
            int value = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.maxExclusive);
            seen.insert(value);
        }
        // The widest span has 7 values, so 1000 draws are practically certain to hit each one.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
    }
}

TEST(RandomTest, IntRangeWithEmptySpanGivesMinWithoutDrawing) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        Random random(3);
        // A twin with the same seed shows whether Range consumed a draw: if it had, the next
        // outputs would differ.
        Random untouched(3);
        EXPECT_EQ(random.Range(c.min, c.maxExclusive), c.min);
        EXPECT_EQ(random.NextUInt(), untouched.NextUInt());
    }
}

TEST(RandomTest, IntRangeOverTheWholeIntRangeReachesBothSigns) {
    Random random(13);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, too large for an int, so the difference of the ends cannot be
        // worked out in plain int arithmetic.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(RandomTest, IntRangeIsUnbiasedForASpanThatDoesNotDivideTwoToThe32) {
    // Span 3 * 2^30. Raw bits modulo the span would put half of all results in the lowest third; the
    // multiply-high mapping without its rejection step would give every third offset twice the weight.
    Random random(17);
    const int64_t span = 3 * (int64_t{1} << 30);
    // -2147483648 + 3221225472 = 1073741824, which fits an int.
    const int maxExclusive = static_cast<int>(INT_MIN + span);
    const int draws = 30000;
    int lowThird = 0;
    int multipleOfThree = 0;
    for (int i = 0; i < draws; ++i) {
        // Widened before subtracting, as an offset can reach 3221225471 and would overflow an int.
        int64_t offset = static_cast<int64_t>(random.Range(INT_MIN, maxExclusive)) - INT_MIN;
        lowThird += offset < span / 3 ? 1 : 0;
        multipleOfThree += offset % 3 == 0 ? 1 : 0;
    }
    // Either bias described above would move its share from 1/3 to about 1/2, far outside the 0.02
    // allowed.
    EXPECT_NEAR(lowThird / static_cast<double>(draws), 1.0 / 3.0, 0.02);
    EXPECT_NEAR(multipleOfThree / static_cast<double>(draws), 1.0 / 3.0, 0.02);
}

}  // namespace
}  // namespace Engine
