#pragma once

#include "engine/ui/UiDrawList.h"

namespace Engine {

// Draws a UiDrawList over the current framebuffer with OpenGL ES 3.0. Needs a current context.
class GlUiPass {
public:
    void Draw(const UiDrawList& list, int framebufferWidth, int framebufferHeight);
};

}  // namespace Engine
