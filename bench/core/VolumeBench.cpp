// Enclosed volume of unwelded spheres, as the scoring measures the cut stone and the gem.
#include <benchmark/benchmark.h>

#include "core/meshes/MeshVolume.h"
#include "engine/mesh/MeshPrimitives.h"

namespace {

void BM_VolumeOfMesh(benchmark::State& state) {
    const Engine::Mesh sphere = Engine::MeshPrimitives::Sphere(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Core::Meshes::MeshVolume::VolumeOfMesh(sphere));
    }
    state.SetItemsProcessed(state.iterations() * sphere.triangleCount());
    state.counters["triangles"] = sphere.triangleCount();
}
BENCHMARK(BM_VolumeOfMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
