#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "mesh_cutter/OutlineJoiner.h"

// The capped cutter on unwelded spheres (what the knife cuts: every cut leaves the stone unwelded), next
// to a plain copy of the same vertex data, the floor any cut has to pay for reading its input and writing
// its output. Single thread. Warm unless named Cold: each iteration reuses the pieces and the cutter's
// working storage of the one before, already faulted in and sized.

namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

const Mesh& UnweldedSphere(int triangles) {
    static std::map<int, Mesh> spheres;
    auto it = spheres.find(triangles);
    if (it == spheres.end()) {
        it = spheres.emplace(triangles, Engine::MeshPrimitives::Sphere(triangles, 1.0f, true)).first;
    }
    return it->second;
}

// A torus around the y axis (tube centre radius 1, tube radius 0.4) of around x tube quads, welded, its
// corners half a step off y = 0; cut through its ring that plane gives an annulus.
Mesh RingTorus(int around, int tube) {
    std::vector<Vector3> positions, normals;
    std::vector<Engine::Vector2> uvs;
    for (int a = 0; a < around; ++a) {
        const double phi = 2 * 3.14159265358979 * (a + 0.5) / around;
        for (int t = 0; t < tube; ++t) {
            const double theta = 2 * 3.14159265358979 * (t + 0.5) / tube;
            const Vector3 n(static_cast<float>(std::cos(theta) * std::cos(phi)),
                            static_cast<float>(std::sin(theta)),
                            static_cast<float>(std::cos(theta) * std::sin(phi)));
            positions.push_back(
                Vector3(static_cast<float>(std::cos(phi)), 0.0f, static_cast<float>(std::sin(phi))) +
                n * 0.4f);
            normals.push_back(n);
            uvs.emplace_back(0.0f, 0.0f);
        }
    }
    std::vector<int> indices;
    for (int a = 0; a < around; ++a) {
        for (int t = 0; t < tube; ++t) {
            const int i = a * tube + t, j = ((a + 1) % around) * tube + t;
            const int i1 = a * tube + (t + 1) % tube, j1 = ((a + 1) % around) * tube + (t + 1) % tube;
            indices.insert(indices.end(), {i1, j, i, j1, j, i1});
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(indices, 0);
    return mesh;
}

// 224 x 224 quads: 100,352 triangles.
const Mesh& Torus100k() {
    static const Mesh torus = RingTorus(224, 224);
    return torus;
}

// Through the ring, off the corners: two nested outlines, an annulus cap.
const Plane kThroughRing(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));

// Through the middle, slightly tilted so that no vertex lies on the plane.
const Plane kMiddle(Vector3(0.05f, 1.0f, 0.03f), Vector3(0.0f, 0.001f, 0.0f));

// The first cut in a fresh process, as `lapidary-mesh cut` makes it: the pieces' storage and the cutter's
// working data are all new. Each is meaningful only run alone, in a process of its own
// (bench/cold-cut.sh runs them so, a number of times).
void ColdCut(benchmark::State& state, const Mesh& source, const Plane& blade) {
    Mesh left, right;  // freed after the timing
    for (auto _ : state) {
        MeshCutter::MeshCut::CutMesh(source, blade, 1, left, right);
        benchmark::DoNotOptimize(left.vertices().data());
        benchmark::DoNotOptimize(right.vertices().data());
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = source.triangleCount();
}

void CapCutTorusRingCold(benchmark::State& state) {
    ColdCut(state, Torus100k(), kThroughRing);
}
BENCHMARK(CapCutTorusRingCold)->Iterations(1)->Unit(benchmark::kMillisecond);

void CapCutSphereCold(benchmark::State& state) {
    ColdCut(state, UnweldedSphere(static_cast<int>(state.range(0))), kMiddle);
}
BENCHMARK(CapCutSphereCold)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void CapCutSphere(benchmark::State& state) {
    const Mesh& sphere = UnweldedSphere(static_cast<int>(state.range(0)));
    Mesh left, right;
    MeshCutter::MeshCut::CutInfo info;
    for (auto _ : state) {
        info = MeshCutter::MeshCut::CutMesh(sphere, kMiddle, 1, left, right);
        benchmark::DoNotOptimize(left.vertices().data());
        benchmark::DoNotOptimize(right.vertices().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * sphere.triangleCount());
    state.counters["triangles"] = sphere.triangleCount();
    state.counters["segments"] = info.segments;
}
BENCHMARK(CapCutSphere)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A section with a hole: the cap is ear-clipped with the inner outline bridged in.
void CapCutTorusRing(benchmark::State& state) {
    const Mesh& torus = Torus100k();
    Mesh left, right;
    MeshCutter::MeshCut::CutInfo info;
    for (auto _ : state) {
        info = MeshCutter::MeshCut::CutMesh(torus, kThroughRing, 1, left, right);
        benchmark::DoNotOptimize(left.vertices().data());
        benchmark::DoNotOptimize(right.vertices().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * torus.triangleCount());
    state.counters["triangles"] = torus.triangleCount();
    state.counters["segments"] = info.segments;
    state.counters["outlines"] = info.outlines;
}
BENCHMARK(CapCutTorusRing)->Unit(benchmark::kMicrosecond);

// Copying the sphere's vertex arrays once with memcpy into buffers allocated beforehand.
void CapCutCopyVertexData(benchmark::State& state) {
    const Mesh& sphere = UnweldedSphere(static_cast<int>(state.range(0)));
    std::vector<Engine::Vector3> positions(sphere.vertices().size());
    std::vector<Engine::Vector3> normals(sphere.normals().size());
    std::vector<Engine::Vector2> uv(sphere.uv().size());
    std::vector<Engine::Vector2> uv2(sphere.uv2().size());
    const std::size_t bytes = positions.size() * sizeof(Engine::Vector3) +
                              normals.size() * sizeof(Engine::Vector3) + uv.size() * sizeof(Engine::Vector2) +
                              uv2.size() * sizeof(Engine::Vector2);
    for (auto _ : state) {
        std::memcpy(positions.data(), sphere.vertices().data(), positions.size() * sizeof(Engine::Vector3));
        std::memcpy(normals.data(), sphere.normals().data(), normals.size() * sizeof(Engine::Vector3));
        std::memcpy(uv.data(), sphere.uv().data(), uv.size() * sizeof(Engine::Vector2));
        std::memcpy(uv2.data(), sphere.uv2().data(), uv2.size() * sizeof(Engine::Vector2));
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(uv2.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * sphere.triangleCount());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["triangles"] = sphere.triangleCount();
}
BENCHMARK(CapCutCopyVertexData)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// A ring of n segments round a wavy circle, one after the other in the order a cut meets them, or shuffled
// and each turned round at random (the worst order for the greedy join, and for the caches).
std::vector<Vector3> Ring(int n, bool shuffled) {
    std::vector<Vector3> corners;
    for (int m = 0; m < n; ++m) {
        const float a = 6.2831853f * static_cast<float>(m) / static_cast<float>(n);
        corners.emplace_back(std::cos(a) * (1.0f + 0.1f * std::sin(7.0f * a)), 0.0f, std::sin(a));
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int m = 0; m < n; ++m) {
        order[static_cast<std::size_t>(m)] = m;
    }
    std::mt19937 random(5);
    if (shuffled) {
        std::shuffle(order.begin(), order.end(), random);
    }
    std::vector<Vector3> points;
    for (const int m : order) {
        Vector3 a = corners[static_cast<std::size_t>(m)];
        Vector3 b = corners[static_cast<std::size_t>((m + 1) % n)];
        if (shuffled && random() % 2 == 0) {
            std::swap(a, b);
        }
        points.push_back(a);
        points.push_back(b);
    }
    return points;
}

// Joining and filling alone (and building the two cap meshes).
void CapCutCapOnly(benchmark::State& state) {
    const std::vector<Vector3> points = Ring(static_cast<int>(state.range(0)), state.range(1) != 0);
    const Plane floor(Vector3(0, 1, 0), Vector3::Zero);
    Mesh left, right;
    for (auto _ : state) {
        MeshCutter::MeshCut::Cap(points, floor, 0, left, right);
        benchmark::DoNotOptimize(left.vertices().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CapCutCapOnly)
    ->ArgNames({"segments", "shuffled"})
    ->ArgsProduct({{1000, 2000, 10000, 20000, 100000, 200000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The outline join alone: near-linear in the segment count, whatever their order.
void CapCutJoinOnly(benchmark::State& state) {
    const std::vector<Vector3> points = Ring(static_cast<int>(state.range(0)), state.range(1) != 0);
    MeshCutter::OutlineJoiner joiner;
    std::vector<int> outline;
    for (auto _ : state) {
        joiner.Reset(points);
        while (joiner.NextOutline(outline)) {
            benchmark::DoNotOptimize(outline.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CapCutJoinOnly)
    ->ArgNames({"segments", "shuffled"})
    ->ArgsProduct({{1000, 2000, 10000, 20000, 100000, 200000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
