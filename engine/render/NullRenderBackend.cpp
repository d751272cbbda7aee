/*
 * Counts every frame drawn but copies it only on request, so LastFrame() may lag behind the count.
 */
#include "engine/render/NullRenderBackend.h"

namespace Engine {

void NullRenderBackend::Draw(const RenderFrame& frame) {
    ++_framesDrawn;
    if (keepLastFrame) {
        _last = frame;
    }
}

}  // namespace Engine
