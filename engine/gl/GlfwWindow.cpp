/*
 * Opens a GLFW window with an OpenGL ES context and turns its callbacks into engine input. The
 * callbacks record into _events while PollEvents pumps GLFW; PollEvents then takes the whole queue
 * and pushes it to the InputState in arrival order. Escape has a second path: OnKey also latches
 * _escape, which ShouldClose reads directly.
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
    // No GlfwWindow exists yet whose destructor would shut GLFW down, so this path undoes glfwInit
    // itself.
    if (window == nullptr) {
        glfwTerminate();
        error = "no OpenGL ES 3.0 window could be opened";
        return nullptr;
    }
    // The swap interval applies to the current context, so the context has to be made current
    // first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    std::unique_ptr<GlfwWindow> result(new GlfwWindow());
    result->_window = window;
    // The callbacks use this pointer without a null check, so it is set before they are installed.
    // Returning the unique_ptr moves ownership but not the object, so the address stays valid.
    glfwSetWindowUserPointer(window, result.get());
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetMouseButtonCallback(window, OnButton);
    glfwSetKeyCallback(window, OnKey);
    return result;
}

GlfwWindow::~GlfwWindow() {
    // The window goes first, because glfwTerminate ends GLFW for the whole process.
    glfwDestroyWindow(_window);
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

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    // Only directly consecutive moves merge: move, move, press, move is queued as cursor, button,
    // cursor, so the order around a click survives.
    if (!self->_events.empty() && self->_events.back().kind == EventKind::Cursor) {
        self->_events.back().x = x;  // only the last of a run of moves matters
        self->_events.back().y = y;
        return;
    }
    self->_events.push_back({EventKind::Cursor, 0, false, x, y});
}

void GlfwWindow::OnButton(GLFWwindow* window, int button, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    double x = 0;
    double y = 0;
    glfwGetCursorPos(window, &x, &y);
    self->_events.push_back({EventKind::Button, button, action == GLFW_PRESS, x, y});
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
    if (action == GLFW_REPEAT || key == GLFW_KEY_UNKNOWN) {
        return;
    }
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
    // The latch outlasts the key's release; only TakeEscape clears it. The key is still queued
    // below like any other.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
        self->_escape = true;
    }
    self->_events.push_back({EventKind::Key, key, action == GLFW_PRESS, 0, 0});
}

void GlfwWindow::PollEvents(InputState* input, int screenWidth, int screenHeight) {
    glfwPollEvents();
    std::vector<Event> events;
    // Swapping before the early returns empties _events even when there is no input or the window
    // has no size, so stale events never reach a later call.
    events.swap(_events);
    if (input == nullptr) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return;  // minimised
    }
    // Window coordinates run from the top left; the screen's from the bottom left.
    auto screenPoint = [&](double x, double y) {
        // In an 800x600 window with a 1600x1200 screen, the cursor at (200, 150) becomes (400,
        // 900).
        return Vector2(static_cast<float>(x / windowWidth * screenWidth),
                       static_cast<float>((1.0 - y / windowHeight) * screenHeight));
    };
    for (const Event& e : events) {
        switch (e.kind) {
            case EventKind::Cursor:
                input->PushMousePosition(screenPoint(e.x, e.y));
                break;
            case EventKind::Button:
                // The position goes first, so the press or release is applied with the cursor
                // already where it happened.
                input->PushMousePosition(screenPoint(e.x, e.y));
                input->PushMouseButton(e.code, e.down);
                break;
            case EventKind::Key:
                input->PushKey(e.code, e.down);
                break;
        }
    }
}

bool GlfwWindow::ShouldClose() const {
    return glfwWindowShouldClose(_window) != 0 || _escape;
}

double GlfwWindow::Time() const {
    return glfwGetTime();
}

}  // namespace Engine
