#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Game::Controls {

// Pushes its object's rigid body upward with a continuous force of (0, 2, 0) every physics step.
class KnifeAutoForce : public Engine::Component {
public:
    void OnStart() override { _rb = gameObject().GetComponent<Engine::Rigidbody>(); }
    void OnPhysicsStep() override {
        if (_rb != nullptr) {
            _rb->AddForce(Engine::Vector3(0, 2, 0));
        }
    }

private:
    Engine::Rigidbody* _rb = nullptr;
};

}  // namespace Game::Controls
