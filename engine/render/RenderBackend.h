#pragma once

#include "engine/render/RenderFrame.h"

namespace Engine {

// Draws frames: the GL backend on screen or offscreen, the null backend in headless runs and tests.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame (the user interface of frame.world after its cameras, when the backend has one).
    virtual void Draw(const RenderFrame& frame) = 0;
};

}  // namespace Engine
