#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Where the audio system's voices sound: a device (OpenAL) or nowhere (NullAudioBackend). A voice is one
// playing position with its own buffer, loop flag, volume and mute; a muted voice keeps its position.
// Ids are never 0.
class AudioBackend {
public:
    using Buffer = std::uint32_t;
    using Voice = std::uint32_t;

    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;

    // A copy of the clip's samples, kept until the backend goes; 0 when it cannot be stored.
    virtual Buffer CreateBuffer(const AudioClip& clip) = 0;
    // 0 when no more voices can be made.
    virtual Voice CreateVoice() = 0;
    // Stops the voice and frees it.
    virtual void DestroyVoice(Voice voice) = 0;

    // Starts `buffer` from its beginning, also when the voice is playing already.
    virtual void Play(Voice voice, Buffer buffer) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // In [0, 1].
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetMute(Voice voice, bool mute) = 0;
    // Playback rate, 1 as recorded (a higher one sounds higher and shorter).
    virtual void SetPitch(Voice voice, float pitch) = 0;
    // False once a one-shot has reached its end.
    virtual bool IsPlaying(Voice voice) const = 0;

    // Called once per frame with the frame time, before the voices are updated.
    virtual void Advance(float /*seconds*/) {}
    // Seconds of playback since the backend opened: where in its output a voice started now is heard.
    virtual double Clock() const = 0;
};

}  // namespace Engine
