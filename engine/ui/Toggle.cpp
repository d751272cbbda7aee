/*
 * Turns clicks into state changes and moves the drawn knob toward the current state frame by
 * frame.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/Time.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    // Stored before the event, so a listener calling isOn() reads the new state.
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::OnFrame() {
    const float target = _isOn ? 1.0f : 0.0f;
    // Written negated so that a NaN time jumps too.
    if (!(knobSlideTime > 0)) {
        _knob = target;
        return;
    }
    const float step = Time::deltaTime() / knobSlideTime;
    _knob = _knob < target ? std::min(target, _knob + step) : std::max(target, _knob - step);
}

}  // namespace Engine
