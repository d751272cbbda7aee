/*
 * Plays clips through OpenAL, with source and buffer names serving directly as voice and buffer
 * ids. Open silences the libraries' error output, opens the default device and makes its context
 * current; the remaining calls depend on that context. Device owns whatever OpenAL hands out and
 * frees it in its destructor. Its map of voices is also the guard: a voice id missing from it does
 * not reach OpenAL.
 */
#include "engine/audio_al/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "engine/math/Mathf.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace Engine {

struct OpenAlBackend::Device {
    struct Gain {
        float volume = 1;
        bool mute = false;
    };

    // Clock counts from here. The steady clock does not jump when the system time is changed.
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> buffers;
    // Volume and mute are kept apart here because a source has a single gain, and muting would
    // otherwise lose the volume.
    std::map<ALuint, Gain> voices;

    // The order matters: a buffer cannot be deleted while a source still uses it, and both need
    // the current context. The context is released before it is destroyed, and the device closes
    // last because it must have no contexts left.
    ~Device() {
        for (const auto& [source, gain] : voices) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        if (!buffers.empty()) {
            alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        }
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

namespace {
#ifndef __EMSCRIPTEN__
// ALSA's error handler type (alsa/error.h), declared here so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine without a sound card makes ALSA and OpenAL Soft print a dozen error lines on stderr before the
// game's own one. Both stay quiet unless LAPIDARY_LOG=debug; an ALSOFT_LOGLEVEL already set is kept.
void QuietDeviceErrors() {
#ifndef __EMSCRIPTEN__
    const char* level = std::getenv("LAPIDARY_LOG");
    if (level != nullptr && std::strcmp(level, "debug") == 0) {
        return;
    }
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads libasound itself; loading it first (and keeping it loaded for the run) gives the
    // same library, whose handler is set here.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&IgnoreAlsaError);
        }
    }
#endif
}
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    // Must run before the device opens, since opening it is what prints the errors.
    QuietDeviceErrors();
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr) {
        // On this and the next early return, Device's destructor frees what was opened so far; its
        // null checks cover the rest.
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) == ALC_FALSE) {
        return nullptr;
    }
    // Sounds are not placed in space: every source plays at the listener.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() = default;

AudioBackend::Buffer OpenAlBackend::CreateBuffer(const AudioClip& clip) {
    // A sample takes two bytes, so half of ALsizei's maximum keeps the byte count given to
    // alBufferData in range.
    if (clip.samples.empty() || clip.sampleRate <= 0 ||
        clip.samples.size() > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max() / 2)) {
        return 0;
    }
    std::vector<std::int16_t> pcm(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float sample) {
        // Clamping first keeps the result within 16 bits: 1.0 and 2.0 both give 32767, and -1.0
        // gives -32767.
        return static_cast<std::int16_t>(Mathf::RoundToInt(Mathf::Clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    // Reading the error also clears it, so an earlier failure is not taken for one of the calls
    // below.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // The buffer is not in the device's list yet, so it has to be freed here.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _device->buffers.push_back(buffer);
    return buffer;
}

AudioBackend::Voice OpenAlBackend::CreateVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    _device->voices.emplace(source, Device::Gain{});
    return source;
}

void OpenAlBackend::DestroyVoice(Voice voice) {
    // The erase doubles as the check: an unknown or already destroyed voice removes nothing and
    // returns.
    if (_device->voices.erase(voice) == 0) {
        return;
    }
    const ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
}

void OpenAlBackend::Play(Voice voice, Buffer buffer) {
    if (!_device->voices.contains(voice)) {
        return;
    }
    // OpenAL refuses to change the buffer of a source that is playing or paused, so it is stopped
    // first. Playing a voice again therefore restarts it from the beginning.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(voice);
}

void OpenAlBackend::Stop(Voice voice) {
    if (_device->voices.contains(voice)) {
        alSourceStop(voice);
    }
}

void OpenAlBackend::SetLoop(Voice voice, bool loop) {
    if (_device->voices.contains(voice)) {
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlBackend::SetVolume(Voice voice, float volume) {
    const auto found = _device->voices.find(voice);
    if (found != _device->voices.end()) {
        found->second.volume = volume;
        ApplyGain(voice);
    }
}

void OpenAlBackend::SetPitch(Voice voice, float pitch) {
    if (_device->voices.contains(voice)) {
        alSourcef(voice, AL_PITCH, pitch);
    }
}

void OpenAlBackend::SetMute(Voice voice, bool mute) {
    const auto found = _device->voices.find(voice);
    if (found != _device->voices.end()) {
        found->second.mute = mute;
        ApplyGain(voice);
    }
}

bool OpenAlBackend::IsPlaying(Voice voice) const {
    if (!_device->voices.contains(voice)) {
        return false;
    }
    // The starting value makes the answer false if the query fails and writes nothing.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenAlBackend::Clock() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _device->opened).count();
}

// The voice must be in the map, as at() throws otherwise; both callers check first. A voice at
// volume 0.5 gets gain 0 when muted and 0.5 again when unmuted.
void OpenAlBackend::ApplyGain(Voice voice) {
    const Device::Gain& gain = _device->voices.at(voice);
    alSourcef(voice, AL_GAIN, gain.mute ? 0.0f : gain.volume);
}

}  // namespace Engine
