/*
 * Measures the throughput of two ways to transform points, a TRS matrix and a quaternion, over the
 * same generated array. Input and output are allocated before the timed loop, and one iteration
 * covers the whole array, so the item rate is vertices per second.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace {

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;

// A gem mesh of this many vertices is at the top end of what a cut produces.
constexpr std::size_t kVertexCount = 100000;

std::vector<Vector3> MakeVertices() {
    std::vector<Vector3> vertices(kVertexCount);
    // The values are a fixed function of the index, so runs are repeatable; the last vertex is
    // about (99.999, -49.0, 17.0).
    for (std::size_t i = 0; i < kVertexCount; ++i) {
        const float f = static_cast<float>(i);
        vertices[i] = {f * 0.001f, 1.0f - f * 0.0005f, f * 0.0002f - 3.0f};
    }
    return vertices;
}

void TransformByTrsMatrix(benchmark::State& state) {
    const std::vector<Vector3> vertices = MakeVertices();
    std::vector<Vector3> out(vertices.size());
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 2, 2});
    for (auto _ : state) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            out[i] = trs.MultiplyPoint3x4(vertices[i]);
        }
        // Exposing the pointer and then clobbering memory forces the writes to out to happen;
        // otherwise the optimiser could drop the loop.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(vertices.size()));
}
BENCHMARK(TransformByTrsMatrix);

void RotateByQuaternion(benchmark::State& state) {
    const std::vector<Vector3> vertices = MakeVertices();
    std::vector<Vector3> out(vertices.size());
    // The same angles as in TransformByTrsMatrix, but without its scale and translation, so the
    // two outputs differ.
    const Quaternion rotation = Quaternion::Euler(30, 45, 60);
    for (auto _ : state) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            out[i] = rotation * vertices[i];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(vertices.size()));
}
BENCHMARK(RotateByQuaternion);

}  // namespace
