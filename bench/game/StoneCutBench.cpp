// One physics step plus one knife cut of a level's stone that has already been cut 40 times, with the
// collider's hull rebuilt, as the knife-driven cutter does it in a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/Catalogues.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/MeshCutterV2.h"
#include "mesh_cutter/MeshCut.h"

namespace {

// One cut as the knife's cutter makes it: the part below destroyed, the kept mesh tidied.
void CutOnce(Engine::World& world, Engine::GameObject& stone, const Engine::Vector3& point,
             const std::shared_ptr<const Engine::Material>& front,
             const std::shared_ptr<const Engine::Material>& back) {
    const auto pieces = MeshCutter::MeshCut::Cut(stone, point, Engine::Vector3(0, -1, 0), front, back);
    world.Destroy(*pieces[1]);
    Game::MeshCutterV2::TidyAfterCut(stone);
}

void BM_StoneStepAndCutAfter40Cuts(benchmark::State& state) {
    Content::Catalogues::Register();
    Engine::World world;
    world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
    const auto rawStone = Content::Catalogues::RawStoneShapes()->Get("Nugget");
    const auto material = Content::Catalogues::GemMaterials()->Get("Ruby");
    Engine::GameObject& stone = world.Instantiate(*rawStone->shapeModel);
    stone.GetComponent<Engine::MeshRenderer>()->materials = {material->rawMaterial};

    // 40 shallow cuts from below, the stone turned a little between them, as strokes on many faces do.
    for (int i = 0; i < 40; ++i) {
        stone.transform().SetRotation(Engine::Quaternion::Euler(37.0f * i, 61.0f * i, 13.0f * i));
        CutOnce(world, stone, Engine::Vector3(0, -0.55f, 0), material->cutFrontMaterial,
                material->cutBackMaterial);
        world.Frame(0.02);
    }
    const Engine::Mesh after40 = *stone.GetComponent<Engine::MeshFilter>()->sharedMesh;
    const Engine::Quaternion pose = Engine::Quaternion::Euler(20, 200, 5);
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<Engine::Mesh>(after40);
        stone.GetComponent<Engine::MeshFilter>()->SetMesh(fresh);
        stone.GetComponent<Engine::MeshCollider>()->SetSharedMesh(fresh);
        stone.transform().SetRotation(pose);
        world.Frame(0.02);  // settle the body for this mesh outside the timing
        state.ResumeTiming();

        CutOnce(world, stone, Engine::Vector3(0, -0.5f, 0), material->cutFrontMaterial,
                material->cutBackMaterial);
        world.Frame(0.02);  // one physics step: the collider's hull is rebuilt from the cut mesh
    }
    state.counters["stoneTriangles"] = after40.triangleCount();
}
BENCHMARK(BM_StoneStepAndCutAfter40Cuts)->Unit(benchmark::kMillisecond);

// A level's raw stone set up as the game does it, outside the timing.
struct Bench {
    Engine::World world;
    Engine::GameObject* stone = nullptr;
    std::shared_ptr<const Engine::Material> front, back;
    Bench() {
        Content::Catalogues::Register();
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        const auto rawStone = Content::Catalogues::RawStoneShapes()->Get("Nugget");
        const auto material = Content::Catalogues::GemMaterials()->Get("Ruby");
        stone = &world.Instantiate(*rawStone->shapeModel);
        stone->GetComponent<Engine::MeshRenderer>()->materials = {material->rawMaterial};
        front = material->cutFrontMaterial;
        back = material->cutBackMaterial;
        // What the knife's cutter does when the level gives it its stone.
        Game::MeshCutterV2::WarmUp(*stone->GetComponent<Engine::MeshFilter>()->sharedMesh);
        world.Frame(0.02);
    }
};

// Cold: the level's first knife cut in a fresh process, after the level's load (its stone given to the
// cutter, which warms up on it). Meaningful only run alone, in a process of its own: bench/cold-cut.sh
// runs it so.
void BM_StoneFirstCutCold(benchmark::State& state) {
    Bench bench;
    const int triangles = bench.stone->GetComponent<Engine::MeshFilter>()->sharedMesh->triangleCount();
    for (auto _ : state) {
        CutOnce(bench.world, *bench.stone, Engine::Vector3(0, -0.5f, 0), bench.front, bench.back);
    }
    state.counters["stoneTriangles"] = triangles;
}
BENCHMARK(BM_StoneFirstCutCold)->Iterations(1)->Unit(benchmark::kMicrosecond);

// Warm: a later cut of the same stone, by the same plane as the cold first cut, after two cuts elsewhere
// (the cutter's storage grown); the raw mesh is put back outside the timing.
void BM_StoneLaterCut(benchmark::State& state) {
    Bench bench;
    const auto raw = bench.stone->GetComponent<Engine::MeshFilter>()->sharedMesh;
    const Engine::Mesh rawMesh = *raw;
    for (const float y : {-0.6f, -0.55f}) {
        CutOnce(bench.world, *bench.stone, Engine::Vector3(0, y, 0), bench.front, bench.back);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<Engine::Mesh>(rawMesh);
        bench.stone->GetComponent<Engine::MeshFilter>()->SetMesh(fresh);
        bench.stone->GetComponent<Engine::MeshCollider>()->SetSharedMesh(fresh);
        state.ResumeTiming();
        CutOnce(bench.world, *bench.stone, Engine::Vector3(0, -0.5f, 0), bench.front, bench.back);
    }
    state.counters["stoneTriangles"] = rawMesh.triangleCount();
}
BENCHMARK(BM_StoneLaterCut)->Unit(benchmark::kMicrosecond);

}  // namespace
