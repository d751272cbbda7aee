#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

// Base of the shapes the physics world simulates. A collider belongs to the nearest Rigidbody on its
// object or a parent (moving with it); without one it is static and follows its object's transform.
// A disabled collider (or one on an inactive object) takes no part: its contacts end.
class Collider : public Component {
public:
    // Reports overlaps through OnTriggerEnter instead of colliding.
    bool isTrigger = false;

    // The Rigidbody this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;

    // Ends this collider's contacts and removes it from the physics world at once.
    void OnDestroy() override;
};

}  // namespace Engine
