#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_slicer/Cutter.h"

namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;
using MeshSlicer::Cutter;

// The slicing tools cut whatever is clicked; a dense stone mesh is at the top end of that.
std::shared_ptr<const Mesh> DenseSphere() {
    static const auto sphere =
        std::make_shared<const Mesh>(Engine::MeshPrimitives::Sphere(100000, 1.0f, true));
    return sphere;
}

// A tilted plane through the centre, so the outline crosses many bands and segments.
const Plane kPlane(Vector3(1, 2, 4), Vector3::Zero);

void CutSphere(benchmark::State& state) {
    const auto sphere = DenseSphere();
    const bool fill = state.range(0) != 0;
    for (auto _ : state) {
        auto pieces = Cutter::CutMesh(sphere, kPlane, fill);
        benchmark::DoNotOptimize(pieces);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * sphere->triangleCount());
}
BENCHMARK(CutSphere)->ArgName("fill")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CropSphere(benchmark::State& state) {
    const auto sphere = DenseSphere();
    for (auto _ : state) {
        auto pieces = Cutter::CropMesh(sphere, kPlane, true);
        benchmark::DoNotOptimize(pieces);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * sphere->triangleCount());
}
BENCHMARK(CropSphere)->Unit(benchmark::kMillisecond);

}  // namespace
