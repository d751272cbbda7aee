/*
 * Keeps the backend's voices in step with the registered sources. Update moves the duck gain and
 * the fades, then Sync compares each source with its Mirror and starts, stops or adjusts the
 * voice, with Apply sending on only what changed. One-shots that outlast their source or are
 * overtaken by a newer play move to _finishing, which Update empties as they end. Voice and buffer
 * ids belong to the current backend, so SetBackend resets them all.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/math/Mathf.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"

namespace Engine {

AudioSystem::AudioSystem() : _backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; with the pointer cleared, their Leave does not call into a
    // destroyed object.
    for (auto& [source, mirror] : _sources) {
        source->_system = nullptr;
    }
}

AudioSystem& AudioSystem::Current() {
    return EngineContext::Current().audio.GetOrCreate();
}

AudioSystem* AudioSystem::Find() {
    return EngineContext::Current().audio.Get();
}

// The voices are freed while _backend is still the one that made them. The mirrored request counts
// stay, so a source that was playing is silent until its next Play.
std::unique_ptr<AudioBackend> AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& [source, mirror] : _sources) {
        if (mirror.voice != 0) {
            _backend->DestroyVoice(mirror.voice);
        }
        mirror.voice = 0;
        mirror.started = false;
    }
    for (AudioBackend::Voice voice : _finishing) {
        _backend->DestroyVoice(voice);
    }
    _finishing.clear();
    for (auto& [name, clip] : _clips) {
        clip.buffer = 0;
    }
    std::unique_ptr<AudioBackend> old = std::move(_backend);
    // Null becomes a NullAudioBackend, so _backend can be used without a check everywhere else.
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    return old;
}

void AudioSystem::AddClip(const std::string& name, AudioClip clip) {
    // The buffer id of 0 makes the next play store the new samples.
    _clips[name] = Clip{std::move(clip), 0};
}

const AudioClip* AudioSystem::FindClip(std::string_view name) const {
    const auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : &found->second.clip;
}

void AudioSystem::Register(AudioSource& source) {
    // Requests made before registration count: a source asked to play before it was created plays.
    _sources.emplace(&source, Mirror{});
    source._system = this;
}

void AudioSystem::Unregister(AudioSource& source) {
    const auto found = _sources.find(&source);
    if (found == _sources.end()) {
        return;
    }
    Mirror& mirror = found->second;
    // A request of its last frame still sounds: a button that loads the next screen is destroyed before
    // the frame's update.
    Sync(source, mirror);
    if (mirror.voice != 0) {
        // Only a started one-shot may move to _finishing: a loop would never end there and its
        // voice would never be freed.
        if (mirror.started && !mirror.loop && _backend->IsPlaying(mirror.voice)) {
            _finishing.push_back(mirror.voice);
        } else {
            _backend->DestroyVoice(mirror.voice);
        }
    }
    _sources.erase(found);
    source._system = nullptr;
}

void AudioSystem::Update(float deltaSeconds) {
    _backend->Advance(deltaSeconds);
    float duckTo = 1;
    // The lowest share wins: sources asking for 0.5 and 0.3 give 0.3. Muted ones do not count.
    for (const auto& [source, mirror] : _sources) {
        if (source->isPlaying() && !source->mute) {
            duckTo = std::min(duckTo, Mathf::Clamp01(source->duckOthersTo));
        }
    }
    // Moves towards the target at a full range per kDuckSeconds: no step in the ducked sources' level.
    const float step = deltaSeconds > 0 ? deltaSeconds / kDuckSeconds : 0;
    // A frame of 0.015 s gives a step of 0.1, so going from 1 to 0.4 takes about six frames; max
    // and min keep the last step from passing the target.
    _duck = duckTo < _duck ? std::max(duckTo, _duck - step) : std::min(duckTo, _duck + step);
    for (auto& [source, mirror] : _sources) {
        // Runs before Sync, which sets fadeIn to 0 on a new play, so that play starts silent and
        // rises from the next frame. With a fade of 0.5 s and frames of 0.1 s the shares are 0,
        // 0.2, 0.4 and so on.
        if (mirror.fadeIn < 1) {
            mirror.fadeIn = source->fadeInSeconds > 0 && deltaSeconds > 0
                                ? std::min(1.0f, mirror.fadeIn + deltaSeconds / source->fadeInSeconds)
                                : 1.0f;
        }
        Sync(*source, mirror);
    }
    // The predicate also frees the voice, just before its id is dropped from the list.
    std::erase_if(_finishing, [this](AudioBackend::Voice voice) {
        if (_backend->IsPlaying(voice)) {
            return false;
        }
        _backend->DestroyVoice(voice);
        return true;
    });
}

AudioBackend::Voice AudioSystem::VoiceOf(const AudioSource& source) const {
    const auto found = _sources.find(const_cast<AudioSource*>(&source));
    return found == _sources.end() ? 0 : found->second.voice;
}

void AudioSystem::Sync(AudioSource& source, Mirror& mirror) {
    // Counts show what the flag cannot: a Play on a source that is already playing. Several Plays
    // between two updates make one start, and a Play followed by a Stop makes none.
    const bool played = source.PlayRequests() != mirror.plays;
    const bool stopped = source.StopRequests() != mirror.stops;
    mirror.plays = source.PlayRequests();
    mirror.stops = source.StopRequests();

    if (source.isPlaying() && played) {
        const AudioBackend::Buffer buffer = BufferFor(source.clip);
        if (buffer != 0 && mirror.voice == 0) {
            mirror.voice = _backend->CreateVoice();
            // Forced, because a new voice has not been given the values the mirror remembers.
            Apply(source, mirror, true);
        }
        // At the cap, or when no new voice can be made, the Play below restarts the clip on the
        // voice the source already has.
        if (buffer != 0 && mirror.voice != 0 && !source.loop && mirror.started && !mirror.loop &&
            _backend->IsPlaying(mirror.voice) && _finishing.size() < kMostFinishing) {
            // A one-shot played again while it sounds: the first one rings out on its voice.
            if (const AudioBackend::Voice fresh = _backend->CreateVoice(); fresh != 0) {
                _finishing.push_back(mirror.voice);
                mirror.voice = fresh;
                Apply(source, mirror, true);
            }
        }
        if (buffer != 0 && mirror.voice != 0) {
            // Set before Apply, which multiplies the volume by it.
            mirror.fadeIn = source.fadeInSeconds > 0 ? 0.0f : 1.0f;
            // Loop, volume and mute first, so the clip never starts at the wrong level.
            Apply(source, mirror, false);
            _backend->Play(mirror.voice, buffer);
            mirror.started = true;
            Log::Debug(Log::Format("audio: {0} plays at {1} s", source.clip, _backend->Clock()));
        } else if (mirror.voice != 0) {
            // Now naming no known clip: whatever it played before stops.
            _backend->Stop(mirror.voice);
            mirror.started = false;
        }
        return;
    }
    if (mirror.voice == 0) {
        return;
    }
    if (!source.isPlaying() && stopped) {
        _backend->Stop(mirror.voice);
        mirror.started = false;
        Log::Debug(Log::Format("audio: {0} stops at {1} s", source.clip, _backend->Clock()));
    }
    Apply(source, mirror, false);
    // Apply has just refreshed mirror.loop, so a source whose loop was switched off while playing
    // is seen to end too. After a Stop, started is false and this is skipped.
    if (mirror.started && !mirror.loop && !_backend->IsPlaying(mirror.voice)) {
        mirror.started = false;
        source.PlaybackEnded();
    }
}

void AudioSystem::Apply(const AudioSource& source, Mirror& mirror, bool force) {
    if (force || mirror.loop != source.loop) {
        mirror.loop = source.loop;
        _backend->SetLoop(mirror.voice, mirror.loop);
    }
    // A volume of 0.8, ducked to 0.5 and halfway through its fade, is sent as 0.2.
    const float volume = (source.ducks ? source.volume() * _duck : source.volume()) * mirror.fadeIn;
    if (force || mirror.volume != volume) {
        mirror.volume = volume;
        _backend->SetVolume(mirror.voice, mirror.volume);
    }
    if (force || mirror.pitch != source.pitch()) {
        mirror.pitch = source.pitch();
        _backend->SetPitch(mirror.voice, mirror.pitch);
    }
    if (force || mirror.mute != source.mute) {
        mirror.mute = source.mute;
        _backend->SetMute(mirror.voice, mirror.mute);
    }
}

AudioBackend::Buffer AudioSystem::BufferFor(const std::string& name) {
    const auto found = _clips.find(name);
    if (found == _clips.end()) {
        // An empty name plays nothing on purpose; an unknown one is reported once.
        if (!name.empty() && _missingReported.insert(name).second) {
            Log::Warning(Log::Format("no sound clip named \"{0}\": it plays silently", name));
        }
        return 0;
    }
    Clip& clip = found->second;
    // Stored on first play and shared by every source naming the clip; a failed store leaves 0 and
    // is tried again at the next play.
    if (clip.buffer == 0) {
        clip.buffer = _backend->CreateBuffer(clip.clip);
    }
    return clip.buffer;
}

}  // namespace Engine
