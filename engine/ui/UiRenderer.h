#pragma once

#include "engine/ui/UiDrawList.h"

namespace Engine {

class World;

// Turns the world's canvases into a UiDrawList for the current screen size.
class UiRenderer {
public:
    // Replaces `list` with the frame's user interface.
    static void Build(const World& world, UiDrawList& list);
};

}  // namespace Engine
