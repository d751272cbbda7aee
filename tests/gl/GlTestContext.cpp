/*
 * Sets up an EGL context without a window and gives it a renderbuffer to draw into, then hands the
 * result back as bytes or as a PNG. The constructor must get through its whole chain before
 * drawing makes sense, which callers learn from ok(). A typical frame clears, draws with other
 * code, then reads back, all relying on the framebuffer that stays bound in between. The stb
 * implementation is compiled here and must not be defined in a second source of the same program.
 */
#include "tests/gl/GlTestContext.h"

#include <GLES3/gl3.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace TestSupport {

// A failed step returns early with _ok still false, and the handles reached so far tell the
// destructor what to release.
GlTestContext::GlTestContext(int width, int height) : _width(width), _height(height) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return;
    }
    _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_display == EGL_NO_DISPLAY || eglInitialize(_display, nullptr, nullptr) == EGL_FALSE) {
        return;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(_display, configAttributes, &config, 1, &count) == EGL_FALSE || count == 0) {
        return;
    }
    // eglCreateContext makes a context for the API bound at that moment, so the binding comes
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttributes);
    // No EGL surface is attached, so drawing needs the framebuffer object made below as its
    // target.
    if (_context == EGL_NO_CONTEXT ||
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_FALSE) {
        return;
    }
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    _ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GlTestContext::~GlTestContext() {
    if (_display == EGL_NO_DISPLAY) {
        return;
    }
    // GL names belong to the context and are deleted while it is still there, before it is
    // released and destroyed.
    if (_context != EGL_NO_CONTEXT) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colour);
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
    eglTerminate(_display);
}

// Leaves the framebuffer bound and the viewport set, so draws that follow land in it at full size.
void GlTestContext::Clear(float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> GlTestContext::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from whichever framebuffer is currently bound.
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool GlTestContext::WritePng(const std::string& path) const {
    const std::vector<std::uint8_t> pixels = ReadPixels();
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        // Output row 0 takes GL's last row, _height - 1, which is the top of the picture.
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    pixels.data() + static_cast<std::size_t>(_height - 1 - y) * row, row);
    }
    return stbi_write_png(path.c_str(), _width, _height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace TestSupport
