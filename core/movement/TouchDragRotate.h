#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Core::Movement {

// The finger-drag rotation the touch rotators share, run every physics step on touch 0. A touch that
// begins on a collider (seen from the main camera) whose object the rotator grabs starts a rotation
// and fires onStartRotate; a began touch on nothing that qualifies leaves the state as it was. While
// the finger moves, the turned object rotates about the world x axis by the vertical movement and
// about the world vertical against the horizontal movement, rotationRate degrees per pixel. Every
// touch that ends (or is cancelled) stops the rotation and fires onStopRotate.
class TouchDragRotate : public Engine::Component {
public:
    float rotationRate = 1;  ///< Degrees per pixel.
    Engine::Event<> onStartRotate;
    Engine::Event<> onStopRotate;

    void OnStart() override;
    void OnPhysicsStep() override;

    bool IsRotating() const { return _canRotate; }

    // The object of the collider under the screen point as `camera` sees it, or nullptr (also without
    // a camera).
    static Engine::GameObject* ObjectUnder(const Engine::Camera* camera, const Engine::Vector2& screenPoint);
    // Turns `target` about the world axes for a finger movement of `delta` pixels: x by delta.y, the
    // vertical against delta.x, `rate` degrees per pixel.
    static void TurnByDrag(Engine::Transform& target, const Engine::Vector2& delta, float rate);

protected:
    // Whether a touch that begins on `hit` starts a rotation.
    virtual bool Grabs(const Engine::GameObject& hit) const = 0;
    // The object a drag turns.
    virtual Engine::Transform& Turned() = 0;

private:
    bool _canRotate = false;
    Engine::Ref<Engine::Camera> _camera;  ///< The main camera when first enabled.
};

}  // namespace Core::Movement
