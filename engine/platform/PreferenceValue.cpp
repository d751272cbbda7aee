/*
 * Text is first parsed by Number to a double and then takes the same path as a stored double,
 * where the range is checked before the cast. An empty optional is passed back up unchanged, so
 * the caller chooses the default.
 */
#include "engine/platform/PreferenceValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/platform/DecimalText.h"

namespace Engine {

std::optional<int> PreferenceValue::IntFrom(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> PreferenceValue::IntFrom(double value) {
    // NaN would slip through the range check below, since its comparisons are false, and casting
    // it to int is undefined.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range check, so with a 32-bit int
    // 2147483647.4 still fits.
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
    // Infinity also exceeds the float maximum, so isfinite is tested to let it through; 1e39 gives
    // nullopt.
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
    // Emscripten's C++ library has no floating-point to_chars.
    return DecimalText::Of(value);
#else
    char buffer[64];
    // Writes the shortest text that reads back as the same double, without a terminator, hence the
    // end pointer. A stored 0.1f was widened to double, so it reads as 0.10000000149011612.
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
    // strtod stops at the first character it cannot use, so "12abc" ends early and is refused as a
    // whole.
    if (end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Engine
