#pragma once

#include <span>
#include <string_view>

#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Static view of the game's input for game code. Reads the current EngineContext's InputState, which the
// platform backend (or a script) feeds and the application advances once per frame.
class Input {
public:
    static InputState& State();

    static bool touchSupported() { return State().touchSupported(); }
    static int touchCount() { return State().touchCount(); }
    static const Touch& GetTouch(int index) { return State().GetTouch(index); }
    static std::span<const Touch> touches() { return State().touches(); }

    static Vector3 mousePosition() { return State().mousePosition(); }
    static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
    static bool GetButton(std::string_view name) { return State().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return State().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return State().GetButtonUp(name); }
    static bool GetKey(int key) { return State().GetKey(key); }
    static bool GetKeyDown(int key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(int key) { return State().GetKeyUp(key); }
};

}  // namespace Engine
