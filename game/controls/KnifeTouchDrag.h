#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace Game::Controls {

// The knife, dragged up and down by one finger. A touch that begins on an object tagged "Slicer" grabs it;
// the finger's vertical movement since the last physics step (in layout units when referenceHeight is
// set, else pixels; clamped to velocityLimit) becomes its vertical velocity. A stroke ends at a stopper,
// or when the finger is lifted after the knife entered the green zone; the knife then cools down
// (kinematic, collider off) for afterTouchStopperDelay seconds. Whenever it is not dragged it glides back
// to its rest point.
class KnifeTouchDrag : public Engine::Component {
public:
    float moveSpeed = 1;      ///< Metres per second per unit the finger moved since its last report.
    float rollbackSpeed = 1;  ///< Fraction of the way back to the rest point per second.
    float velocityLimit = 1;  ///< Units of vertical touch movement taken at face value.
    // Layout units to the screen's height (1920 for screens laid out in 1080 x 1920), so that a gesture
    // moves the knife alike at every pixel density; 0 measures the finger in screen pixels.
    float referenceHeight = 0;
    float downWhenDoneOffset = 2;                     ///< Metres, down.
    float initialPositionOffsetForAnimationIn = -10;  ///< Start offset along the knife's up axis, metres.
    Engine::Event<> onTouch;
    std::string stopperTag;            ///< Stoppers and the green-zone trigger.
    float afterTouchStopperDelay = 0;  ///< Seconds.
    Engine::Event<> onStopperTouch;
    std::string victimTag;
    Engine::Event<> onVictimTouch;

    // Ends the cutting for good: no stroke starts or ends any more, touches, contacts and the green zone
    // are ignored and no hook fires; the knife glides back to its rest point and finishes a cool-down.
    void StopStrokes();
    // Takes the knife out of play: it glides down by downWhenDoneOffset and ignores touches, and stays
    // kinematic even when a cool-down was pending. Stops the strokes as well.
    void RemoveKnife();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const Engine::Collision& collision) override { OnContact(collision); }
    void OnContactStay(const Engine::Collision& collision) override { OnContact(collision); }
    void OnTriggerEnter(Engine::GameObject& other) override;

    bool IsDragged() const { return _canMove; }
    bool IsCoolingDown() const { return _alreadyCollided; }
    bool EnteredGreenZone() const { return _enteredInGreenZone; }
    bool StrokesStopped() const { return _strokesStopped; }
    Engine::Vector3 RestPoint() const { return _initialPosition; }
    // Back at its rest point (within 2 cm): where a new stroke starts.
    bool AtRest() const;

private:
    void OnContact(const Engine::Collision& collision);
    void EndStroke();

    bool _canMove = false;
    Engine::Vector3 _initialPosition;
    Engine::Ref<Engine::Rigidbody> _rb;          ///< On this object; looked up at start.
    Engine::Ref<Engine::BoxCollider> _collider;  ///< On this object; looked up at start.
    bool _alreadyCollided = false;
    bool _enteredInGreenZone = false;
    bool _strokesStopped = false;
    bool _removed = false;
};

}  // namespace Game::Controls
