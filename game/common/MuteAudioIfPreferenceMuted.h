#pragma once

#include "core/data/PlayerPreferences.h"
#include "engine/scene/Component.h"

namespace Engine {
class World;
}

namespace Game::Common {

// Mutes the audio source of its object at creation when sound effects are off in the settings. FollowSetting
// brings every such source in line with the setting at once: muted while sound is off, unmuted again
// when it is back on (only what this component muted; a source authored muted stays muted).
class MuteAudioIfPreferenceMuted : public Engine::Component {
public:
    MuteAudioIfPreferenceMuted() = default;

    void OnCreate() override;

    // Mutes or unmutes the source for the current setting.
    void Apply();
    // Apply on every object of the world that carries the component, active or not: the sound switch
    // calls it after storing the setting.
    static void FollowSetting(Engine::World& world);

protected:
    using Reader = bool (*)();
    // Follows the switch that `enabled` reads instead of the sound effects' one.
    explicit MuteAudioIfPreferenceMuted(Reader enabled) : _enabled(enabled) {}

private:
    Reader _enabled = &Core::Data::PlayerPreferences::GetSoundEnabled;
    bool _muted = false;  ///< The source is muted because of the setting.
};

// The same for the music: follows the music switch.
class MuteMusicIfPreferenceMuted : public MuteAudioIfPreferenceMuted {
public:
    MuteMusicIfPreferenceMuted()
        : MuteAudioIfPreferenceMuted(&Core::Data::PlayerPreferences::GetMusicEnabled) {}
};

}  // namespace Game::Common
