#pragma once

#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace Engine {

// Draws nothing; counts the frames and, when asked, keeps a copy of the last one for tests.
class NullRenderBackend : public RenderBackend {
public:
    bool keepLastFrame = false;

    void Draw(const RenderFrame& frame) override;
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    // The last frame drawn while keepLastFrame was set.
    const RenderFrame& LastFrame() const { return _last; }

private:
    std::int64_t _framesDrawn = 0;
    RenderFrame _last;
};

}  // namespace Engine
