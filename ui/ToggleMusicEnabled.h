#pragma once

#include "core/data/PlayerPreferences.h"
#include "ui/PreferenceToggle.h"

namespace UI {

// The music switch of the settings.
class ToggleMusicEnabled : public PreferenceToggle {
public:
    ToggleMusicEnabled()
        : PreferenceToggle("ToggleMusicEnabled", &Core::Data::PlayerPreferences::GetMusicEnabled,
                           &Core::Data::PlayerPreferences::SetMusicEnabled) {}
};

}  // namespace UI
