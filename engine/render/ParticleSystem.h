#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Random.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"

namespace Engine {

// A particle effect simulated on the CPU in world space, drawn by the renderer as camera-facing squares.
//
// While playing it emits in cycles of `duration` seconds: `rateOverTime` particles per second, plus each
// burst once per cycle when the cycle's clock reaches its time. A looping effect starts the next cycle
// at once; a one-shot one stops after the first. Particles leave the emitter's world position (spread
// over its shape) along the shape's directions, in the emitter's rotation, then move on their own: the
// emitter moving later does not drag them. Each lives its lifetime and is removed when its age reaches
// it; Stop ends the emission only, so live particles finish.
//
// Its randomness comes from a generator of its own (seeded from `randomSeed`, or from the object's name),
// never the shared one: effects, drawn or not, leave the game's random sequence as it was.
//
// Simulated once per frame, with the frame time (OnFrame); an inactive or disabled effect is frozen.
class ParticleSystem : public Component {
public:
    // One live particle, drawn as a camera-facing square.
    struct Particle {
        Vector3 position;    ///< world space, metres
        Vector3 velocity;    ///< metres per second
        float age = 0;       ///< seconds since it was emitted
        float lifetime = 1;  ///< seconds
        float size = 0.1f;   ///< edge length, metres
        Color color;
    };

    // A value drawn uniformly from [min, max] for each particle (min alone when they are equal).
    struct Range {
        float min = 0;
        float max = 0;
    };
    // `count` particles at `time` seconds into each cycle. A burst at or after the duration never fires.
    struct Burst {
        float time = 0;  ///< seconds
        int count = 0;
    };
    // Where particles start and which way they go, in the emitter's own axes:
    //   Point  - from the emitter's position, along its up axis (+Y), spread by `angle`.
    //   Cone   - from a disc of `radius` across the up axis, spread up to `angle` from it.
    //   Sphere - from a ball of `radius`, outwards in every direction.
    enum class Shape { Point, Cone, Sphere };

    static constexpr float kGravity = 9.81f;  ///< metres per second squared, downwards (-Y)

    // --- Emission ------------------------------------------------------------------------------------
    // Starts playing when the component first runs, that is when its object is first active. Only then:
    // an effect stopped while hidden stays stopped when it is shown again.
    bool playOnEnable = false;
    bool loop = true;         ///< Keeps emitting, cycle after cycle, while playing.
    float duration = 1;       ///< seconds of one cycle (at least 0.001)
    float rateOverTime = 10;  ///< particles per second while playing
    std::vector<Burst> bursts;
    int maxParticles = 1000;  ///< Emission beyond this many live particles is dropped.

    // --- Each particle at birth -----------------------------------------------------------------------
    Range startLifetime{1, 1};    ///< seconds
    Range startSpeed{5, 5};       ///< metres per second
    Range startSize{0.1f, 0.1f};  ///< metres
    // Sampled at a random position for each particle: one key gives one colour, stepped keys (several at
    // one time) a choice among distinct colours.
    Gradient startColor;

    // --- Over its life (by age / lifetime, 0 to 1) -----------------------------------------------------
    Gradient colorOverLifetime;    ///< Multiplies the start colour; white (no keys) leaves it.
    Range sizeOverLifetime{1, 1};  ///< Multiplies the start size: `min` at birth, `max` at the end, linear.
    float gravityModifier = 0;     ///< Fraction of kGravity pulling the particles down.
    float damping = 0;  ///< Fraction of the velocity lost per second (air drag), 0 to 1 per second.

    // --- Shape --------------------------------------------------------------------------------------------
    Shape shape = Shape::Cone;
    float angle = 25;  ///< degrees from the up axis (Point, Cone)
    float radius = 0;  ///< metres (Cone, Sphere)

    // Seed of this effect's own generator; 0 seeds it from the object's name. Read at the first emission.
    std::uint64_t randomSeed = 0;

    // Starts emitting; a new cycle begins (bursts fire again) unless it is already playing.
    void Play();
    // Stops emitting; particles already alive finish their lifetime. With children, every particle system
    // below this object is stopped too, inactive ones included, so none resumes when it is shown again.
    void Stop(bool withChildren = true);
    // Removes every live particle (emission goes on if playing).
    void Clear() {
        _particles.clear();
        _births.clear();
    }
    bool isPlaying() const { return _playing; }
    // Playing, or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int PlayRequests() const { return _playRequests; }
    int StopRequests() const { return _stopRequests; }

    // Emits `count` particles now, as a burst would (up to maxParticles), playing or not.
    void Emit(int count);
    // Advances the effect by `seconds`: ages and moves the live particles, removes those at the end of
    // their life, then emits what the time owes. OnFrame calls it with the frame time.
    void Simulate(float seconds);

    // The live particles, oldest first, for drawing; valid until the next frame (or Emit, Clear).
    std::span<const Particle> Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    void OnStart() override;
    void OnFrame() override;

private:
    // What a particle was given at birth and is scaled over its life.
    struct Birth {
        Color color;
        float size = 0;
    };

    void StopSelf() {
        _playing = false;
        ++_stopRequests;
    }
    void EmitOne();
    float Draw(const Range& range);
    void SeedIfNeeded();

    bool _playing = false;
    int _playRequests = 0;
    int _stopRequests = 0;
    float _cycleTime = 0;  ///< seconds into the current cycle
    float _owed = 0;       ///< particles owed by the rate, below one
    bool _seeded = false;
    Random _random;
    std::vector<Particle> _particles;
    std::vector<Birth> _births;  ///< beside _particles, index for index
};

}  // namespace Engine
