#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Conversions of a stored preference value to the type it is read as, whatever type it was stored as:
// a number that fits converts (a float to the nearest int, halves to even), a text holding a number
// reads as that number, and a number reads as its decimal text. nullopt: it does not convert.
class PreferenceValue {
public:
    static std::optional<int> IntFrom(std::int64_t value);
    static std::optional<int> IntFrom(double value);
    static std::optional<int> IntFrom(std::string_view text);

    // Non-finite values pass through; a finite value beyond the float range does not convert.
    static std::optional<float> FloatFrom(double value);
    static std::optional<float> FloatFrom(std::string_view text);

    static std::string TextFrom(std::int64_t value);
    static std::string TextFrom(double value);

private:
    // The whole text as a number, spaces around it allowed.
    static std::optional<double> Number(std::string_view text);
};

}  // namespace Engine
