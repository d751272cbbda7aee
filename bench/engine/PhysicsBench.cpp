#include <benchmark/benchmark.h>

#include <memory>

#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace {

// A freshly cut piece: 5k triangles, unwelded as cut output is.
Engine::Mesh CutPiece() {
    return Engine::MeshPrimitives::Sphere(5000, 0.5f);
}

// One physics step in which the piece gets its convex collider: hull, reduction to 255 faces, body
// rebuild, simulation and contact reports (it rests on a floor).
void StepWithHullRebuild(benchmark::State& state) {
    Engine::World world;
    auto owned = std::make_unique<Engine::PhysicsWorld>();
    Engine::PhysicsWorld& physics = *owned;
    world.SetPhysics(std::move(owned));
    Engine::GameObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::BoxCollider>().size = {20, 1, 20};
    Engine::GameObject& piece = world.CreateObject("piece");
    piece.transform().SetPosition({0, 0.5f, 0});
    piece.AddComponent<Engine::Rigidbody>();
    auto& collider = piece.AddComponent<Engine::MeshCollider>();
    const auto mesh = std::make_shared<Engine::Mesh>(CutPiece());
    physics.Step(world, 0.02f);

    for (auto _ : state) {
        collider.SetSharedMesh(mesh);
        physics.Step(world, 0.02f);
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangleCount());
    state.counters["hullFaces"] = collider.Hull().faceCount();
}
BENCHMARK(StepWithHullRebuild)->Unit(benchmark::kMillisecond);

// The hull alone, reduced (255 faces) and exact (no limit).
void ConvexHullOfCutPiece(benchmark::State& state) {
    const Engine::Mesh mesh = CutPiece();
    const int maxFaces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::ConvexHull::Compute(mesh.vertices(), maxFaces));
    }
}
BENCHMARK(ConvexHullOfCutPiece)
    ->Arg(Engine::ConvexHull::kMaxFaces)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
