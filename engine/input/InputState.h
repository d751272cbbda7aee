#pragma once

#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Per-frame input state, fed by a platform backend (window, browser, script) through the Push calls
// and advanced once per frame by NewFrame. Events queued between two frames are applied in order at
// the next NewFrame; an event that would undo an edge of the same frame (a release in the frame of the
// press, a touch ending in the frame it began) waits for the following frame, so every press and
// every touch is seen in at least one frame with each phase.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    // --- Backend side ---
    void SetTouchSupported(bool supported) { _touchSupported = supported; }
    void PushMousePosition(const Vector2& screenPosition);
    void PushMouseButton(int button, bool down);
    void PushTouchBegin(int fingerId, const Vector2& position);
    void PushTouchMove(int fingerId, const Vector2& position);
    void PushTouchEnd(int fingerId, const Vector2& position);
    void PushTouchCancel(int fingerId);
    void PushKey(int key, bool down);
    // Names a button for GetButton ("Fire1" is mouse button 0 by default).
    void BindButtonToMouse(std::string name, int mouseButton);

    // --- Loop side ---
    void NewFrame(float frameSeconds);
    void Reset();

    // --- Queries ---
    bool touchSupported() const { return _touchSupported; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    // The touch at index; index must be in [0, touchCount).
    const Touch& GetTouch(int index) const;
    std::span<const Touch> touches() const { return _touches; }

    Vector3 mousePosition() const { return Vector3(_mousePosition.x, _mousePosition.y, 0); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(int key) const;
    bool GetKeyDown(int key) const;
    bool GetKeyUp(int key) const;
    // Unknown button names read as not pressed.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

private:
    enum class Kind { MousePosition, MouseButton, TouchBegin, TouchMove, TouchEnd, TouchCancel, Key };
    struct Event {
        Kind kind;
        int id;  ///< Button, finger or key.
        Vector2 position;
        bool down;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    bool Apply(const Event& e, float frameSeconds);
    static bool ApplyButton(ButtonState& b, bool down);
    Touch* FindTouch(int fingerId);
    const ButtonState* NamedButton(std::string_view name) const;

    bool _touchSupported = false;
    std::deque<Event> _queue;
    std::vector<Touch> _touches;
    Vector2 _mousePosition;
    ButtonState _mouse[kMouseButtons];
    std::map<int, ButtonState> _keys;
    std::map<std::string, int, std::less<>> _buttonBindings{{"Fire1", 0}, {"Fire2", 1}, {"Fire3", 2}};
};

}  // namespace Engine
