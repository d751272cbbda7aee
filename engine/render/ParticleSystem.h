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
    // Stops emitting; particles already alive finish their lifetime.
    void Stop() {
        _playing = false;
        ++_stopRequests;
    }
    bool isPlaying() const { return _playing; }
    int PlayRequests() const { return _playRequests; }
    int StopRequests() const { return _stopRequests; }

private:
    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
};

}  // namespace Engine
