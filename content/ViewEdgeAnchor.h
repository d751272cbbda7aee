#pragma once

#include "engine/scene/Component.h"

namespace Content {

// Keeps an object beside the main camera's view whatever the screen's shape: when it starts, it moves
// out along x (keeping its side, height and depth) to `margin` metres beyond the view's edge, unless it
// already stands farther out.
class ViewEdgeAnchor : public Engine::Component {
public:
    float margin = 0.5f;  ///< Metres beyond the edge, at the object's depth.

    void OnStart() override;
};

}  // namespace Content
