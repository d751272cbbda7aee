/*
 * Links the vibration preference to a toggle on the same object, reading it at start and writing
 * it in ToggleEnabled.
 */
#include "ui/ToggleVibrationEnabled.h"

#include <stdexcept>

#include "core/data/PlayerPreferences.h"
#include "engine/scene/GameObject.h"

namespace UI {

using Core::Data::PlayerPreferences;

void ToggleVibrationEnabled::OnStart() {
    OwnToggle().SetIsOnWithoutNotify(PlayerPreferences::GetVibrationEnabled());
}

void ToggleVibrationEnabled::ToggleEnabled() {
    PlayerPreferences::SetVibrationEnabled(OwnToggle().isOn());
}

// Looks the toggle up on first use and keeps it, so OnStart and ToggleEnabled may run in either
// order; throws if none is found.
Engine::Toggle& ToggleVibrationEnabled::OwnToggle() {
    // The toggle may report a change before this component's first-enable step.
    if (!_toggle) {
        _toggle = gameObject().GetComponent<Engine::Toggle>();
        if (!_toggle) {
            throw std::logic_error("ToggleVibrationEnabled needs a Toggle on its object");
        }
    }
    return *_toggle;
}

}  // namespace UI
