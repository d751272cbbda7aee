#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// An axis-aligned box in its object's local space, scaled with the object.
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< Local space, metres before the object's scale.
    Vector3 size{1, 1, 1};    ///< Local space, metres before the object's scale.
};

}  // namespace Engine
