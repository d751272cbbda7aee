/*
 * Defines a four-float colour value with its constants, arithmetic, comparison and interpolation.
 * The operators treat alpha like the other components and never clamp, so sums and scaled colours
 * may leave [0, 1]. Approximate equality and both lerps are built on those operators, which is why
 * their bodies come after them.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace Engine {

// Linear RGBA, nominally in [0, 1] but not clamped.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default Color equals Black, not Clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    // Only declared here: Color is incomplete inside its own body, so constexpr values of its type
    // must be defined after it.
    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Gray;
    static const Color Clear;

    // Component-wise comparison without tolerance; operator== is approximate.
    constexpr bool ExactlyEquals(const Color& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }

    // "RGBA(r.rrr, g.ggg, b.bbb, a.aaa)"
    std::string ToString() const;

    // t is clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t);
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t);
};

// inline allows these definitions to sit in a header that several source files include.
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales all four components, alpha included.
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// Approximate: true when the squared difference over all four components is below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    // A difference in one component passes up to about 1e-5, whose square is 1e-10. Such equality
    // is not transitive, and a NaN component makes the result false, so != is then true.
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

// A t outside [0, 1] extrapolates: a component going from 0.2 to 0.6 reaches 1.0 at t = 2.
constexpr Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return from + (to - from) * t;
}
constexpr Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace Engine
