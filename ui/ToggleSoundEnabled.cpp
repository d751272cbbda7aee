/*
 * Carries the sound preference both ways: the stored value sets the toggle at start, and
 * ToggleEnabled saves the toggle's current state.
 */
#include "ui/ToggleSoundEnabled.h"

#include <stdexcept>

#include "core/data/PlayerPreferences.h"
#include "engine/scene/GameObject.h"

namespace UI {

using Core::Data::PlayerPreferences;

void ToggleSoundEnabled::OnStart() {
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player.
    OwnToggle().SetIsOnWithoutNotify(PlayerPreferences::GetSoundEnabled());
}

void ToggleSoundEnabled::ToggleEnabled() {
    PlayerPreferences::SetSoundEnabled(OwnToggle().isOn());
}

Engine::Toggle& ToggleSoundEnabled::OwnToggle() {
    // The toggle may report a change before this component's first-enable step.
    if (!_toggle) {
        _toggle = gameObject().GetComponent<Engine::Toggle>();
        if (!_toggle) {
            throw std::logic_error("ToggleSoundEnabled needs a Toggle on its object");
        }
    }
    return *_toggle;
}

}  // namespace UI
