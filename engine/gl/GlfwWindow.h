#pragma once

#include <memory>
#include <string>

#include "engine/gl/GlSurface.h"

struct GLFWwindow;

namespace Engine {

class InputState;

// A resizable desktop window with an OpenGL ES 3.0 context (GLFW), vsync on. Its input goes to an
// InputState: the left mouse button and the cursor as the finger, keys by their character code, in the
// pixel space of `screenWidth` x `screenHeight` (origin bottom-left), whatever the window's size.
class GlfwWindow : public GlSurface {
public:
    // Null with `error` set when no window can be opened (no display).
    static std::unique_ptr<GlfwWindow> Open(int width, int height, const char* title, std::string& error);
    ~GlfwWindow() override;

    int FramebufferWidth() const override;
    int FramebufferHeight() const override;
    unsigned OutputFramebuffer() const override { return 0; }
    void Present() override;

    // Reads the window's events; the mouse goes into `input` (when given), with positions scaled to the
    // given screen size.
    void PollEvents(InputState* input, int screenWidth, int screenHeight);
    // Closed by the user, or Esc pressed.
    bool ShouldClose() const;
    // Seconds since the window opened.
    double Time() const;

private:
    GlfwWindow() = default;

    GLFWwindow* _window = nullptr;
    bool _buttonDown = false;
};

}  // namespace Engine
