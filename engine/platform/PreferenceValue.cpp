#include "engine/platform/PreferenceValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Engine {

#if defined(__EMSCRIPTEN__)
namespace {
// What std::to_chars writes for a double, for emscripten's C++ library, which has no floating-point
// to_chars: the fewest digits that read back as the value, in fixed or scientific notation, whichever
// is shorter (fixed on a tie).
std::string ShortestText(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // The fewest digits that read back as the value. printf gives the nearest decimal of each length;
    // at a power of two the one next to it may read back where the nearest does not.
    const bool negative = std::signbit(value);
    const double magnitudeValue = std::fabs(value);
    std::string digits;
    int exponent = 0;
    for (int precision = 0; precision <= 17 && digits.empty(); ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision, magnitudeValue);
        const char* e = std::strchr(text, 'e');
        std::string nearest;
        for (const char* c = text; c < e; ++c) {
            if (*c != '.') {
                nearest += *c;
            }
        }
        const int nearestExponent = std::atoi(e + 1);
        const auto readsBack = [&](const std::string& candidate, int candidateExponent) {
            const std::string number =
                candidate + "e" +
                std::to_string(candidateExponent - (static_cast<int>(candidate.size()) - 1));
            return std::strtod(number.c_str(), nullptr) == magnitudeValue;
        };
        if (readsBack(nearest, nearestExponent)) {
            digits = nearest;
            exponent = nearestExponent;
            break;
        }
        // The neighbours of the nearest, same length (a carry into a new digit lengthens it: skip).
        const unsigned long long mantissa = std::stoull(nearest);
        for (const unsigned long long neighbour : {mantissa + 1, mantissa - 1}) {
            const std::string candidate = std::to_string(neighbour);
            if (neighbour != 0 && candidate.size() == nearest.size() &&
                readsBack(candidate, nearestExponent)) {
                digits = candidate;
                exponent = nearestExponent;
                break;
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const std::string sign = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string shortScientific = sign + digits[0];
    if (count > 1) {
        shortScientific += "." + digits.substr(1);
    }
    shortScientific += std::string("e") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
                       std::to_string(magnitude);
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: to_chars writes its exact digits, as many as the shortest digits and zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", negative ? -value : value);
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    fixed = sign + fixed;
    return fixed.size() <= shortScientific.size() ? fixed : shortScientific;
}
}  // namespace
#endif

std::optional<int> PreferenceValue::IntFrom(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> PreferenceValue::IntFrom(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

std::optional<int> PreferenceValue::IntFrom(std::string_view text) {
    const std::optional<double> number = Number(text);
    return number ? IntFrom(*number) : std::nullopt;
}

std::optional<float> PreferenceValue::FloatFrom(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<float> PreferenceValue::FloatFrom(std::string_view text) {
    const std::optional<double> number = Number(text);
    return number ? FloatFrom(*number) : std::nullopt;
}

std::string PreferenceValue::TextFrom(std::int64_t value) {
    return std::to_string(value);
}

std::string PreferenceValue::TextFrom(double value) {
#if defined(__EMSCRIPTEN__)
    return ShortestText(value);
#else
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

std::optional<double> PreferenceValue::Number(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod needs a terminated string; it also reads "inf" and "nan".
    const std::string terminated(text);
    char* end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    if (end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Engine
