#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class World;
}

namespace Game::Common {

// Mutes the audio source of its object at creation when sound is off in the settings. FollowSetting
// brings every such source in line with the setting at once: muted while sound is off, unmuted again
// when it is back on (only what this component muted; a source authored muted stays muted).
class MuteAudioIfPreferenceMuted : public Engine::Component {
public:
    void OnCreate() override;

    // Mutes or unmutes the source for the current setting.
    void Apply();
    // Apply on every object of the world that carries the component, active or not: the sound switch
    // calls it after storing the setting.
    static void FollowSetting(Engine::World& world);

private:
    bool _muted = false;  ///< The source is muted because of the setting.
};

}  // namespace Game::Common
