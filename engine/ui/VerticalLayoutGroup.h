#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Stacks the active children of its object from the top of its rect down: each child is pinned to the
// top edge, centred horizontally, keeps its own height (sizeDelta.y) and is placed `spacing` units
// below the previous one, after `padding` units at the top. Arranges when first enabled and every frame,
// so children added at run time (a list filled from a catalogue) are placed before anything hits them.
class VerticalLayoutGroup : public Component {
public:
    float padding = 0;  ///< Canvas units.
    float spacing = 0;  ///< Canvas units.

    void OnStart() override { Arrange(); }
    void OnFrame() override { Arrange(); }
    void Arrange();
};

}  // namespace Engine
