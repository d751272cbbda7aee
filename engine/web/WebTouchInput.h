#pragma once

#include <string>

#include <emscripten/html5.h>

#include "engine/math/Vector2.h"

namespace Engine {

class InputState;

// The page's touches and mouse as the game's input, from the html5 callbacks on the canvas.
// Touches keep the browser's identifiers as finger ids and begin in the browser's order, so the first
// finger down is the first touch (the primary pointer); a cancelled touch ends where it was last seen,
// as if lifted. Positions are mapped from the canvas's CSS box to the screen's pixels, origin
// bottom-left, whatever the canvas's device pixel ratio.
//
// The mouse is used only on devices without touch: once the device reports touch support, or a touch
// has been seen, mouse events are ignored, so one gesture never arrives twice (the browser's mouse
// events made from touches, emscripten GLFW's button press at 0,0). Touch events are taken from the
// page (no scrolling, zooming or mouse events made from them).
//
// The game must then not read GLFW's mouse: the main loop polls the window without an input state.
class WebTouchInput {
public:
    // Registers on the canvas (a CSS selector; the touch callbacks and mousedown) and on the document
    // (mousemove, mouseup, so a drag may leave the canvas). Throws std::runtime_error when the canvas
    // cannot be found. Marks `input` as touch-supported on a touch device.
    explicit WebTouchInput(InputState& input, std::string canvas = "#canvas");
    WebTouchInput(const WebTouchInput&) = delete;
    WebTouchInput& operator=(const WebTouchInput&) = delete;
    ~WebTouchInput();

    // The screen's size in pixels; until set, the canvas's drawing buffer size.
    void SetScreenSize(int width, int height);
    // While false, events are still taken from the page but not passed on (the bot plays).
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Passes the events on to `input` from now on (a replay watched in the game reads the player's
    // finger on its own).
    void SetTarget(InputState& input) { _input = &input; }

    bool TouchDevice() const { return _touchDevice; }

private:
    static EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
    void Touch(int eventType, const EmscriptenTouchEvent& event);
    EM_BOOL Mouse(int eventType, const EmscriptenMouseEvent& event);
    // A point in the page's client (CSS pixel) coordinates on the screen.
    Vector2 ToScreen(double clientX, double clientY) const;
    // From now on the device is a touch device.
    void BecomeTouchDevice();
    void Unregister();

    InputState* _input;
    std::string _canvas;
    int _screenWidth = 0;
    int _screenHeight = 0;
    bool _enabled = true;
    bool _touchDevice = false;
    bool _mouseDown = false;
};

}  // namespace Engine
