#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gl/GlSurface.h"

struct GLFWwindow;

namespace Engine {

class InputState;

// A resizable desktop window with an OpenGL ES 3.0 context (GLFW), vsync on. Its input goes to an
// InputState: the left mouse button and the cursor as the finger, keys by their GLFW key code (a
// printable key's is its upper-case character), in the pixel space of `screenWidth` x `screenHeight`
// (origin bottom-left), whatever the window's size. GLFW's callbacks queue every press and release with
// the cursor's position at that moment, so a click shorter than a frame is still one press and one
// release.
class GlfwWindow : public GlSurface {
public:
    // Null with `error` set when no window can be opened (no display).
    static std::unique_ptr<GlfwWindow> Open(int width, int height, const char* title, std::string& error);
    ~GlfwWindow() override;

    int FramebufferWidth() const override;
    int FramebufferHeight() const override;
    unsigned OutputFramebuffer() const override { return 0; }
    void Present() override;

    // Reads the window's events and hands what was queued since the last call to `input` in order (when
    // given; otherwise they are dropped), with positions scaled to the given screen size.
    void PollEvents(InputState* input, int screenWidth, int screenHeight);
    // Closed by the user, or Esc pressed (however briefly).
    bool ShouldClose() const;
    // Whether Esc was pressed since the last call; taken, it no longer closes the window (a replay
    // watched in the game leaves on Esc instead).
    bool TakeEscape() { return std::exchange(_escape, false); }
    // Seconds since the window opened.
    double Time() const;

private:
    enum class EventKind { Cursor, Button, Key };
    struct Event {
        EventKind kind;
        int code;  ///< Mouse button or key.
        bool down;
        double x;  ///< Window coordinates, from the top left.
        double y;
    };

    GlfwWindow() = default;
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* _window = nullptr;
    std::vector<Event> _events;  ///< Queued by the callbacks since the last PollEvents.
    bool _escape = false;
};

}  // namespace Engine
