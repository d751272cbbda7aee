#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Fades its object's UI subtree as one: every image and text below it is drawn with its alpha
// multiplied by `alpha` (nested groups multiply). Pointer input is unaffected.
class CanvasGroup : public Component {
public:
    float alpha = 1;  ///< 0 transparent .. 1 opaque; clamped when drawn.
};

}  // namespace Engine
