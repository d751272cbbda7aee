#pragma once

#include <memory>
#include <string>

#include "engine/gl/GlSurface.h"

namespace Engine {

// An OpenGL ES 3 context without any display (EGL on Mesa's surfaceless platform) drawing into a
// framebuffer object of a fixed size.
class EglOffscreenSurface : public GlSurface {
public:
    // Null with `error` set when no such context can be made.
    static std::unique_ptr<EglOffscreenSurface> Create(int width, int height, std::string& error);
    ~EglOffscreenSurface() override;

    int FramebufferWidth() const override { return _width; }
    int FramebufferHeight() const override { return _height; }
    unsigned OutputFramebuffer() const override { return _framebuffer; }
    void Present() override {}

private:
    EglOffscreenSurface() = default;

    void* _display = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;
};

}  // namespace Engine
