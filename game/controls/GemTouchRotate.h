#pragma once

#include "core/movement/TouchDragRotate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::Controls {

// Lets the player turn the gem by dragging a finger (see Core::Movement::TouchDragRotate). A touch
// that begins on an object tagged "Gem" or "GemShape" starts a rotation; the drag turns this
// component's own object, not the one hit.
class GemTouchRotate : public Core::Movement::TouchDragRotate {
public:
    void OnStart() override;

protected:
    bool Grabs(const Engine::GameObject& hit) const override;
    Engine::Transform& Turned() override { return _targetItem->transform(); }

private:
    Engine::Ref<Engine::GameObject> _targetItem;  ///< Its own object, when first enabled.
};

}  // namespace Game::Controls
