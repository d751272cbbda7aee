/*
 * Tallies a frame's draw calls from its camera and preview views, and resets a frame to empty.
 */
#include "engine/render/RenderFrame.h"

namespace Engine {

int RenderFrame::DrawCalls() const {
    int calls = 0;
    for (const CameraView& view : cameras) {
        calls += static_cast<int>(view.items.size());
        // Particles and lines cost one call per view however many there are: 3 items, 50
        // particles, no lines and a gradient make 5.
        calls += view.particles.empty() ? 0 : 1;
        calls += view.lines.empty() ? 0 : 1;
        calls += view.clearFlags == Camera::ClearFlags::Gradient ? 1 : 0;
    }
    for (const PreviewView& preview : previews) {
        calls += static_cast<int>(preview.items.size());
    }
    return calls;
}

void RenderFrame::Clear() {
    cameras.clear();
    previews.clear();
    // Only the pointer is dropped; the world itself is untouched.
    world = nullptr;
    time = 0;
    width = 0;
    height = 0;
}

}  // namespace Engine
