#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::Controls {

// Pushes its object's rigid body upward with a continuous force of (0, 2, 0) every physics step; nothing
// once that body is gone.
class KnifeAutoForce : public Engine::Component {
public:
    void OnStart() override { _rb = gameObject().GetComponent<Engine::Rigidbody>(); }
    void OnPhysicsStep() override {
        if (Engine::Rigidbody* rb = _rb.Get()) {
            rb->AddForce(Engine::Vector3(0, 2, 0));
        }
    }

private:
    Engine::Ref<Engine::Rigidbody> _rb;
};

}  // namespace Game::Controls
