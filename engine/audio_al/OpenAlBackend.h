#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// The audio system's voices on the default OpenAL device: one OpenAL source per voice, 16-bit mono
// buffers, mute as a gain of 0. The only code that includes OpenAL headers.
class OpenAlBackend final : public AudioBackend {
public:
    // The default device's backend; null when no device opens.
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string_view Name() const override { return "openal"; }
    Buffer CreateBuffer(const AudioClip& clip) override;
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, Buffer buffer) override;
    void Stop(Voice voice) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetMute(Voice voice, bool mute) override;
    bool IsPlaying(Voice voice) const override;
    // Real time since the device opened: the device plays in real time.
    double Clock() const override;

private:
    struct Device;
    explicit OpenAlBackend(std::unique_ptr<Device> device);
    void ApplyGain(Voice voice);

    std::unique_ptr<Device> _device;
};

}  // namespace Engine
