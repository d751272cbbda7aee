#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

// Half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward;

    constexpr Ray() = default;
    // direction is normalised; a (near) zero direction stays Zero.
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(direction.Normalized()) {}

    // The point distance units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Ray& ray);

}  // namespace Engine
