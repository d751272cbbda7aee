#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void AudioSource::OnStart() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::Play() {
    _playing = true;
    ++_playRequests;
}

void AudioSource::Stop() {
    _playing = false;
    ++_stopRequests;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

}  // namespace Engine
