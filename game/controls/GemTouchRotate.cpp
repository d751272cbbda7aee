#include "game/controls/GemTouchRotate.h"

#include "core/helpers/MouseToTouchInput.h"
#include "engine/physics/Physics.h"

namespace Game::Controls {

using Core::Helpers::MouseToTouchInput;

void GemTouchRotate::OnStart() {
    _targetItem = gameObject();
    _camera = Engine::Camera::main();
}

void GemTouchRotate::OnPhysicsStep() {
    if (MouseToTouchInput::touchCount() == 0) {
        return;
    }
    const Engine::Touch touch = MouseToTouchInput::GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Began: {
            Engine::RaycastHit hit;
            if (_camera &&
                Engine::Physics::Raycast(
                    _camera->ScreenPointToRay(Engine::Vector3(touch.position.x, touch.position.y, 0)), hit) &&
                hit.gameObject != nullptr &&
                (hit.gameObject->CompareTag("Gem") || hit.gameObject->CompareTag("GemShape"))) {
                _canRotate = true;
                onStartRotate.Invoke();
            }
            break;
        }
        case Engine::TouchPhase::Moved:
            if (_canRotate) {
                _targetItem->transform().Rotate(Engine::Vector3(touch.deltaPosition.y * rotationRate,
                                                                -touch.deltaPosition.x * rotationRate, 0),
                                                Engine::Space::World);
            }
            break;
        case Engine::TouchPhase::Stationary:
            break;
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Canceled:
            // A cancelled touch ends too: otherwise the next touch would turn the gem wherever it began.
            _canRotate = false;
            onStopRotate.Invoke();
            break;
    }
}

}  // namespace Game::Controls
