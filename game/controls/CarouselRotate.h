#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/instantiating/RawStonesCircleSpawner.h"

namespace Game::Controls {

// Turns the raw stone wheel (its own object) and keeps the selected piece. Any touch starts a drag: while
// the finger moves the wheel turns about its local x axis by rotationSpeed degrees per pixel of vertical
// movement; when the touch ends, the swipe (start minus end) moves the selection one piece (SwipeRotate).
// At all other times the wheel snaps towards the selected piece: every physics step it turns about the
// world x axis by the remaining angle times the step length times autoRotationSpeed. The remaining angle
// is the destination minus the wheel's continuous pitch, plus 360 when it is below -270; so after Up() at
// piece 0 the wheel turns forward the long way, while after a drag past the seam it takes the short way.
//
// With no pieces the selection stays at index 0 and the destination at 0.
class CarouselRotate : public Engine::Component {
public:
    Engine::Ref<Game::Instantiating::RawStonesCircleSpawner> circleSpawner;
    float rotationSpeed = 1;      ///< Degrees per pixel of vertical finger movement while dragging.
    float autoRotationSpeed = 1;  ///< Gain of the snap: fraction of the remaining angle per second.
    float swipeThreshold = 10;    ///< Smallest vertical swipe that changes the selection, pixels.

    // The previous piece (wrapping from 0 to the last one).
    void Up();
    // The next piece (wrapping from the last one to 0).
    void Down();
    // Up() when swipeDelta.y >= swipeThreshold (the finger moved down), Down() when it is <= -swipeThreshold,
    // else nothing. swipeDelta is touch start minus touch end, pixels.
    void SwipeRotate(Engine::Vector2 swipeDelta);

    int GetSelectedIndex() const { return _selectedIndex; }
    float DestinationAngle() const { return _destinationAngle; }
    bool IsDragging() const { return _canRotate; }

    void OnPhysicsStep() override;

private:
    // Sets the destination of the selected piece.
    void Select(int index, int pieceCount);

    bool _canRotate = false;
    int _selectedIndex = 0;
    float _destinationAngle = 0;  ///< Wheel pitch at which the selected piece is in front, degrees.
    float _deltaAngle = 0;        ///< Remaining angle of the snap, degrees.
    Engine::Vector2 _touchStart;
};

}  // namespace Game::Controls
