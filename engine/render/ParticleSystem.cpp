#include "engine/render/ParticleSystem.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

constexpr float kMinDuration = 0.001f;  ///< seconds
// Cycles one Simulate call runs at most: a long step over a very short cycle stays bounded.
constexpr int kMaxCyclesPerStep = 1000;
// Above this many live particles the colour over life is read from the gradient sampled at this many
// even steps (plus the end) and blended linearly, instead of evaluating the gradient for each particle.
constexpr int kRampSteps = 64;

// FNV-1a: a stable seed from a name, the same on every platform.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A gradient with more than one key has something to choose from.
bool Varies(const Gradient& gradient) {
    return gradient.colorKeys().size() > 1 || gradient.alphaKeys().size() > 1;
}

}  // namespace

void ParticleSystem::Play() {
    ++_playRequests;
    if (_playing) {
        return;
    }
    _playing = true;
    _cycleTime = 0;
    _owed = 0;
}

void ParticleSystem::Stop(bool withChildren) {
    StopSelf();
    if (!withChildren) {
        return;
    }
    std::vector<Transform*> pending(transform().children().begin(), transform().children().end());
    while (!pending.empty()) {
        Transform* next = pending.back();
        pending.pop_back();
        for (ParticleSystem* system : next->gameObject().GetComponents<ParticleSystem>()) {
            system->StopSelf();
        }
        pending.insert(pending.end(), next->children().begin(), next->children().end());
    }
}

void ParticleSystem::OnStart() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleSystem::OnFrame() {
    Simulate(world().GetClock().DeltaTime());
}

void ParticleSystem::SeedIfNeeded() {
    if (!_seeded) {
        _random.Seed(randomSeed != 0 ? randomSeed : HashName(gameObject().name));
        _seeded = true;
    }
}

float ParticleSystem::Draw(const Range& range) {
    if (range.min == range.max) {
        return range.min;
    }
    return _random.Range(range.min, range.max);
}

void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    const int room = Mathf::Max(maxParticles, 0) - ParticleCount();
    for (int i = 0; i < Mathf::Min(count, room); ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // Start point and direction in the emitter's axes, up (+Y) being the shape's axis.
    Vector3 offset(0, 0, 0);
    Vector3 direction(0, 1, 0);
    const float around = _random.Range(0.0f, 2.0f * Mathf::Pi);
    if (shape == Shape::Sphere) {
        // Uniform over the sphere of directions; the start point at a uniform depth in the ball.
        const float y = _random.Range(-1.0f, 1.0f);
        const float ring = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - y * y));
        direction = Vector3(ring * Mathf::Cos(around), y, ring * Mathf::Sin(around));
        const float depth = _random.Value();
        offset = direction * (radius * Mathf::Pow(depth, 1.0f / 3.0f));
    } else {
        // Uniform over the cap of directions within `angle` of the axis.
        const float lowest = Mathf::Cos(Mathf::Clamp(angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        const float y = _random.Range(lowest, 1.0f);
        const float ring = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - y * y));
        direction = Vector3(ring * Mathf::Cos(around), y, ring * Mathf::Sin(around));
        if (shape == Shape::Cone && radius > 0) {
            const float at = _random.Range(0.0f, 2.0f * Mathf::Pi);
            const float reach = _random.Value();
            const float distance = radius * Mathf::Sqrt(reach);
            offset = Vector3(distance * Mathf::Cos(at), 0, distance * Mathf::Sin(at));
        }
    }
    const Quaternion rotation = transform().rotation();

    Particle particle;
    particle.position = transform().position() + rotation * offset;
    particle.lifetime = Mathf::Max(Draw(startLifetime), 0.0f);
    const float speed = Draw(startSpeed);
    particle.velocity = rotation * direction * speed;
    Birth birth;
    birth.size = Draw(startSize);
    if (Varies(startColor)) {
        const float pick = _random.Value();
        birth.color = startColor.Evaluate(pick);
    } else {
        birth.color = startColor.Evaluate(0);
    }
    particle.color = birth.color * colorOverLifetime.Evaluate(0);
    particle.size = birth.size * sizeOverLifetime.min;
    _particles.push_back(particle);
    _births.push_back(birth);
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = seconds > 0 && Mathf::IsFinite(seconds) ? seconds : 0.0f;

    // Age, move and recolour the live particles, dropping those whose life is over (order kept).
    const float fall = kGravity * gravityModifier * dt;
    const float keep = Mathf::Clamp01(1.0f - damping * dt);
    const bool useRamp = _particles.size() > static_cast<std::size_t>(kRampSteps);
    std::array<Color, kRampSteps + 1> ramp;
    if (useRamp) {
        for (int i = 0; i <= kRampSteps; ++i) {
            ramp[static_cast<std::size_t>(i)] =
                colorOverLifetime.Evaluate(static_cast<float>(i) / kRampSteps);
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle particle = _particles[i];
        particle.age += dt;
        if (!(particle.age < particle.lifetime)) {
            continue;
        }
        particle.velocity.y -= fall;
        particle.velocity = particle.velocity * keep;
        particle.position += particle.velocity * dt;
        const float t = particle.age / particle.lifetime;  // in [0, 1): the age is below the lifetime
        const Birth& birth = _births[i];
        if (useRamp) {
            const float at = t * kRampSteps;
            const int step = Mathf::Min(static_cast<int>(at), kRampSteps - 1);
            const auto index = static_cast<std::size_t>(step);
            particle.color = birth.color * Color::LerpUnclamped(ramp[index], ramp[index + 1],
                                                                at - static_cast<float>(step));
        } else {
            particle.color = birth.color * colorOverLifetime.Evaluate(t);
        }
        particle.size = birth.size * Mathf::LerpUnclamped(sizeOverLifetime.min, sizeOverLifetime.max, t);
        _particles[kept] = particle;
        _births[kept] = birth;
        ++kept;
    }
    _particles.resize(kept);
    _births.resize(kept);

    if (!_playing) {
        return;
    }
    // Emit what the elapsed part of each cycle owes: its bursts and its share of the rate.
    const float cycle = Mathf::Max(duration, kMinDuration);
    const float rate = rateOverTime > 0 && Mathf::IsFinite(rateOverTime) ? rateOverTime : 0.0f;
    float remaining = dt;
    for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
        const float from = _cycleTime;
        const float to = Mathf::Min(from + remaining, cycle);
        for (const Burst& burst : bursts) {
            if (burst.time >= from && burst.time < to) {
                Emit(burst.count);
            }
        }
        _owed += rate * (to - from);
        const int owed = Mathf::FloorToInt(_owed);
        _owed -= static_cast<float>(owed);
        Emit(owed);
        remaining -= to - from;
        _cycleTime = to;
        if (_cycleTime < cycle) {
            break;
        }
        if (!loop) {
            _playing = false;
            break;
        }
        _cycleTime = 0;
        if (!(remaining > 0)) {
            break;
        }
    }
}

}  // namespace Engine
