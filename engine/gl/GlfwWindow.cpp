/*
 * Opens a GLFW window with a current GL context and turns its mouse state into InputState events.
 * Open starts GLFW and the destructor shuts it down, so the library lives exactly as long as the
 * window. PollEvents has to run regularly, because the button, key and close states read here
 * change only when GLFW processes events.
 */
#include "engine/gl/GlfwWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "engine/input/InputState.h"
#include "engine/math/Vector2.h"

namespace Engine {

std::unique_ptr<GlfwWindow> GlfwWindow::Open(int width, int height, const char* title, std::string& error) {
    glfwSetErrorCallback(nullptr);
    if (glfwInit() != GLFW_TRUE) {
        error = "no display to open a window on";
        return nullptr;
    }
    // Hints persist between window creations, so they are reset before the ones needed here are
    // set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
#ifdef GLFW_SCALE_TO_MONITOR  // GLFW 3.3 on; the browser's 3.2 sizes the canvas itself
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window == nullptr) {
        // Undoes glfwInit, as no GlfwWindow exists whose destructor would do it.
        glfwTerminate();
        error = "no OpenGL ES 3.0 window could be opened";
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // Applies to the current context, so it must follow glfwMakeContextCurrent.
    glfwSwapInterval(1);
    std::unique_ptr<GlfwWindow> result(new GlfwWindow());
    result->_window = window;
    return result;
}

GlfwWindow::~GlfwWindow() {
    glfwDestroyWindow(_window);
    // Ends GLFW for the whole process, including any other window still open.
    glfwTerminate();
}

int GlfwWindow::FramebufferWidth() const {
    int w = 0;
    int h = 0;
    glfwGetFramebufferSize(_window, &w, &h);
    return w;
}

int GlfwWindow::FramebufferHeight() const {
    int w = 0;
    int h = 0;
    glfwGetFramebufferSize(_window, &w, &h);
    return h;
}

void GlfwWindow::Present() {
    glfwSwapBuffers(_window);
}

void GlfwWindow::PollEvents(InputState* input, int screenWidth, int screenHeight) {
    // Runs even without an input target, so the window keeps responding and can be closed.
    glfwPollEvents();
    if (input == nullptr) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    // The cursor is reported in window coordinates, which can differ from framebuffer pixels on
    // high-density displays. In an 800 x 600 window with a 1600 x 1200 screen, a cursor at (200,
    // 150) becomes (400, 900).
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return;  // minimised
    }
    double x = 0;
    double y = 0;
    glfwGetCursorPos(_window, &x, &y);
    // Window coordinates run from the top left; the screen's from the bottom left.
    const Vector2 position(static_cast<float>(x / windowWidth * screenWidth),
                           static_cast<float>((1.0 - y / windowHeight) * screenHeight));
    // Queued before the button, so a press is applied with the cursor already in place.
    input->PushMousePosition(position);
    const bool down = glfwGetMouseButton(_window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    // Only changes are queued, not the held state on every poll.
    if (down != _buttonDown) {
        input->PushMouseButton(0, down);
        _buttonDown = down;
    }
}

bool GlfwWindow::ShouldClose() const {
    return glfwWindowShouldClose(_window) != 0 || glfwGetKey(_window, GLFW_KEY_ESCAPE) == GLFW_PRESS;
}

double GlfwWindow::Time() const {
    return glfwGetTime();
}

}  // namespace Engine
