#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;

// Where a raycast struck.
struct RaycastHit {
    Vector3 point;       ///< World position of the hit.
    Vector3 normal;      ///< Unit surface normal at the hit, facing the ray.
    float distance = 0;  ///< From the ray's origin to the point, metres.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
};

}  // namespace Engine
