#pragma once

#include "engine/scene/Component.h"

namespace Game::FX {

// Vibrates the device once per call while vibration is on in the settings.
class Vibrate : public Engine::Component {
public:
    void DoVibrate();
};

}  // namespace Game::FX
