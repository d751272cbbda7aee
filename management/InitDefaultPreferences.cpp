#include "management/InitDefaultPreferences.h"

#include "core/data/PlayerPreferences.h"

namespace Management {

void InitDefaultPreferences::OnCreate() {
    using Core::Data::PlayerPreferences;
    if (!PlayerPreferences::IsFirstLaunch()) {
        return;
    }
    PlayerPreferences::SetFirstLaunch(false);
    PlayerPreferences::SetSoundEnabled(true);
    PlayerPreferences::SetVibrationEnabled(true);
    PlayerPreferences::SetScore(0);
    PlayerPreferences::SetCashAmount(0);
    PlayerPreferences::SetColorTheme("dark");
}

}  // namespace Management
