#include "game/common/MuteAudioIfPreferenceMuted.h"

#include <stdexcept>

#include "core/data/PlayerPreferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace Game::Common {

void MuteAudioIfPreferenceMuted::OnCreate() {
    if (Core::Data::PlayerPreferences::GetSoundEnabled()) {
        return;
    }
    auto* source = gameObject().GetComponent<Engine::AudioSource>();
    if (source == nullptr) {
        throw std::logic_error("there is no audio source on this object");
    }
    source->mute = true;
}

}  // namespace Game::Common
