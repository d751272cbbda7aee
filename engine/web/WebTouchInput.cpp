/*
 * Turns browser touch and mouse callbacks into pushes on an InputState. The constructor hooks the
 * callbacks with `this` as their user data; the static OnTouch and OnMouse cast it back and
 * forward to Touch and Mouse, which map client coordinates through ToScreen. _touchDevice is a
 * one-way switch between the two sources: once it is set, Mouse pushes nothing more. _mouseDown
 * remembers a press pushed from the mouse and not yet released.
 */
#include "engine/web/WebTouchInput.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

#include "engine/input/InputState.h"

// clang-format off
EM_JS(int, lapidary_touch_device, (), {
    return (typeof navigator !== 'undefined' && navigator.maxTouchPoints > 0) ||
           (typeof window !== 'undefined' && 'ontouchstart' in window) ? 1 : 0;
});

// The element's box in client coordinates, into out[0..3] (left, top, width, height); 0 when missing.
EM_JS(int, lapidary_element_rect, (const char* selector, double* out), {
    var element = document.querySelector(UTF8ToString(selector));
    if (!element) return 0;
    var rect = element.getBoundingClientRect();
    HEAPF64[(out >> 3) + 0] = rect.left;
    HEAPF64[(out >> 3) + 1] = rect.top;
    HEAPF64[(out >> 3) + 2] = rect.width;
    HEAPF64[(out >> 3) + 3] = rect.height;
    return 1;
});
// clang-format on

namespace Engine {

// The input is held by pointer and not owned, so it must outlive this object or be replaced
// through SetTarget first.
WebTouchInput::WebTouchInput(InputState& input, std::string canvas)
    : _input(&input), _canvas(std::move(canvas)) {
    const char* target = _canvas.c_str();
    // The chain stops at the first failure. The canvas comes first, so when it is missing no
    // handler is put on the document.
    const bool registered =
        emscripten_set_touchstart_callback(target, this, false, &OnTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_touchmove_callback(target, this, false, &OnTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_touchend_callback(target, this, false, &OnTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_touchcancel_callback(target, this, false, &OnTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_mousedown_callback(target, this, false, &OnMouse) == EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse) ==
            EMSCRIPTEN_RESULT_SUCCESS &&
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse) ==
            EMSCRIPTEN_RESULT_SUCCESS;
    // A constructor that throws never gets its destructor run, so handlers already set must come
    // off here; otherwise the browser would call back into a dead object.
    if (!registered) {
        Unregister();
        throw std::runtime_error("Cannot take input from '" + _canvas + "': no such element");
    }
    // A device that reports touch is switched at once; any other is switched by its first touch
    // event, in Touch.
    if (lapidary_touch_device() != 0) {
        BecomeTouchDevice();
    }
}

WebTouchInput::~WebTouchInput() {
    Unregister();
}

// Passing a null callback removes the handler. Results are ignored because, after a failed
// registration, some of these handlers were never set.
void WebTouchInput::Unregister() {
    const char* target = _canvas.c_str();
    emscripten_set_touchstart_callback(target, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, false, nullptr);
    emscripten_set_touchend_callback(target, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, false, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, false, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
}

void WebTouchInput::SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

void WebTouchInput::BecomeTouchDevice() {
    if (_touchDevice) {
        return;
    }
    _touchDevice = true;
    _input->SetTouchSupported(true);
    // With _touchDevice set, Mouse ignores the mouseup that would have ended this press, so the
    // release has to be pushed from here.
    if (_mouseDown) {
        // A press begun with the mouse must not stay held.
        _mouseDown = false;
        _input->PushMouseButton(0, false);
    }
}

Vector2 WebTouchInput::ToScreen(double clientX, double clientY) const {
    double rect[4] = {0, 0, 0, 0};
    // A missing canvas or one with an empty box gives the bottom-left corner, which also keeps the
    // divisions below from dividing by zero.
    if (lapidary_element_rect(_canvas.c_str(), rect) == 0 || rect[2] <= 0 || rect[3] <= 0) {
        return Vector2(0, 0);
    }
    int width = _screenWidth;
    int height = _screenHeight;
    // Both sizes are replaced even when only one of them is unset.
    if (width <= 0 || height <= 0) {
        emscripten_get_canvas_element_size(_canvas.c_str(), &width, &height);
    }
    // The page's y runs down from the top; the screen's up from the bottom.
    const double x = (clientX - rect[0]) / rect[2] * width;
    // For a box at left 100, top 50, sized 400 by 800, and a screen of 800 by 1600, client point
    // (200, 250) gives x = 100/400 * 800 = 200 and y = (1 - 200/800) * 1600 = 1200. Nothing is
    // clamped: a drag to client x 50 gives x = -100.
    const double y = (1.0 - (clientY - rect[1]) / rect[3]) * height;
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// Returning true makes the html5 layer call preventDefault, so the touch is consumed even when
// Touch passes nothing on.
EM_BOOL WebTouchInput::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebTouchInput*>(self)->Touch(eventType, *event);
    return EM_TRUE;
}

EM_BOOL WebTouchInput::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    return static_cast<WebTouchInput*>(self)->Mouse(eventType, *event);
}

void WebTouchInput::Touch(int eventType, const EmscriptenTouchEvent& event) {
    // Done before the _enabled test, so a touch that arrives while input is disabled still
    // switches the device and releases a held mouse press.
    BecomeTouchDevice();
    if (!_enabled) {
        return;
    }
    // The event lists every finger on the screen; the ones it is about are marked changed.
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // With one finger resting and a second landing, numTouches is 2 but only the second passes
        // this test, so the first does not begin again.
        if (!point.isChanged) {
            continue;
        }
        const int finger = static_cast<int>(point.identifier);
        const Vector2 position =
            ToScreen(static_cast<double>(point.clientX), static_cast<double>(point.clientY));
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                _input->PushTouchBegin(finger, position);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                _input->PushTouchMove(finger, position);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                _input->PushTouchEnd(finger, position);
                break;
            default:
                break;
        }
    }
}

EM_BOOL WebTouchInput::Mouse(int eventType, const EmscriptenMouseEvent& event) {
    // Mousedown is the one mouse event registered on the canvas, and it is consumed even when
    // ignored. Moves and releases come from the whole document, so they return false to leave the
    // rest of the page its default handling.
    const bool onCanvas = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (_touchDevice || !_enabled) {
        return onCanvas ? EM_TRUE : EM_FALSE;
    }
    const Vector2 position = ToScreen(static_cast<double>(event.clientX), static_cast<double>(event.clientY));
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // The position goes first, so the press that follows happens where the cursor is.
            _input->PushMousePosition(position);
            if (event.button == 0 && !_mouseDown) {
                _mouseDown = true;
                _input->PushMouseButton(0, true);
            }
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            _input->PushMousePosition(position);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A mouseup arrives for presses begun anywhere on the page; _mouseDown lets through
            // only the end of one that began on the canvas.
            if (event.button == 0 && _mouseDown) {
                _input->PushMousePosition(position);
                _mouseDown = false;
                _input->PushMouseButton(0, false);
            }
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

}  // namespace Engine
