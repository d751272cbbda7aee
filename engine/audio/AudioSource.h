#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {

// A sound source on its object. Playback comes with the audio backend; until then it keeps its state and
// counts what it was asked, so callers and tests can see it. A muted source keeps playing, silently.
class AudioSource : public Component {
public:
    std::string clip;         ///< Name of the authored sound; empty plays nothing audible.
    bool loop = false;        ///< Starts over when the clip ends.
    bool playOnAwake = true;  ///< Plays when the component starts.
    bool mute = false;

    // Plays when first enabled, before its first frame, if playOnAwake.
    void OnStart() override;

    // Starts the clip from its beginning, also when it is already playing.
    void Play();
    void Stop();
    // Stays true until Stop: without a backend the length of a clip is unknown.
    bool isPlaying() const { return _playing; }

    float volume() const { return _volume; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetVolume(float volume);

    int PlayRequests() const { return _playRequests; }
    int StopRequests() const { return _stopRequests; }

private:
    float _volume = 1;
    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
};

}  // namespace Engine
