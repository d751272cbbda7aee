/*
 * Provides a four-float value type whose arithmetic can run at compile time. It treats w like the
 * other three components everywhere: in lengths, dot products, comparison and scaling. Code that
 * uses w as a point marker or a sign, as Mesh does for tangents, therefore has to handle it
 * itself. Constants, operators and interpolation are defined after the struct, in the order in
 * which they depend on each other.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Sets w to 0 as the Vector3 conversion does, so three braced values describe a direction and
    // not a point.
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z), w(0.0f) {}
    // w = 0; build a point with Vector4(p.x, p.y, p.z, 1).
    constexpr explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Drops w without dividing.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static const Vector4 Zero;
    static const Vector4 One;

    // Component by index, 0 = x .. 3 = w.
    constexpr float& operator[](int index) {
        // The index must be 0 to 3. With NDEBUG defined the check is gone and values outside that
        // range select x.
        assert(index >= 0 && index < 4);
        return index == 3 ? w : (index == 2 ? z : (index == 1 ? y : x));
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 3 ? w : (index == 2 ? z : (index == 1 ? y : x));
    }

    // Includes w: the point (0, 3, 0, 1) has squared length 10, not 9. Convert to Vector3 first
    // when only the spatial length is wanted.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; vectors of magnitude <= 1e-5 become Zero.
    Vector4 Normalized() const;
    // Divides w by the length too, so a point with w = 1 generally does not keep that w.
    void Normalize() { *this = Normalized(); }

    // Component-wise comparison without tolerance; operator== is approximate.
    constexpr bool ExactlyEquals(const Vector4& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    // "(x.xx, y.yy, z.zz, w.ww)"
    std::string ToString() const;

    // Adds the product of the w components, so two points with w = 1 get 1 more than their Vector3
    // dot product.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    // t is clamped to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // Projection onto the line through onNormal; Zero when onNormal has magnitude <= 1e-5.
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
};

// The type is complete from here on, which a constexpr object of it requires.
inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points with w = 1 leaves w = 0, the form of a direction.
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
// Scales w as well: a point with w = 1 times 2 ends with w = 2. To scale only the position, go
// through Vector3 and set w again.
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) {
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) {
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& v, float s) {
    return v = v * s;
}
// The divisor is a copy, so v /= v.w divides every component by the old w and, for a nonzero
// finite w, leaves w at 1.
constexpr Vector4& operator/=(Vector4& v, float s) {
    return v = v / s;
}

// Approximate: true when the vectors are less than 1e-5 apart.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // The difference in w counts towards the distance, so tangents that differ only in a w of 1
    // and -1 are unequal.
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// Blends w along with the rest: halfway between w = 1 and w = -1 it is 0.
constexpr Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}
constexpr Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace Engine
