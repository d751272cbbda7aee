#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"

// The capped cutter next to CGAL's clipping of a closed surface mesh (which also closes the cut) on the
// same welded spheres (each point once, shared by its triangles, on both sides), both followed by
// measuring the kept piece's volume, so that the ratio can be read off one run. Warm: each side's inputs
// are made once, outside the timing; the Iterations(1) entries are cold when run alone in a fresh
// process. Built only with -DLAPIDARY_BENCH_CGAL=ON (make bench-cgal). Single thread.

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

using Engine::Mesh;
using Engine::Vector3;

// The sphere benchmarks build their blades from this pair, so a change here moves both cuts
// together and the volumes stay comparable. The normal is slightly longer than 1 (about 1.0017).
const Vector3 kNormal(0.05f, 1.0f, 0.03f);
const Vector3 kPoint(0.0f, 0.001f, 0.0f);

// A std::map never moves its nodes, so a reference handed out earlier stays valid when another
// size is added. The lookup takes no lock, which relies on the benchmarks running on one thread.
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
            // With an even tube count no corner has a sine of zero: for 224 the nearest ones sit
            // at y = 0.4 * sin(pi / 224), about 0.0056, on either side of the plane. An odd count
            // would put a corner at theta = pi, exactly on y = 0.
            const double theta = 2 * 3.14159265358979 * (t + 0.5) / tube;
            const Vector3 n(static_cast<float>(std::cos(theta) * std::cos(phi)),
                            static_cast<float>(std::sin(theta)),
                            static_cast<float>(std::cos(theta) * std::sin(phi)));
            // n has unit length, so scaling it by the tube radius gives the offset from the centre
            // circle, and the same vector serves as the normal.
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
            // The modulo joins the last ring and the last tube step back to the first, so the
            // surface closes with shared corners. For a = t = 223 in a 224 x 224 torus, i is
            // 50175, j is 223, i1 is 49952 and j1 is 0.
            const int i = a * tube + t, j = ((a + 1) % around) * tube + t;
            const int i1 = a * tube + (t + 1) % tube, j1 = ((a + 1) % around) * tube + (t + 1) % tube;
            // Both triangles are ordered so that (b - a) x (c - a) points out of the tube.
            // Reversing them would turn the sign of the measured volume.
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
const Engine::Plane kThroughRing(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));

// One welded mesh for both sides. CGAL needs a closed halfedge mesh: corners closer than 1e-6 (the
// sphere's seam and poles repeat points up to rounding) are merged, and triangles left without area
// dropped. The cutter gets the same points and triangles, each point with the normal and texture
// coordinate of its first corner (so the seam's texture coordinates are one side's). Made once per size,
// outside the timing.
struct Welded {
    SurfaceMesh surface;
    Mesh mesh;
};

const Welded& WeldedMesh(int triangles) {
    static std::map<int, Welded> meshes;
    auto found = meshes.find(triangles);
    if (found != meshes.end()) {
        return found->second;
    }
    const Mesh& mesh = triangles < 0 ? Torus100k() : UnweldedSphere(triangles);
    constexpr double kCell = 1e-6;
    std::map<std::tuple<long long, long long, long long>, std::size_t> index;
    std::vector<Kernel::Point_3> points;
    std::vector<Vector3> positions, normals;
    std::vector<Engine::Vector2> uvs;
    const auto weld = [&](std::size_t corner) {
        const Vector3& p = mesh.vertices()[corner];
        const auto key =
            std::make_tuple(std::llround(p.x / kCell), std::llround(p.y / kCell), std::llround(p.z / kCell));
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it =
                        index.find({std::get<0>(key) + dx, std::get<1>(key) + dy, std::get<2>(key) + dz});
                    if (it != index.end()) {
                        return it->second;
                    }
                }
            }
        }
        index.emplace(key, points.size());
        points.emplace_back(p.x, p.y, p.z);
        positions.push_back(p);
        normals.push_back(mesh.normals()[corner]);
        uvs.push_back(mesh.uv()[corner]);
        return points.size() - 1;
    };
    std::vector<std::array<std::size_t, 3>> polygons;
    std::vector<int> triangleList;
    const std::vector<int>& indices = mesh.GetTriangles(0);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array<std::size_t, 3> t{weld(static_cast<std::size_t>(indices[i])),
                                           weld(static_cast<std::size_t>(indices[i + 1])),
                                           weld(static_cast<std::size_t>(indices[i + 2]))};
        if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) {
            polygons.push_back(t);
            triangleList.insert(triangleList.end(),
                                {static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2])});
        }
    }
    Welded welded;
    PMP::polygon_soup_to_polygon_mesh(points, polygons, welded.surface);
    if (!CGAL::is_closed(welded.surface) || !CGAL::is_triangle_mesh(welded.surface)) {
        throw std::runtime_error("the welded mesh is not a closed triangle mesh");
    }
    welded.mesh.SetVertices(std::move(positions));
    welded.mesh.SetNormals(std::move(normals));
    welded.mesh.SetUVs(0, std::move(uvs));
    welded.mesh.SetSubMeshCount(1);
    welded.mesh.SetTriangles(std::move(triangleList), 0);
    return meshes.emplace(triangles, std::move(welded)).first->second;
}

