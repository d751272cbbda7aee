#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioSource;

// Mirrors every live AudioSource into a backend once per frame: play and stop requests, loop, volume, pitch
// and mute. A one-shot whose clip ends stops its source. A one-shot played again while it sounds starts on
// a voice of its own and the first plays on to its end (two coins in quick succession are both heard
// whole), up to kMostFinishing such voices at once; beyond that it starts over. A source destroyed while a
// one-shot plays lets it finish (a button that loads the next screen still clicks); a looping one stops with
// its source.
//
// Held by the current EngineContext; a NullAudioBackend until the app installs a device's.
class AudioSystem {
public:
    static constexpr std::size_t kMostFinishing = 8;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current context's system, made on first use.
    static AudioSystem& Current();
    // The current context's system if it has one.
    static AudioSystem* Find();

    // Replaces the backend; voices of the old one are dropped and made again when next played.
    // Returns the old backend.
    std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }

    // Registers the clip that sources name in `clip`, replacing one of the same name.
    void AddClip(const std::string& name, AudioClip clip);
    const AudioClip* FindClip(std::string_view name) const;

    // Called by AudioSource when it is created and destroyed.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    // One frame: advances the backend by `deltaSeconds`, then brings every voice in line with its source.
    // Each start and stop is logged at debug level with the backend's clock.
    void Update(float deltaSeconds);

    // The share of their volume that ducking sources get now: 1, or lower while a source that ducks the
    // others plays (reached over kDuckSeconds, and back).
    float DuckGain() const { return _duck; }
    static constexpr float kDuckSeconds = 0.15f;

    // The voice playing `source`, 0 when it has none yet.
    AudioBackend::Voice VoiceOf(const AudioSource& source) const;

private:
    struct Mirror {
        AudioBackend::Voice voice = 0;
        int plays = 0;  ///< The source's play and stop requests already mirrored.
        int stops = 0;
        bool started = false;  ///< A clip was started and has not been seen to end.
        bool loop = false;     ///< As last set on the voice.
        float volume = 1;
        float pitch = 1;
        bool mute = false;
        float fadeIn = 1;  ///< Share of the volume the play has risen to, 1 once risen.
    };
    struct Clip {
        AudioClip clip;
        AudioBackend::Buffer buffer = 0;  ///< In the current backend; 0 until first played.
    };

    void Sync(AudioSource& source, Mirror& mirror);
    void Apply(const AudioSource& source, Mirror& mirror, bool force);
    AudioBackend::Buffer BufferFor(const std::string& name);

    std::unique_ptr<AudioBackend> _backend;
    std::map<std::string, Clip, std::less<>> _clips;
    std::map<AudioSource*, Mirror> _sources;
    std::vector<AudioBackend::Voice> _finishing;  ///< One-shots of destroyed sources, freed when they end.
    std::set<std::string, std::less<>> _missingReported;
    float _duck = 1;
};

}  // namespace Engine
