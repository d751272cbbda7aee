#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// An OpenGL ES 3 context on Mesa's surfaceless EGL platform (no display needed) drawing into a
// framebuffer object of the given size. ok() is false when no such context can be made.
class GlTestContext {
public:
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return _ok; }
    void Clear(float r, float g, float b);
    // RGBA rows from the bottom (GL's order).
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes the framebuffer as a PNG, top row first.
    bool WritePng(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }

private:
    int _width;
    int _height;
    bool _ok = false;
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;
};

}  // namespace TestSupport