// Divergence-theorem volume of a triangle mesh, in double.
double Volume(const Mesh& mesh) {
    double sum = 0.0;
    const std::vector<Vector3>& v = mesh.vertices();
    // Sub-meshes are summed together because the signed terms only add up to the enclosed volume
    // over the whole closed surface; leaving one out would make the result depend on where the
    // origin lies.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3& a = v[static_cast<std::size_t>(indices[i])];
            const Vector3& b = v[static_cast<std::size_t>(indices[i + 1])];
            const Vector3& c = v[static_cast<std::size_t>(indices[i + 2])];
            // This is a . (b x c), six times the signed volume of the tetrahedron from the origin.
            // Corners (1,0,0), (0,1,0), (0,0,1) give 1, hence 1/6 after the division. The casts
            // make each product double before it is subtracted.
            sum +=
                static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) +
                static_cast<double>(a.y) * (static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z) +
                static_cast<double>(a.z) * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x);
        }
    }
    return sum / 6.0;
}

// CGAL keeps the part on the negative side of the plane: the cutter's right piece.
void CgalClipAndVolume(benchmark::State& state) {
    const Welded& welded = WeldedMesh(static_cast<int>(state.range(0)));
    const SurfaceMesh& surface = welded.surface;
    const Engine::Plane blade(kNormal, kPoint);
    const Kernel::Plane_3 plane(blade.normal.x, blade.normal.y, blade.normal.z, blade.distance);
    double volume = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh copy = surface;
        state.ResumeTiming();
        PMP::clip(copy, plane, PMP::parameters::clip_volume(true));
        volume = CGAL::to_double(PMP::volume(copy));
        benchmark::DoNotOptimize(volume);
    }
    state.SetItemsProcessed(state.iterations() * welded.mesh.triangleCount());
    state.counters["volume"] = volume;
}
BENCHMARK(CgalClipAndVolume)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CgalClipAndVolume)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void CapCutAndVolume(benchmark::State& state) {
    const Mesh& sphere = WeldedMesh(static_cast<int>(state.range(0))).mesh;
    const Engine::Plane blade(kNormal, kPoint);
    Mesh left, right;
    double volume = 0.0;
    for (auto _ : state) {
        MeshCutter::MeshCut::CutMesh(sphere, blade, 1, left, right);
        volume = Volume(right);
        benchmark::DoNotOptimize(volume);
    }
    state.SetItemsProcessed(state.iterations() * sphere.triangleCount());
    state.counters["volume"] = volume;
}
BENCHMARK(CapCutAndVolume)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CapCutAndVolume)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void CapCutOnly(benchmark::State& state) {
    const Mesh& sphere = WeldedMesh(static_cast<int>(state.range(0))).mesh;
    const Engine::Plane blade(kNormal, kPoint);
    Mesh left, right;
    for (auto _ : state) {
        MeshCutter::MeshCut::CutMesh(sphere, blade, 1, left, right);
        benchmark::DoNotOptimize(right.vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * sphere.triangleCount());
}
BENCHMARK(CapCutOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The 100k-triangle torus through its ring (an annulus section), CGAL's capped clip against the cutter.
void CgalClipTorusRing(benchmark::State& state) {
    const SurfaceMesh& surface = WeldedMesh(-1).surface;
    const Kernel::Plane_3 plane(kThroughRing.normal.x, kThroughRing.normal.y, kThroughRing.normal.z,
                                kThroughRing.distance);
    double volume = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh copy = surface;
        state.ResumeTiming();
        PMP::clip(copy, plane, PMP::parameters::clip_volume(true));
        volume = CGAL::to_double(PMP::volume(copy));
        benchmark::DoNotOptimize(volume);
    }
    state.counters["volume"] = volume;
}
BENCHMARK(CgalClipTorusRing)->Unit(benchmark::kMillisecond);
// Cold, as the tool runs: one cut in a fresh process (run it alone with --benchmark_filter).
BENCHMARK(CgalClipTorusRing)->Iterations(1)->Unit(benchmark::kMillisecond);

void CapCutTorusRingAndVolume(benchmark::State& state) {
    const Mesh& torus = WeldedMesh(-1).mesh;
    Mesh left, right;
    double volume = 0.0;
    for (auto _ : state) {
        MeshCutter::MeshCut::CutMesh(torus, kThroughRing, 1, left, right);
        volume = Volume(right);
        benchmark::DoNotOptimize(volume);
    }
    state.counters["volume"] = volume;
}
BENCHMARK(CapCutTorusRingAndVolume)->Unit(benchmark::kMillisecond);
BENCHMARK(CapCutTorusRingAndVolume)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
