#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// A particle effect. Drawing comes with the renderer; until then it keeps its state and counts what it was
// asked, so callers and tests can see it.
class ParticleSystem : public Component {
public:
    bool loop = true;  ///< Keeps emitting while playing.

    // One live particle, drawn as a camera-facing square.
    struct Particle {
        Vector3 position;    ///< world space, metres
        Vector3 velocity;    ///< metres per second
        float age = 0;       ///< seconds since it was emitted
        float lifetime = 1;  ///< seconds
        float size = 0.1f;   ///< edge length, metres
        Color color;
    };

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
    // The live particles, for drawing; valid until the next physics step or frame.
    std::span<const Particle> Particles() const { return _particles; }

private:
    void StopSelf() {
        _playing = false;
        ++_stopRequests;
    }

    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
    std::vector<Particle> _particles;
};

}  // namespace Engine
