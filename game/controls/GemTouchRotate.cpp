#include "game/controls/GemTouchRotate.h"

#include "core/helpers/MouseToTouchInput.h"
#include "core/movement/TouchRotate.h"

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
            const Engine::GameObject* hit =
                Core::Movement::TouchRotate::ObjectUnder(_camera.Get(), touch.position);
            if (hit != nullptr && (hit->CompareTag("Gem") || hit->CompareTag("GemShape"))) {
                _canRotate = true;
                onStartRotate.Invoke();
            }
            break;
        }
        case Engine::TouchPhase::Moved:
            if (_canRotate) {
                Core::Movement::TouchRotate::TurnByDrag(_targetItem->transform(), touch.deltaPosition,
                                                        rotationRate);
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
