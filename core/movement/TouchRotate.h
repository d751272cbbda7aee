#pragma once

#include "core/movement/TouchDragRotate.h"

namespace Core::Movement {

// Lets the player turn its own object by dragging a finger (see TouchDragRotate). Any hit object
// starts a rotation; with compareTag set, only one that carries this object's tag.
class TouchRotate : public TouchDragRotate {
public:
    bool compareTag = false;

protected:
    bool Grabs(const Engine::GameObject& hit) const override {
        return !compareTag || hit.tag == gameObject().tag;
    }
    Engine::Transform& Turned() override { return transform(); }
};

}  // namespace Core::Movement
