/*
 * Provides a two-float value type with arithmetic that can run at compile time, plus a few
 * functions that are defined in the source file because they need roots or formatting. The struct
 * is declared first, then its constants, then the free operators, and last the members whose
 * bodies use those operators. That order matters: a constexpr function must be defined before a
 * constant expression can call it. Equality is approximate, so code that needs an exact match
 * calls ExactlyEquals.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Only declared here, because the struct is still incomplete at this point and cannot hold a
    // constexpr object of its own type. The values follow below the struct as inline constexpr, so
    // including the header in many sources still gives one object each.
    static const Vector2 Zero;
    static const Vector2 One;
    static const Vector2 Up;
    static const Vector2 Down;
    static const Vector2 Left;
    static const Vector2 Right;

    // Component by index, 0 = x, 1 = y.
    constexpr float& operator[](int index) {
        // The index must be 0 or 1. The check vanishes when NDEBUG is defined, and then everything
        // except 1 selects x.
        assert(index >= 0 && index < 2);
        return index == 1 ? y : x;
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 1 ? y : x;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Not constexpr because std::sqrt is not portably so. To compare lengths, compare SqrMagnitude
    // with a squared limit and save the root.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; vectors of magnitude <= 1e-5 become Zero.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Component-wise comparison without tolerance; operator== is approximate.
    constexpr bool ExactlyEquals(const Vector2& other) const { return x == other.x && y == other.y; }

    // "(x.xx, y.yy)"
    std::string ToString() const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // t is clamped to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
};

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::Left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
// The caller keeps s away from zero, as Normalized does with its threshold.
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
// The factor is passed by value, so v *= v.x scales both components by the old x.
constexpr Vector2& operator*=(Vector2& v, float s) {
    return v = v * s;
}
constexpr Vector2& operator/=(Vector2& v, float s) {
    return v = v / s;
}

// Approximate: true when the vectors are less than 1e-5 apart.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // Squared length against squared tolerance, so no root is needed. The relation is not
    // transitive: x values 0, 0.8e-5 and 1.6e-5 match their neighbours, but the first and last
    // differ. Vectors with a NaN component equal nothing, themselves included.
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

// Values of t outside [0, 1] extrapolate: from x = 2 to x = 10, t = 0.25 gives 4 and t = 1.5 gives
// 14.
constexpr Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
constexpr Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
// Expects a unit normal, since its length enters the result squared; its sign does not matter.
// Direction (1, -1) on normal (0, 1) has dot product -1 and becomes (1, 1).
constexpr Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace Engine
