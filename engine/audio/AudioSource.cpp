/*
 * Records what game code asks of a sound without touching the backend: Play and Stop set a flag
 * and count a request, and the audio system later compares the counts with those it last handled.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"

namespace Engine {

AudioSource::~AudioSource() {
    Leave();
}

void AudioSource::OnCreate() {
    if (_system == nullptr) {
        AudioSystem::Current().Register(*this);
    }
}

void AudioSource::OnStart() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDestroy() {
    Leave();
}

void AudioSource::Play() {
    _playing = true;
    ++_playRequests;
}

void AudioSource::Stop() {
    _playing = false;
    ++_stopRequests;
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isnan(pitch) ? 1.0f : Mathf::Clamp(pitch, 0.5f, 2.0f);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

// Reached from OnDestroy and the destructor; Unregister clears _system, so a second call does
// nothing.
void AudioSource::Leave() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

}  // namespace Engine
