#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through point, facing normal (normalised here).
    Plane(const Vector3& normal, const Vector3& point);
    // normal is normalised here; d is used as given.
    Plane(const Vector3& normal, float d);
    // Through three points; the normal is Cross(b - a, c - a) normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    void SetNormalAndPosition(const Vector3& normal, const Vector3& point);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    // Faces the other way; the same set of points.
    void Flip();
    Plane Flipped() const;
    // Moves the plane by translation.
    void Translate(const Vector3& translation);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    // True when point is strictly on the positive side; a point on the plane is not.
    bool GetSide(const Vector3& point) const;
    // True when both points give the same GetSide.
    bool SameSide(const Vector3& a, const Vector3& b) const;

    // Distance along ray to the plane in enter. False when the ray is parallel (enter = 0) or the plane is
    // behind the origin (enter is then negative, or 0 at the origin).
    bool Raycast(const Ray& ray, float& enter) const;
    // t with origin + direction * t on the plane, negative when behind; the distance if direction is unit
    // length (it is not normalised here). 0 when direction is parallel to the plane.
    float DistanceAlongRay(const Vector3& origin, const Vector3& direction) const;

    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Plane& plane);

}  // namespace Engine
