#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned box stored as centre and half-size. A default Bounds is the single point at the origin, so
// build from a first point (Bounds(p, Zero)) before encapsulating the rest.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the full edge lengths.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows to include point.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    // Grows to include bounds.
    constexpr void Encapsulate(const Bounds& bounds) {
        SetMinMax(Vector3::Min(Min(), bounds.Min()), Vector3::Max(Max(), bounds.Max()));
    }
    // Grows the size by amount along every axis.
    constexpr void Expand(float amount) { extents += Vector3::One * (amount * 0.5f); }

    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    // Inclusive: touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // Slab test; distance is where the ray enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;

    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

}  // namespace Engine
