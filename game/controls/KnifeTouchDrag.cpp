/*
 * Turns the first touch into vertical velocity for the knife and, whenever no drag is on, pulls it
 * towards a rest point. OnPhysicsStep does both, with _canMove choosing between them. Strokes end
 * in EndStroke, reached from a stopper contact or from a finger lifted after OnTriggerEnter marked
 * the zone. It makes the body kinematic for the cool-down, and touches are not read while that
 * lasts. OnStart must run first, as the other steps use the body it looks up.
 */
#include "game/controls/KnifeTouchDrag.h"

#include <cmath>

#include "core/helpers/MouseToTouchInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/ui/Screen.h"

namespace Game::Controls {

using Core::Helpers::MouseToTouchInput;

void KnifeTouchDrag::OnStart() {
    _initialPosition = transform().position();
    _rb = gameObject().GetComponent<Engine::Rigidbody>();
    if (!_rb) {
        throw Engine::MissingReferenceError("the knife has no rigid body");
    }
    // The rest point was stored before this shift, so the ordinary glide back also brings the
    // knife in at the start.
    transform().SetPosition(transform().position() + transform().up() * initialPositionOffsetForAnimationIn);
    _rb->detectCollisions = true;
    _collider = gameObject().GetComponent<Engine::BoxCollider>();
}

void KnifeTouchDrag::OnPhysicsStep() {
    if (!_strokesStopped && MouseToTouchInput::touchCount() >= 1 && !_rb->isKinematic()) {
        const Engine::Touch touch = MouseToTouchInput::GetTouch(0);
        switch (touch.phase) {
            case Engine::TouchPhase::Began: {
                Engine::Camera* camera = Engine::Camera::main();
                Engine::RaycastHit hit;
                if (camera != nullptr &&
                    Engine::Physics::Raycast(
                        camera->ScreenPointToRay(Engine::Vector3(touch.position.x, touch.position.y, 0)),
                        hit) &&
                    hit.gameObject != nullptr && hit.gameObject->CompareTag("Slicer")) {
                    _canMove = true;
                    onTouch.Invoke();
                }
                break;
            }
            case Engine::TouchPhase::Stationary:
            case Engine::TouchPhase::Moved:
                if (_canMove) {
                    float dy = touch.deltaPosition.y;
                    // With referenceHeight 1920 on a screen 960 pixels high, a move of 5 pixels
                    // counts as 10 units. The clamp comes after this, so velocityLimit is in the
                    // same units.
                    if (referenceHeight > 0 && Engine::Screen::height() > 0) {
                        dy *= referenceHeight / static_cast<float>(Engine::Screen::height());
                    }
                    if (std::abs(dy) > velocityLimit) {
                        dy = std::copysign(velocityLimit, dy);
                    }
                    _rb->SetVelocity(Engine::Vector3(0, dy * moveSpeed, 0));
                }
                break;
            case Engine::TouchPhase::Ended:
                _canMove = false;
                if (_enteredInGreenZone) {
                    _enteredInGreenZone = false;
                    EndStroke();
                }
                break;
            case Engine::TouchPhase::Canceled:
                break;
        }
    }
    if (_canMove) {
        return;
    }
    // Reached during a cool-down too, so the knife returns while kinematic. Each step covers a
    // share of the remaining distance: at rollbackSpeed 1 and a 0.02 s step, 2 percent, so the
    // glide slows as it nears the rest point.
    _rb->SetVelocity(Engine::Vector3::Zero);
    const Engine::Vector3 here = transform().position();
    _rb->MovePosition(
        Engine::Vector3::Lerp(here, _initialPosition, Engine::Time::fixedDeltaTime() * rollbackSpeed));
}

void KnifeTouchDrag::EndStroke() {
    _canMove = false;
    _alreadyCollided = true;
    _enteredInGreenZone = false;
    _rb->SetKinematic(true);
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->enabled = false;
    }
    StartRoutine(afterTouchStopperDelay, [this] {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->enabled = true;
        }
        // RemoveKnife may have run during the delay; without this check the body would turn
        // dynamic again.
        if (!_removed) {
            _rb->SetKinematic(false);
        }
        _alreadyCollided = false;
    });
    // Invoked last, so listeners already find the knife cooling down and no longer dragged.
    onStopperTouch.Invoke();
}

void KnifeTouchDrag::OnContact(const Engine::Collision& collision) {
    if (_strokesStopped || _alreadyCollided || collision.gameObject == nullptr) {
        return;
    }
    if (collision.gameObject->CompareTag(stopperTag)) {
        EndStroke();
    } else if (collision.gameObject->CompareTag(victimTag)) {
        // _canMove stays set, so the drag goes on and the next finger movement gives the knife
        // speed again.
        _rb->SetVelocity(Engine::Vector3::Zero);
        onVictimTouch.Invoke();
        _alreadyCollided = false;
    }
}

void KnifeTouchDrag::OnTriggerEnter(Engine::GameObject& other) {
    if (!_strokesStopped && !_alreadyCollided && other.CompareTag(stopperTag)) {
        // Only marks the entry; the stroke goes on until the finger lifts or a stopper is hit.
        _enteredInGreenZone = true;
    }
}

void KnifeTouchDrag::StopStrokes() {
    _strokesStopped = true;
    _canMove = false;
    _enteredInGreenZone = false;
}

void KnifeTouchDrag::RemoveKnife() {
    StopStrokes();
    _removed = true;
    _rb->SetKinematic(true);
    // Moving the rest point is enough: the glide in OnPhysicsStep carries the knife down. Each
    // call lowers it further.
    _initialPosition = _initialPosition - Engine::Vector3(0, downWhenDoneOffset, 0);
}

bool KnifeTouchDrag::AtRest() const {
    return Engine::Vector3::Distance(transform().position(), _initialPosition) < 0.02f;
}

}  // namespace Game::Controls
