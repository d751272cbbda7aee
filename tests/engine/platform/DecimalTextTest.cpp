/*
 * Holds DecimalText::Of to the output of std::to_chars, for doubles and floats. Hand-picked values
 * come first, then 5000 rounds of seeded random ones, and the expected text is computed at run
 * time, except for the negative NaN, which is spelled out.
 */
#include "engine/platform/DecimalText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace Engine {
namespace {

// Without a format argument, to_chars gives the shortest text that reads back to the same value.
// It writes no terminating null, so the string's end is taken from result.ptr.
template <typename T>
std::string ToChars(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Copies the bytes rather than converting the number, so Bits must be as large as T.
template <typename T, typename Bits>
T FromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(DecimalTextTest, SpecialValuesAreWrittenAsToCharsWritesThem) {
    // Several values sit around the switch between notations: 100 stays "100" because "1e+02" is
    // longer, while 1e5 becomes "1e+05", which is shorter than "100000".
    const double values[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             0.1,
                             2.5,
                             915,
                             100,
                             1e5,
                             1e10,
                             1e21,
                             1e22,
                             1e-5,
                             0.0001,
                             std::ldexp(1.0, -24),  // a power of two: the nearest 16 digits do not read back
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             12345678901234567890.0};
    for (double value : values) {
        EXPECT_EQ(DecimalText::Of(value), ToChars(value)) << value;
    }
    EXPECT_EQ(DecimalText::Of(-std::numeric_limits<double>::quiet_NaN()), "-nan");
    // Floats need their own shortest form: 0.1f is "0.1", but widened to double it would need many
    // more digits.
    EXPECT_EQ(DecimalText::Of(0.1f), ToChars(0.1f));
    EXPECT_EQ(DecimalText::Of(std::numeric_limits<float>::denorm_min()),
              ToChars(std::numeric_limits<float>::denorm_min()));
}

// Random bit patterns (every exponent), whole numbers and short decimals, against the native to_chars.
TEST(DecimalTextTest, RandomValuesMatchToChars) {
    std::mt19937_64 random(12);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = random();
        const double asDouble = FromBits<double>(bits);
        const float asFloat = FromBits<float>(static_cast<std::uint32_t>(bits));
        // Gives 0 to 99.999 with at most three decimals; a remainder of 12345 becomes 12.345.
        const double shortDecimal = static_cast<double>(bits % 100000) / 1000.0;
        // The shift leaves 44 bits, so the number is not negative and a double holds it exactly.
        const double whole = static_cast<double>(static_cast<std::int64_t>(bits >> 20));
        for (double value : {asDouble, shortDecimal, whole, static_cast<double>(asFloat)}) {
            if (!std::isnan(value)) {
                ASSERT_EQ(DecimalText::Of(value), ToChars(value)) << "bits " << bits;
            }
        }
        if (!std::isnan(asFloat)) {
            ASSERT_EQ(DecimalText::Of(asFloat), ToChars(asFloat))
                << "bits " << static_cast<std::uint32_t>(bits);
        }
    }
}

}  // namespace
}  // namespace Engine
