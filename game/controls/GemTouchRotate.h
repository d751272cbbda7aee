#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::Controls {

// Lets the player turn the gem by dragging a finger. A touch that begins on an object tagged "Gem" or
// "GemShape" (seen from the main camera) starts a rotation; while the finger moves, this component's own
// object (not the one hit) turns about the world x axis by the vertical movement and about the world
// vertical against the horizontal movement, rotationRate degrees per pixel. Every touch that ends (or is
// cancelled) stops the rotation and fires onStopRotate.
class GemTouchRotate : public Engine::Component {
public:
    float rotationRate = 1;  ///< Degrees per pixel.
    Engine::Event<> onStartRotate;
    Engine::Event<> onStopRotate;

    void OnStart() override;
    void OnPhysicsStep() override;

    bool IsRotating() const { return _canRotate; }

private:
    Engine::Ref<Engine::GameObject> _targetItem;  ///< Its own object, when first enabled.
    bool _canRotate = false;
    Engine::Ref<Engine::Camera> _camera;  ///< The main camera when first enabled.
};

}  // namespace Game::Controls
