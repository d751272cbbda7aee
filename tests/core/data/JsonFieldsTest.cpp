// The catalogue files are written as text straight from the records: the bytes must be those the JSON
// library writes for the same values, and every value must read back as it was written.
#include "core/data/JsonFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using Core::Data::Json;
using Core::Data::JsonFields;

std::string FloatText(float value) {
    std::string out;
    JsonFields::FloatText(out, value);
    return out;
}

// The float a file holding `text` as a member reads back as.
float ReadBack(const std::string& text) {
    // Starts at a value other than 0, so a Read that left it untouched would not pass for a zero
    // that was read.
    float value = -1;
    JsonFields::Read(Json::parse(R"({"v":)" + text + "}"), "v", value);
    return value;
}

TEST(JsonFieldsTest, FloatTextIsTheLibrarysTextAndReadsBackExactly) {
    const float limit = std::numeric_limits<float>::max();
    // Picks the edges: both zeros, whole numbers, sizes around which the notation may change to an
    // exponent, 16777216 (2 to the 24th, above which floats skip whole numbers), and the largest,
    // smallest normal and smallest denormal values.
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           100.0f,
                           0.1f,
                           95.58954f,
                           12.25f,
                           1e15f,
                           1e16f,
                           1.5e16f,
                           123456789.0f,
                           16777216.0f,
                           1e-4f,
                           1.5e-4f,
                           1e-5f,
                           0.00012345f,
                           1e7f,
                           1e-10f,
                           3.4e38f,
                           limit,
                           -limit,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::epsilon()};
    for (const float value : table) {
        const std::string text = FloatText(value);
        EXPECT_EQ(text, JsonFields::FloatValue(value).dump()) << value;
        // Compares bits because -0.0f == 0.0f is true, so a lost sign would slip through a
        // comparison of values.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadBack(text)), std::bit_cast<std::uint32_t>(value)) << text;
    }
    // The fixed seed gives the same values on every run. Random bit patterns, unlike random
    // numbers from a range, reach tiny and huge exponents alike.
    std::mt19937 random(13);
    for (int i = 0; i < 200'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // About 1 pattern in 256 has all exponent bits set and is an infinity or NaN; those are
        // tested separately below.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FloatText(value);
        ASSERT_EQ(text, JsonFields::FloatValue(value).dump()) << value;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ReadBack(text)), std::bit_cast<std::uint32_t>(value)) << text;
    }
    // JSON has no way to write these, so both writers put 0 and the file stays readable. They are
    // the one case that does not read back as it was.
    for (const float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(FloatText(value), "0");
        EXPECT_EQ(JsonFields::FloatValue(value).dump(), "0");
    }
}

TEST(JsonFieldsTest, NumbersJustAboveTheLargestFloatReadAsItNumbersBeyondAreRefused) {
    // The largest float is about 3.40282347e38, and rounding to nearest still reaches it from
    // anything below about 3.40282357e38. So 3.40282356e38 reads as the largest float, while
    // 3.4028236e38 lies past that point and is refused.
    EXPECT_EQ(ReadBack("3.40282356e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(ReadBack("-3.40282356e38"), -std::numeric_limits<float>::max());
    for (const char* text : {"3.4028236e38", "1e39", "-3.5e38"}) {
        EXPECT_THROW(ReadBack(text), Core::Data::JsonFormatError) << text;
    }
}

TEST(JsonFieldsTest, StringTextIsTheLibrarysText) {
    // Covers quotes, backslashes, control characters and UTF-8 sequences of two, three and four
    // bytes. The string with a nul inside needs its length of 10 given, or it would end after
    // "nul".
    const std::string table[] = {"",
                                 "Round Brilliant",
                                 "say \"cut\"",
                                 "back\\slash",
                                 "tab\there",
                                 "line\nbreak\r",
                                 std::string("nul\0inside", 10),
                                 "\x01\x1f\x7f",
                                 "/slash/",
                                 "\xc3\xa9meraude",
                                 "\xe6\x97\xa5\xf0\x9f\x92\x8e"};
    for (const std::string& value : table) {
        // Begins with a bracket to show that StringText appends to the text and keeps what is
        // already there.
        std::string out = "[";
        JsonFields::StringText(out, value);
        std::string expected = "[";
        expected += Json(value).dump();
        EXPECT_EQ(out, expected) << value;
    }
    std::string out;
    // The byte 0xff occurs nowhere in valid UTF-8, so the text must be refused with the library's
    // own exception type.
    EXPECT_THROW(JsonFields::StringText(out, "bad \xff byte"), Json::exception)
        << "text that is not UTF-8 cannot be written";
}

}  // namespace
