#include "management/InitDefaultPreferences.h"

#include "core/data/PlayerPreferences.h"

namespace Management {

void InitDefaultPreferences::OnCreate() {
    using Core::Data::PlayerPreferences;
    FillFirstLaunchDefaults();
    // Music and sounds once shared the sound switch: the music's own starts where that one stood.
    if (!PlayerPreferences::HasMusicEnabled()) {
        PlayerPreferences::SetMusicEnabled(PlayerPreferences::GetSoundEnabled());
    }
}

void InitDefaultPreferences::FillFirstLaunchDefaults() {
    using Core::Data::PlayerPreferences;
    if (!PlayerPreferences::IsFirstLaunch()) {
        return;
    }
    // A flag lost or damaged on its own must not cost the player what the other keys hold: only keys
    // without a value get their default.
    PlayerPreferences::SetFirstLaunch(false);
    if (!PlayerPreferences::HasSoundEnabled()) {
        PlayerPreferences::SetSoundEnabled(true);
    }
    if (!PlayerPreferences::HasVibrationEnabled()) {
        PlayerPreferences::SetVibrationEnabled(true);
    }
    if (!PlayerPreferences::HasScore()) {
        PlayerPreferences::SetScore(0);
    }
    if (!PlayerPreferences::HasCashAmount()) {
        PlayerPreferences::SetCashAmount(0);
    }
    if (!PlayerPreferences::HasColorTheme()) {
        PlayerPreferences::SetColorTheme("dark");
    }
}

}  // namespace Management
