/*
 * Keeps a plane as a normal and an offset and answers distance, side and ray questions from them.
 * The constructors normalise the normal, and the distance queries count on that, since they never
 * divide by its length. GetSide, SameSide and ClosestPointOnPlane all rest on GetDistanceToPoint.
 */
#include "engine/math/Plane.h"

#include <cstdio>
#include <ostream>

namespace Engine {

Plane::Plane(const Vector3& normal, const Vector3& point) {
    SetNormalAndPosition(normal, point);
}

// d is not rescaled along with the normal: (0, 2, 0) with d = -4 becomes the plane y = 4, not y =
// 2.
Plane::Plane(const Vector3& normal, float d) : normal(normal.Normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& point) {
    normal = inNormal.Normalized();
    // Needs the normalised member, so it must follow the line above.
    distance = -Vector3::Dot(normal, point);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal = Vector3::Cross(b - a, c - a).Normalized();
    distance = -Vector3::Dot(normal, a);
}

void Plane::Flip() {
    normal = -normal;
    distance = -distance;
}

Plane Plane::Flipped() const {
    Plane flipped = *this;
    flipped.Flip();
    return flipped;
}

void Plane::Translate(const Vector3& translation) {
    // Only movement along the normal counts. The plane y = 2 has distance -2; moving it by (0, 3,
    // 0) gives -5, which is y = 5.
    distance -= Vector3::Dot(normal, translation);
}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return Vector3::Dot(normal, point) + distance;
}

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

bool Plane::GetSide(const Vector3& point) const {
    return GetDistanceToPoint(point) > 0.0f;
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    return GetSide(a) == GetSide(b);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // From Dot(origin + t * direction, normal) + distance = 0. For the plane y = 0 and a ray from
    // (0, 5, 0) pointing down, -5 / -1 gives 5.
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

float Plane::DistanceAlongRay(const Vector3& origin, const Vector3& direction) const {
    const float along = Vector3::Dot(direction, normal);
    if (Mathf::Approximately(along, 0.0f)) {
        return 0.0f;
    }
    return (-Vector3::Dot(origin, normal) - distance) / along;
}

std::string Plane::ToString() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, ", distance: %.2f", distance);
    return "(normal: " + normal.ToString() + buffer + ")";
}

std::ostream& operator<<(std::ostream& out, const Plane& plane) {
    return out << plane.ToString();
}

}  // namespace Engine
