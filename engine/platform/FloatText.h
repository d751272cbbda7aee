#pragma once

#include <string>

namespace Engine {

// Floating-point numbers as text, the same with every standard library (not every one has std::to_chars
// for floating point).
class FloatText {
public:
    // The shortest text that reads back as the same number, written as std::to_chars(first, last, value)
    // writes it: fixed or scientific ("1e+20", "1.5e-07"), whichever is shorter, fixed on a tie;
    // a whole number in fixed form with its exact digits; "inf", "-inf", "nan", "-0" as they are.
    static std::string Shortest(double value);
    static std::string Shortest(float value);
    // Every significant decimal digit of the value's exact binary value, "d.ddd...e±xx" with `digits`
    // digits after the point (rounded to nearest).
    static std::string Scientific(double value, int digits);
};

}  // namespace Engine
