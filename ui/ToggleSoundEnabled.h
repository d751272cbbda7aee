#pragma once

#include "core/data/PlayerPreferences.h"
#include "ui/PreferenceToggle.h"

namespace UI {

// The sound effects switch of the settings.
class ToggleSoundEnabled : public PreferenceToggle {
public:
    ToggleSoundEnabled()
        : PreferenceToggle("ToggleSoundEnabled", &Core::Data::PlayerPreferences::GetSoundEnabled,
                           &Core::Data::PlayerPreferences::SetSoundEnabled) {}
};

}  // namespace UI
