/*
 * Checks the arithmetic of Color on literal values: default alpha, interpolation, products,
 * comparison and text form. ExactlyEquals is used where the result must match to the bit, and the
 * tolerant == where rounding may creep in.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(ColorTest, AlphaDefaultsToOpaque) {
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_TRUE(Color().ExactlyEquals({0, 0, 0, 1}));
    EXPECT_EQ(Color::Clear.a, 0.0f);
}

TEST(ColorTest, LerpClampsT) {
    EXPECT_TRUE(Color::Lerp(Color::Black, Color::White, -1.0f).ExactlyEquals(Color::Black));
    EXPECT_TRUE(Color::Lerp(Color::Black, Color::White, 2.0f).ExactlyEquals(Color::White));
    EXPECT_TRUE(Color::Lerp(Color::Black, Color::White, 0.5f) == Color::Gray);
    EXPECT_TRUE(Color::Lerp(Color::Clear, Color::Red, 0.5f) == Color(0.5f, 0, 0, 0.5f));
    EXPECT_TRUE(Color::LerpUnclamped(Color::Black, Color::Gray, 2.0f) == Color::White);
}

TEST(ColorTest, MultiplicationScalesAlphaToo) {
    EXPECT_TRUE((Color(0.2f, 0.4f, 0.6f, 1.0f) * 0.5f) == Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_TRUE((0.5f * Color::White).ExactlyEquals(Color::White * 0.5f));
    EXPECT_TRUE((Color(0.5f, 1, 0.25f, 1) * Color(0.5f, 0.5f, 4, 0.5f)) == Color(0.25f, 0.5f, 1, 0.5f));
}

// The tolerance applies to the distance over the four channels together, not to each one. A single
// channel off by 0.9e-5 passes and 1.1e-5 fails, but 0.6e-5 in all four gives sqrt(4 * 0.36e-10) =
// 1.2e-5 and fails too.
TEST(ColorTest, EqualityIsApproximateOverAllFourChannels) {
    const Color base{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(base == Color(0.5f, 0.5f, 0.5f, 0.5f + 0.9e-5f));
    EXPECT_FALSE(base.ExactlyEquals(Color(0.5f, 0.5f, 0.5f, 0.5f + 0.9e-5f)));
    EXPECT_TRUE(base != Color(0.5f, 0.5f, 0.5f, 0.5f + 1.1e-5f));
    EXPECT_TRUE(base != Color(0.5f + 0.6e-5f, 0.5f + 0.6e-5f, 0.5f + 0.6e-5f, 0.5f + 0.6e-5f));
}

TEST(ColorTest, ToStringShowsAllChannels) {
    EXPECT_EQ(Color::Red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

}  // namespace
}  // namespace Engine
