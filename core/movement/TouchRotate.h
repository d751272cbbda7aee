#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace Core::Movement {

// Lets the player turn its own object by dragging a finger. A touch that begins on a collider (seen
// from the main camera) starts a rotation; with compareTag set, only one whose object carries this
// object's tag. While the finger moves, the object turns about the world x axis by the vertical
// movement and about the world vertical against the horizontal movement, rotationRate degrees per pixel.
// Every touch that ends (or is cancelled) stops the rotation and fires onStopRotate.
class TouchRotate : public Engine::Component {
public:
    float rotationRate = 1;  ///< Degrees per pixel.
    bool compareTag = false;
    Engine::Event<> onStartRotate;
    Engine::Event<> onStopRotate;

    void OnStart() override;
    void OnPhysicsStep() override;

    bool IsRotating() const { return _canRotate; }

    // The steps the finger-driven rotators share. The object of the collider under the screen point as
    // `camera` sees it, or nullptr (also without a camera).
    static Engine::GameObject* ObjectUnder(const Engine::Camera* camera, const Engine::Vector2& screenPoint);
    // Turns `target` about the world axes for a finger movement of `delta` pixels: x by delta.y, the
    // vertical against delta.x, `rate` degrees per pixel.
    static void TurnByDrag(Engine::Transform& target, const Engine::Vector2& delta, float rate);

private:
    bool _canRotate = false;
    Engine::Ref<Engine::Camera> _camera;  ///< The main camera when first enabled.
};

}  // namespace Core::Movement
