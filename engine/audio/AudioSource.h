#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {

class AudioSystem;

// A sound source on its object. The audio system mirrors it into the backend once per frame (play, stop,
// loop, volume, pitch, mute) from its creation to its destruction. A muted source keeps playing, silently.
class AudioSource : public Component {
public:
    std::string clip;   ///< Name of a clip registered with the audio system; empty plays nothing audible.
    bool loop = false;  ///< Starts over when the clip ends.
    bool playOnAwake = true;  ///< Plays when the component starts.
    bool mute = false;
    /// While this plays, every source that ducks is turned down to this share of its volume (the chime
    /// over the music); 1 turns nothing down.
    float duckOthersTo = 1;
    bool ducks = false;  ///< Turned down while a source with duckOthersTo below 1 plays.
    /// Each play rises from silence to the volume over this many seconds, so a clip that starts on a
    /// sounding sample (a loop's seam) does not click; 0 starts at the volume.
    float fadeInSeconds = 0;

    ~AudioSource() override;

    // Joins the current audio system.
    void OnCreate() override;
    // Plays when first enabled, before its first frame, if playOnAwake.
    void OnStart() override;
    void OnDestroy() override;

    // Starts the clip from its beginning, also when it is already playing.
    void Play();
    void Stop();
    // True from Play until Stop or, for a one-shot of a known clip, until the audio system sees it end.
    bool isPlaying() const { return _playing; }

    float volume() const { return _volume; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    // The playback rate, clamped to [0.5, 2]; NaN counts as 1.
    void SetPitch(float pitch);

    int PlayRequests() const { return _playRequests; }
    int StopRequests() const { return _stopRequests; }

private:
    friend class AudioSystem;

    // The audio system saw the one-shot reach its end.
    void PlaybackEnded() { _playing = false; }
    void Leave();

    float _volume = 1;
    float _pitch = 1;
    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
    AudioSystem* _system = nullptr;  ///< Seen: the system it is registered with, null when none.
};

}  // namespace Engine
