#include <benchmark/benchmark.h>

#include "engine/math/Color.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace {

constexpr int kParticles = 1000;

// One frame's update of 1,000 live particles with every per-particle effect on: gravity, damping, a
// three-key colour ramp with alpha keys and a shrinking size. Nothing dies or is emitted, so every
// iteration moves the same number. The counter `per_particle` is the time per particle.
void UpdateLiveParticles(benchmark::State& state) {
    Engine::World world;
    auto& system = world.CreateObject("Sparks").AddComponent<Engine::ParticleSystem>();
    system.maxParticles = kParticles;
    system.startLifetime = {1e9f, 1e9f};
    system.startSpeed = {1, 3};
    system.startSize = {0.03f, 0.06f};
    system.gravityModifier = 0.9f;
    system.damping = 0.6f;
    system.sizeOverLifetime = {1, 0.2f};
    system.colorOverLifetime = Engine::Gradient(
        {{Engine::Color::White, 0}, {Engine::Color(1, 0.5f, 0.1f), 0.5f}, {Engine::Color::Red, 1}},
        {{1, 0}, {1, 0.6f}, {0, 1}});
    system.Emit(kParticles);

    for (auto _ : state) {
        system.Simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(system.Particles().data());
    }
    if (system.ParticleCount() != kParticles) {
        state.SkipWithError("particles were lost");
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kParticles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UpdateLiveParticles);

}  // namespace
