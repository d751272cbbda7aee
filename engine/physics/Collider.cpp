/*
 * Looks a collider's body up afresh on each call and unregisters the collider on destruction.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnDestroy() {
    // A null or different physics object makes the cast null, so removal is skipped.
    if (auto* physics = dynamic_cast<PhysicsWorld*>(world().Physics())) {
        physics->RemoveCollider(*this);
    }
}

}  // namespace Engine
