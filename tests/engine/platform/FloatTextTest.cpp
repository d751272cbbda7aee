/*
 * Compares FloatText::Shortest with std::to_chars over edge values and seeded random bit patterns,
 * for both double and float. Zeros, infinities and NaN are checked against written-out text, as is
 * FloatText::Scientific, which takes the number of digits after the point.
 */
#include "engine/platform/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Calls to_chars without a precision, which yields the shortest text that reads back to the same
// value, and cuts the buffer at result.ptr because no null is written.
template <class T>
std::string LibraryText(T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The text is the library's shortest form wherever the library has one; this build's library has.
TEST(FloatTextTest, ShortestIsTheLibrarysTextForEdgeValues) {
    // Includes the smallest subnormal, 5e-324, and both ends of the normal range. 9007199254740993
    // is 2^53 + 1, which no double can hold, so the value tested is really 9007199254740992.
    const double doubles[] = {0.1,
                              1.0,
                              1.5,
                              100.0,
                              1e20,
                              1e21,
                              1e-7,
                              0.0001,
                              123456789.0,
                              1e22,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              -2.5,
                              9007199254740993.0,
                              0.3,
                              2.0 / 3.0,
                              1e16,
                              12345678901234567890.0};
    for (double d : doubles) {
        EXPECT_EQ(Engine::FloatText::Shortest(d), LibraryText(d)) << d;
    }
    // Likewise 16777217 is 2^24 + 1 and becomes 16777216 as a float.
    const float floats[] = {0.1f,        1.0f,   3.4028235e38f,      1e-45f, 1.17549435e-38f, 16777216.0f,
                            16777217.0f, -0.75f, 93.70343780517578f, 1e10f,  123456.789f,     0.3f};
    for (float f : floats) {
        EXPECT_EQ(Engine::FloatText::Shortest(f), LibraryText(f)) << f;
    }
    EXPECT_EQ(Engine::FloatText::Shortest(0.0), "0");
    // The sign of a negative zero is kept.
    EXPECT_EQ(Engine::FloatText::Shortest(-0.0f), "-0");
    EXPECT_EQ(Engine::FloatText::Shortest(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Engine::FloatText::Shortest(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(Engine::FloatText::Shortest(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(FloatTextTest, ShortestIsTheLibrarysTextForRandomBits) {
    std::mt19937_64 bits(12345);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t b = bits();
        double d = 0;
        std::memcpy(&d, &b, sizeof d);
        // Takes bits 17 to 48 of the draw, so the float's sign and exponent come from other bits
        // than the double's.
        const std::uint32_t b32 = static_cast<std::uint32_t>(b >> 17);
        float f = 0;
        std::memcpy(&f, &b32, sizeof f);
        // Random patterns also produce infinities and NaNs, which are skipped here; the edge value
        // test spells out their text.
        if (std::isfinite(d)) {
            ASSERT_EQ(Engine::FloatText::Shortest(d), LibraryText(d));
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(Engine::FloatText::Shortest(f), LibraryText(f));
        }
    }
}

TEST(FloatTextTest, ScientificHasEveryDigitAsked) {
    // The double nearest to 0.1 is slightly larger than 0.1, and 20 decimals are enough to show
    // it. Padding the shortest form with zeros would fail here.
    EXPECT_EQ(Engine::FloatText::Scientific(0.1, 20), "1.00000000000000005551e-01");
    // With no decimals the point goes too, and 1.5, exactly halfway, becomes 2.
    EXPECT_EQ(Engine::FloatText::Scientific(1.5, 0), "2e+00");
    // The exponent has at least two digits and grows to three when needed.
    EXPECT_EQ(Engine::FloatText::Scientific(1e300, 2), "1.00e+300");
}

}  // namespace
