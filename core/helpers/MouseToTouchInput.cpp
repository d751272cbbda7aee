/*
 * Answers touch queries from one of two sources, picked anew on each call by touchSupported: the
 * engine's own touches or the one simulated from the mouse. The simulator's Instance is reached
 * only on the second path, so these queries do not create it while touch is supported. Button
 * queries go to Input unchanged on either path.
 */
#include "core/helpers/MouseToTouchInput.h"

#include <stdexcept>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/input/Input.h"

namespace Core::Helpers {

using Engine::Input;

bool MouseToTouchInput::touchSupported() {
    return Input::touchSupported();
}

int MouseToTouchInput::touchCount() {
    if (touchSupported()) {
        return Input::touchCount();
    }
    // Even a count query may refresh the simulator, since FakeTouch updates itself when the clock
    // has moved.
    return SimulateTouchWithMouse::Instance().FakeTouch() ? 1 : 0;
}

Engine::Touch MouseToTouchInput::GetTouch(int index) {
    if (touchSupported()) {
        return Input::GetTouch(index);
    }
    // Kept in a local, so the check and the dereference below use the same value.
    const auto touch = SimulateTouchWithMouse::Instance().FakeTouch();
    if (!touch) {
        throw std::out_of_range("GetTouch: no simulated touch");
    }
    return *touch;
}

std::vector<Engine::Touch> MouseToTouchInput::touches() {
    if (touchSupported()) {
        const auto all = Input::touches();
        return std::vector<Engine::Touch>(all.begin(), all.end());
    }
    // Two reads at one clock reading give the same touch.
    if (!SimulateTouchWithMouse::Instance().FakeTouch()) {
        return {};
    }
    return {*SimulateTouchWithMouse::Instance().FakeTouch()};
}

bool MouseToTouchInput::GetButton(std::string_view name) {
    return Input::GetButton(name);
}
bool MouseToTouchInput::GetButtonDown(std::string_view name) {
    return Input::GetButtonDown(name);
}
bool MouseToTouchInput::GetButtonUp(std::string_view name) {
    return Input::GetButtonUp(name);
}
bool MouseToTouchInput::GetMouseButton(int button) {
    return Input::GetMouseButton(button);
}
bool MouseToTouchInput::GetMouseButtonDown(int button) {
    return Input::GetMouseButtonDown(button);
}
bool MouseToTouchInput::GetMouseButtonUp(int button) {
    return Input::GetMouseButtonUp(button);
}

}  // namespace Core::Helpers
