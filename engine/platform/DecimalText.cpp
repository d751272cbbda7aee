/*
 * Turns a floating-point number into its shortest decimal text. Format handles the sign, NaN,
 * infinity and zero itself, so Shortest gets only finite positive magnitudes. Shortest tries ever
 * longer digit strings until one parses back to the same value, and Format then lays those digits
 * out in both notations and returns one of them.
 */
#include "engine/platform/DecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

// Parses directly to T: a float read through double would be rounded twice and could come out as a
// different value.
template <typename T>
T ReadBack(const char* text);

template <>
double ReadBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}

template <>
float ReadBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}

}  // namespace

std::string DecimalText::Of(double value) {
    return Format(value);
}

std::string DecimalText::Of(float value) {
    return Format(value);
}

template <typename T>
DecimalText::Digits DecimalText::Shortest(T magnitude) {
    // printf gives the nearest decimal of each length; next to a power of two, where the values around
    // are spaced unevenly, a neighbour of the nearest may read back when the nearest does not.
    const auto readsBack = [&](const std::string& digits, int exponent) {
        // Digits are written as a whole number with the exponent shifted to match: "125" with
        // exponent 1 becomes "125e-1", which is 12.5.
        const std::string number =
            digits + "e" + std::to_string(exponent - (static_cast<int>(digits.size()) - 1));
        return ReadBack<T>(number.c_str()) == magnitude;
    };
    Digits result;
    // Precision counts the digits after the first, and 17 significant digits identify any double,
    // so a match is found by precision 16.
    for (int precision = 0; precision <= 17; ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(magnitude));
        const char* e = std::strchr(text, 'e');
        std::string nearest;
        for (const char* c = text; c < e; ++c) {
            if (*c != '.') {
                nearest += *c;
            }
        }
        const int exponent = std::atoi(e + 1);
        if (readsBack(nearest, exponent)) {
            result = {nearest, exponent};
            break;
        }
        // Neighbours of the same length only: a carry into a new digit is a longer text.
        const unsigned long long mantissa = std::stoull(nearest);
        bool found = false;
        for (const unsigned long long neighbour : {mantissa + 1, mantissa - 1}) {
            const std::string candidate = std::to_string(neighbour);
            if (neighbour != 0 && candidate.size() == nearest.size() && readsBack(candidate, exponent)) {
                result = {candidate, exponent};
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    // The exponent belongs to the first digit, so dropping zeros at the end does not change the
    // value.
    while (result.digits.size() > 1 && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    return result;
}

template <typename T>
std::string DecimalText::Format(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const Digits shortest = Shortest(std::fabs(value));
    const std::string& digits = shortest.digits;
    const int exponent = shortest.exponent;
    const int count = static_cast<int>(digits.size());
    const int magnitude = exponent < 0 ? -exponent : exponent;

    std::string scientific = sign + digits[0];
    if (count > 1) {
        scientific += "." + digits.substr(1);
    }
    // The exponent has a sign and at least two digits: 5 gives "e+05", 123 gives "e+123".
    scientific += std::string("e") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
                  std::to_string(magnitude);

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: to_chars writes its exact digits, as many as the shortest digits and zeros.
        char whole[400];
        // The largest double has 309 digits before the point, so the buffer holds any finite
        // value.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        // The point falls inside the digits: "125" with exponent 1 gives "12.5".
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // Digits "1" with exponent -3 get two zeros after the point: "0.001".
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    fixed = sign + fixed;
    // 100000 becomes "1e+05", five characters against six, while 0.001 ties with "1e-03" and stays
    // fixed.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace Engine
