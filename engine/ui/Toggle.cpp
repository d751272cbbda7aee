/*
 * Flips the switch on a click and announces state changes made through SetIsOn.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    // Stored before the event, so listeners calling isOn see the new state.
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) {
        SetIsOn(!_isOn);
    }
}

}  // namespace Engine
