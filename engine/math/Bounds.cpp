/*
 * Answers point, box and ray queries on an axis-aligned box and prints it. The queries first turn
 * the stored centre and half-size into two corners, then work one axis at a time.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace Engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    const Vector3 otherMin = other.Min();
    const Vector3 otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
            Mathf::Clamp(point.z, min.z, max.z)};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    // [enter, exit] is the part of the ray inside the slabs tested so far. Starting at 0 ignores
    // whatever lies behind the origin.
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (direction == 0.0f) {
            // Parallel to this slab: inside it or never.
            if (origin < min[axis] || origin > max[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        // t0 and t1 count in lengths of ray.direction. Zero was handled above, where 0 * infinity
        // could have given NaN.
        const float inverse = 1.0f / direction;
        float t0 = (min[axis] - origin) * inverse;
        float t1 = (max[axis] - origin) * inverse;
        // A negative direction meets the max face first: slab [1, 3], origin 5, direction -1 gives
        // 4 and 2, swapped to 2 and 4.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        // The ray left one slab before entering another, so no later axis can restore an overlap.
        if (enter > exit) {
            distance = 0.0f;
            return false;
        }
    }
    distance = enter;
    return true;
}

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    return out << bounds.ToString();
}

}  // namespace Engine
