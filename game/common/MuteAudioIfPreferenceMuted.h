#pragma once

#include "engine/scene/Component.h"

namespace Game::Common {

// Mutes the audio source of its object at creation when sound is off in the settings; never unmutes.
// A later change of the setting reaches only sources created afterwards.
class MuteAudioIfPreferenceMuted : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Game::Common
