#pragma once

#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Plays on without a device: keeps every voice's state and moves its position by the frame time, so a
// one-shot ends when its clip would have. Tests read the voices to see what a device would have played.
class NullAudioBackend final : public AudioBackend {
public:
    struct VoiceState {
        Buffer buffer = 0;
        bool playing = false;
        bool loop = false;
        bool mute = false;
        float volume = 1;
        float pitch = 1;
        float position = 0;  ///< Seconds into the buffer.
        int plays = 0;       ///< Play calls so far.
    };

    std::string_view Name() const override { return "null"; }
    Buffer CreateBuffer(const AudioClip& clip) override;
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, Buffer buffer) override;
    void Stop(Voice voice) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetVolume(Voice voice, float volume) override;
    void SetMute(Voice voice, bool mute) override;
    void SetPitch(Voice voice, float pitch) override;
    bool IsPlaying(Voice voice) const override;
    void Advance(float seconds) override;
    // The frame times advanced so far.
    double Clock() const override { return _clock; }

    // Null when the voice does not exist (never made, or destroyed).
    const VoiceState* Find(Voice voice) const;
    std::size_t VoiceCount() const { return _voices.size(); }

private:
    VoiceState* Get(Voice voice);

    std::vector<float> _durations;  ///< Seconds, by buffer id - 1.
    std::map<Voice, VoiceState> _voices;
    Voice _nextVoice = 1;
    double _clock = 0;
};

}  // namespace Engine
