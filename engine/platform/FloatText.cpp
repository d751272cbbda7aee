/*
 * Turns floating-point numbers into text through the C library's printf and strto functions.
 * Shortest deals with NaN, infinity and zero first, then searches for the fewest digits that
 * survive a round trip. From those digits it builds a fixed and a scientific form and returns the
 * shorter one. Scientific is also the tool the digit search is built on.
 */
#include "engine/platform/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {
template <class T>
T ReadBack(const char* text) {
    // A float is parsed directly as a float, since going through double could round twice and
    // accept or reject the wrong digits.
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The fewest significant digits that read back as `value`: the digits and the decimal exponent of the
// first one.
template <class T>
void ShortestDigits(T value, int maxDigits, std::string& digits, int& exponent) {
    std::string text;
    // One digit goes before the point, hence count - 1. The callers pass 17 for double and 9 for
    // float, enough for any finite value to round-trip, so the last attempt succeeds at the
    // latest.
    for (int count = 1; count <= maxDigits; ++count) {
        text = FloatText::Scientific(static_cast<double>(value), count - 1);
        if (ReadBack<T>(text.c_str()) == value) {
            break;
        }
    }
    const std::size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    digits.clear();
    // Keeping digits alone drops the decimal point, whichever character the C locale uses for it.
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

template <class T>
std::string ShortestText(T value, int maxDigits) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return sign + "0";
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), maxDigits, digits, exponent);
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.';
        scientific.append(digits, 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;

    std::string fixed;
    // 0.00015 has digits "15" and exponent -4, so three zeros follow the point. 1234.5 has digits
    // "12345" and exponent 3, so four digits precede it.
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        // A whole number: std::to_chars writes its exact digits, not the shortest ones padded with zeros
        // (the same length).
        std::vector<char> exact(static_cast<std::size_t>(exponent) + 8);
        const int length =
            std::snprintf(exact.data(), exact.size(), "%.0f", static_cast<double>(std::fabs(value)));
        fixed.assign(exact.data(), static_cast<std::size_t>(length));
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    // 0.00015 and 1.5e-04 tie at seven characters and stay fixed, while 100000 loses to 1e+05.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}
}  // namespace

std::string FloatText::Shortest(double value) {
    return ShortestText(value, 17);
}

std::string FloatText::Shortest(float value) {
    return ShortestText(value, 9);
}

std::string FloatText::Scientific(double value, int digits) {
    // The extra 32 bytes leave room for sign, leading digit, point, exponent and terminating NUL.
    std::vector<char> buffer(static_cast<std::size_t>(digits) + 32);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", digits, value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace Engine
