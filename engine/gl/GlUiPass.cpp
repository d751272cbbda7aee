#include "engine/gl/GlUiPass.h"

#include <GLES3/gl3.h>

namespace Engine {

void GlUiPass::Draw(const UiDrawList& list, int framebufferWidth, int framebufferHeight) {
    if (list.indices.empty() || framebufferWidth <= 0 || framebufferHeight <= 0) {
        return;
    }
    glViewport(0, 0, framebufferWidth, framebufferHeight);
}

}  // namespace Engine
