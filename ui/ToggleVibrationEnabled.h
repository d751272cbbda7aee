#pragma once

#include "core/data/PlayerPreferences.h"
#include "ui/PreferenceToggle.h"

namespace UI {

// The vibration switch of the settings.
class ToggleVibrationEnabled : public PreferenceToggle {
public:
    ToggleVibrationEnabled()
        : PreferenceToggle("ToggleVibrationEnabled", &Core::Data::PlayerPreferences::GetVibrationEnabled,
                           &Core::Data::PlayerPreferences::SetVibrationEnabled) {}
};

}  // namespace UI
