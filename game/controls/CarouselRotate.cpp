/*
 * Runs the wheel from the physics step, either following a finger or easing towards a destination
 * angle. Up, Down and a finished swipe change only the selected index and that destination; the
 * turning itself is left to the following snap steps. The drag flag decides between the two modes,
 * so the snap never pulls against a finger that is dragging.
 */
#include "game/controls/CarouselRotate.h"

#include "core/helpers/MouseToTouchInput.h"
#include "core/helpers/TransformWrapper.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Game::Controls {

using Core::Helpers::MouseToTouchInput;
using Engine::Mathf;

void CarouselRotate::Up() {
    const int count = circleSpawner->GetPieceCount();
    Select(_selectedIndex - 1 < 0 ? count - 1 : _selectedIndex - 1, count);
}

void CarouselRotate::Down() {
    const int count = circleSpawner->GetPieceCount();
    Select(_selectedIndex + 1 >= count ? 0 : _selectedIndex + 1, count);
}

void CarouselRotate::Select(int index, int pieceCount) {
    if (pieceCount <= 0) {
        // Nothing to select; the spacing is infinite and would give a non-finite destination.
        _selectedIndex = 0;
        _destinationAngle = 0;
        return;
    }
    _selectedIndex = index;
    // Destinations stay within one turn and do not accumulate: at a spacing of 45 degrees, piece 7
    // is at 315 and wrapping to piece 0 gives 0.
    _destinationAngle = circleSpawner->GetAngleBetweenPieces() * static_cast<float>(_selectedIndex);
}

void CarouselRotate::SwipeRotate(Engine::Vector2 swipeDelta) {
    // Written so that a NaN swipe or threshold selects nothing.
    if (!(Mathf::Abs(swipeDelta.y) >= swipeThreshold)) {
        return;
    }
    if (swipeDelta.y > 0) {
        Up();
    } else {
        Down();
    }
}

void CarouselRotate::OnPhysicsStep() {
    if (MouseToTouchInput::touchCount() >= 1) {
        const Engine::Touch touch = MouseToTouchInput::GetTouch(0);
        switch (touch.phase) {
            case Engine::TouchPhase::Began:
                _canRotate = true;
                _touchStart = touch.position;
                break;
            case Engine::TouchPhase::Moved:
                if (_canRotate) {
                    transform().Rotate(Engine::Vector3::Right, touch.deltaPosition.y * rotationSpeed,
                                       Engine::Space::Self);
                }
                break;
            case Engine::TouchPhase::Stationary:
                break;
            case Engine::TouchPhase::Ended:
                if (_canRotate) {
                    _canRotate = false;
                    // Start minus end: a finger going from y 300 to y 200 gives +100 and so
                    // selects the previous piece, if the threshold allows it.
                    SwipeRotate(_touchStart - touch.position);
                }
                break;
            case Engine::TouchPhase::Canceled:
                // The gesture was taken away: no swipe, but the wheel must not stay in the drag.
                _canRotate = false;
                break;
        }
    }
    // Checked after the touch is handled, so the snap resumes in the same step in which the drag
    // ends.
    if (_canRotate) {
        return;
    }
    _deltaAngle = _destinationAngle - Core::Helpers::TransformWrapper::EulerTo360(transform()).x;
    // Destination 0 with the pitch at 350 gives -350, which becomes +10 and crosses the seam the
    // short way. Destination 0 from 100 stays at -100 and turns back.
    if (_deltaAngle < -270.0f) {
        _deltaAngle += 360.0f;
    }
    // Turns by a share of what remains, so the wheel slows as it arrives: with a 0.02 s step and a
    // gain of 5, a tenth of the angle per step.
    transform().Rotate(Engine::Vector3::Right,
                       _deltaAngle * Engine::Time::fixedDeltaTime() * autoRotationSpeed,
                       Engine::Space::World);
}

}  // namespace Game::Controls
