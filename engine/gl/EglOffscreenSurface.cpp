/*
 * Builds a GL context with no window or EGL surface and gives it a framebuffer object to draw
 * into. Create works in stages: check the platform extension, open the display, choose a config,
 * make the context current, then allocate the render target. Up to the context, each stage undoes
 * the earlier ones by hand when it fails; after that the surface object owns the handles and its
 * destructor releases them. The context is left current on the calling thread.
 */
#include "engine/gl/EglOffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace Engine {

std::unique_ptr<EglOffscreenSurface> EglOffscreenSurface::Create(int width, int height, std::string& error) {
    // Asking without a display yields the client extensions, which must be known before a display
    // is opened. The result is null where EGL cannot answer such a query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    // An extension function is looked up at run time, since the EGL library need not export it for
    // linking.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error = "eglGetPlatformDisplayEXT is missing";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        error = "no EGL display";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed while matching nothing, so the count is tested too.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        eglTerminate(display);
        error = "no EGL config for OpenGL ES 3";
        return nullptr;
    }
    // Selects which API eglCreateContext makes a context for, so it has to come before that call.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Both surfaces are EGL_NO_SURFACE, so the context has no default framebuffer to draw on; the
    // framebuffer object made below takes its place.
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
        }
        eglTerminate(display);
        error = "no OpenGL ES 3 context";
        return nullptr;
    }
    // The handles are stored before any GL object is made, so the early return below still frees
    // everything through the destructor.
    std::unique_ptr<EglOffscreenSurface> surface(new EglOffscreenSurface());
    surface->_display = display;
    surface->_context = context;
    surface->_width = width;
    surface->_height = height;
    glGenRenderbuffers(1, &surface->_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &surface->_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->_framebuffer);
    // Colour is the sole attachment: depth and stencil tests have no buffer to work with in this
    // framebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->_colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    return surface;
}

EglOffscreenSurface::~EglOffscreenSurface() {
    // GL deletes act on the current context, so they come before it is released. A nonzero
    // framebuffer implies the renderbuffer exists, as that is generated first.
    if (_framebuffer != 0) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colour);
    }
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

}  // namespace Engine
