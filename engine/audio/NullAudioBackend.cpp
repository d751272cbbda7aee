/*
 * Simulates audio playback with bookkeeping alone: a clip is reduced to its duration and a voice
 * to an entry in a map. Play puts a voice at position zero, and Advance then moves the playing
 * voices on until they wrap or end. The setters look a voice up through Get and IsPlaying through
 * Find, so a call naming an unknown voice does nothing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace Engine {

AudioBackend::Buffer NullAudioBackend::CreateBuffer(const AudioClip& clip) {
    _durations.push_back(clip.Duration());
    // The id is the new count, so the first clip gets 1, its duration sits at index 0, and 0 stays
    // free to mean no buffer.
    return static_cast<Buffer>(_durations.size());
}

AudioBackend::Voice NullAudioBackend::CreateVoice() {
    const Voice voice = _nextVoice++;
    _voices.emplace(voice, VoiceState{});
    return voice;
}

void NullAudioBackend::DestroyVoice(Voice voice) {
    _voices.erase(voice);
}

void NullAudioBackend::Play(Voice voice, Buffer buffer) {
    if (VoiceState* state = Get(voice)) {
        // A buffer this backend never made plays nothing, as on a device.
        const bool known = buffer != 0 && buffer <= _durations.size();
        state->buffer = known ? buffer : 0;
        // A playing voice thus has a nonzero buffer, which Advance relies on when it subtracts 1.
        state->playing = known;
        state->position = 0;
        ++state->plays;
    }
}

void NullAudioBackend::Stop(Voice voice) {
    if (VoiceState* state = Get(voice)) {
        state->playing = false;
        state->position = 0;
    }
}

void NullAudioBackend::SetLoop(Voice voice, bool loop) {
    if (VoiceState* state = Get(voice)) {
        state->loop = loop;
    }
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (VoiceState* state = Get(voice)) {
        state->volume = volume;
    }
}

void NullAudioBackend::SetPitch(Voice voice, float pitch) {
    if (VoiceState* state = Get(voice)) {
        state->pitch = pitch;
    }
}

void NullAudioBackend::SetMute(Voice voice, bool mute) {
    if (VoiceState* state = Get(voice)) {
        state->mute = mute;
    }
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
    const VoiceState* state = Find(voice);
    return state != nullptr && state->playing;
}

void NullAudioBackend::Advance(float seconds) {
    _clock += seconds;
    for (auto& [voice, state] : _voices) {
        if (!state.playing) {
            continue;
        }
        const float duration = _durations[state.buffer - 1];
        state.position += seconds;
        if (state.position < duration) {
            continue;
        }
        // The remainder is kept, so position 2.5 in a 1 second loop becomes 0.5. A clip of zero
        // length ends even when looping, which keeps the zero out of fmod.
        if (state.loop && duration > 0) {
            state.position = std::fmod(state.position, duration);
        } else {
            state.playing = false;
            state.position = 0;
        }
    }
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) const {
    const auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

NullAudioBackend::VoiceState* NullAudioBackend::Get(Voice voice) {
    const auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

}  // namespace Engine
