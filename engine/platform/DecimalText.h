#pragma once

#include <string>

namespace Engine {

// The text std::to_chars(first, last, value) writes, for C++ libraries without floating-point to_chars
// (emscripten's): the fewest significant digits that read back as the same value, in fixed or
// scientific notation, whichever is shorter (fixed on a tie); "inf", "-inf", "nan", "-0".
class DecimalText {
public:
    static std::string Of(double value);
    static std::string Of(float value);

private:
    // The shortest digits (no leading or trailing zeros) and the decimal exponent of the first one.
    struct Digits {
        std::string digits;
        int exponent = 0;
    };
    template <typename T>
    static std::string Format(T value);
    template <typename T>
    static Digits Shortest(T magnitude);
};

}  // namespace Engine
