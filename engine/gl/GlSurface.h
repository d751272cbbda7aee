#pragma once

namespace Engine {

// Where the GL backend's finished frames go: a window's back buffer or an offscreen framebuffer. Owns
// the GL context, which is current from construction until destruction.
class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual int FramebufferWidth() const = 0;   ///< pixels
    virtual int FramebufferHeight() const = 0;  ///< pixels
    // The framebuffer object the frame is finished into (0: the window's).
    virtual unsigned OutputFramebuffer() const = 0;
    // Shows the finished frame (a window swaps its buffers; offscreen does nothing).
    virtual void Present() = 0;
};

}  // namespace Engine
