#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// A particle effect. Drawing comes with the renderer; until then it keeps its state and counts what it was
// asked, so callers and tests can see it.
class ParticleSystem : public Component {
public:
    bool loop = true;  ///< Keeps emitting while playing.

    void Play() {
        _playing = true;
        ++_playRequests;
    }
    // Stops emitting; particles already alive finish their lifetime. With children, every particle system
    // below this object is stopped too, inactive ones included, so none resumes when it is shown again.
    void Stop(bool withChildren = true);
    bool isPlaying() const { return _playing; }
    int PlayRequests() const { return _playRequests; }
    int StopRequests() const { return _stopRequests; }

private:
    void StopSelf() {
        _playing = false;
        ++_stopRequests;
    }

    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
};

}  // namespace Engine
