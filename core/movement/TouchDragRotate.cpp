/*
 * Follows one touch through its phases: a hit in Began that Grabs accepts sets _canRotate, Moved
 * turns the object while that flag is set, and the end of the touch clears it. The derived class
 * decides what can be grabbed and what turns, through Grabs and Turned.
 */
#include "core/movement/TouchDragRotate.h"

#include "core/helpers/MouseToTouchInput.h"
#include "engine/physics/Physics.h"

namespace Core::Movement {

using Core::Helpers::MouseToTouchInput;

void TouchDragRotate::OnStart() {
    // Looked up once and kept; ObjectUnder treats a null camera as a miss, so no rotation starts
    // without one.
    _camera = Engine::Camera::main();
}

Engine::GameObject* TouchDragRotate::ObjectUnder(const Engine::Camera* camera,
                                                 const Engine::Vector2& screenPoint) {
    Engine::RaycastHit hit;
    if (camera == nullptr ||
        !Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Vector3(screenPoint.x, screenPoint.y, 0)),
                                  hit)) {
        return nullptr;
    }
    return hit.gameObject;
}

void TouchDragRotate::TurnByDrag(Engine::Transform& target, const Engine::Vector2& delta, float rate) {
    // A delta of (10, 4) at rate 1 gives a turn of (4, -10, 0) degrees.
    target.Rotate(Engine::Vector3(delta.y * rate, -delta.x * rate, 0), Engine::Space::World);
}

void TouchDragRotate::OnPhysicsStep() {
    if (MouseToTouchInput::touchCount() == 0) {
        return;
    }
    const Engine::Touch touch = MouseToTouchInput::GetTouch(0);
    switch (touch.phase) {
        case Engine::TouchPhase::Began: {
            const Engine::GameObject* hit = ObjectUnder(_camera.Get(), touch.position);
            if (hit != nullptr && Grabs(*hit)) {
                _canRotate = true;
                onStartRotate.Invoke();
            }
            break;
        }
        case Engine::TouchPhase::Moved:
            if (_canRotate) {
                // The delta is already a distance, so it is not multiplied by the step time.
                TurnByDrag(Turned(), touch.deltaPosition, rotationRate);
            }
            break;
        case Engine::TouchPhase::Stationary:
            break;
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Canceled:
            // A cancelled touch ends too: otherwise the next touch would turn the object wherever it began.
            _canRotate = false;
            onStopRotate.Invoke();
            break;
    }
}

}  // namespace Core::Movement
