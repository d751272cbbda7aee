/*
 * Asks the preferences at each call and keeps no copy, so nothing here needs refreshing when the
 * setting changes.
 */
#include "game/fx/Vibrate.h"

#include "core/data/PlayerPreferences.h"
#include "engine/platform/Platform.h"

namespace Game::FX {

void Vibrate::DoVibrate() {
    if (Core::Data::PlayerPreferences::GetVibrationEnabled()) {
        Engine::Platform::Vibration().Vibrate();
    }
}

}  // namespace Game::FX
