// The renderer on the level's screen, drawn offscreen at 540x960 through EGL: the CPU time to extract and
// submit a frame, its draw calls, and the re-upload of a cut stone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Catalogues.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/World.h"
#include "mesh_cutter/MeshCut.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::unique_ptr<Engine::GlRenderer> OpenRenderer(benchmark::State& state) {
    std::string error;
    auto surface = Engine::EglOffscreenSurface::Create(kWidth, kHeight, error);
    if (!surface) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return nullptr;
    }
    return std::make_unique<Engine::GlRenderer>(std::move(surface));
}

Engine::GameObject& Drawn(Engine::World& world, const char* name, Engine::Vector3 position,
                          std::shared_ptr<Engine::Mesh> mesh,
                          std::vector<std::shared_ptr<const Engine::Material>> materials) {
    Engine::GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<Engine::MeshFilter>().sharedMesh = std::move(mesh);
    object.AddComponent<Engine::MeshRenderer>().materials = std::move(materials);
    return object;
}

// The level's 3D content as the game stages it: a raw stone cut 20 times (raw and cap sub-meshes, three
// materials), the gem's ghost inside, the knife and the green band, seen by the level's camera.
void BuildLevel(Engine::World& world) {
    Content::Catalogues::Register();
    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0.2f, -6});
    cameraObject.AddComponent<Engine::Camera>().FitTo(kWidth, kHeight);
    const auto material = Content::Catalogues::GemMaterials()->Get("Ruby");
    const auto raw = Content::Catalogues::RawStoneShapes()->Get("Nugget");
    Engine::GameObject& stone = world.Instantiate(*raw->shapeModel);
    stone.transform().SetPosition({0, 0.6f, 0});
    stone.GetComponent<Engine::MeshRenderer>()->materials = {material->rawMaterial};
    for (int i = 0; i < 20; ++i) {
        stone.transform().SetRotation(Engine::Quaternion::Euler(37.0f * i, 61.0f * i, 13.0f * i));
        const auto pieces =
            MeshCutter::MeshCut::Cut(stone, Engine::Vector3(0, 0.1f, 0), Engine::Vector3(0, -1, 0),
                                     material->cutFrontMaterial, material->cutBackMaterial);
        world.Destroy(*pieces[1]);
        world.Frame(0.02);
    }
    const auto shape = Content::Catalogues::GemShapes()->Get("Round Brilliant");
    Engine::GameObject& ghost = world.Instantiate(*shape->shapeModel, &stone.transform());
    ghost.GetComponent<Engine::MeshRenderer>()->materials = {Content::Catalogues::GemProjectionMaterial()};
    auto steel = std::make_shared<Engine::Material>();
    steel->shading = Engine::Shading::Metal;
    auto band = std::make_shared<Engine::Material>();
    band->shading = Engine::Shading::Unlit;
    band->transparent = true;
    Drawn(world, "Knife", {0, -0.8f, 0},
          std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box({2.2f, 0.06f, 1})), {steel});
    Drawn(world, "Green Zone", {0, 0.29f, 0},
          std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box({2.6f, 0.1f, 1.6f})), {band});
    world.Frame(0.02);
}

// Extraction, submission and the multisample resolve, as a frame is drawn.
void BM_LevelFrameExtractAndSubmit(benchmark::State& state) {
    auto renderer = OpenRenderer(state);
    if (!renderer) {
        return;
    }
    Engine::World world;
    BuildLevel(world);
    Engine::RenderFrame frame;
    for (auto _ : state) {
        Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame);
        renderer->Draw(frame);
        state.PauseTiming();
        renderer->Finish();  // the GPU's work is not the renderer's CPU time
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer->DrawCallsLastFrame();
}
BENCHMARK(BM_LevelFrameExtractAndSubmit)->Unit(benchmark::kMillisecond);

// The submission alone (the frame extracted beforehand, the resolve left out): the renderer's GL calls.
void BM_LevelFrameSubmit(benchmark::State& state) {
    auto renderer = OpenRenderer(state);
    if (!renderer) {
        return;
    }
    Engine::World world;
    BuildLevel(world);
    Engine::RenderFrame frame;
    Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame);
    for (auto _ : state) {
        renderer->Submit(frame);
        state.PauseTiming();
        renderer->Resolve();
        renderer->Finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer->DrawCallsLastFrame();
}
BENCHMARK(BM_LevelFrameSubmit)->Unit(benchmark::kMicrosecond);

// The resolve alone, after a submitted frame: on llvmpipe it waits for the frame's rasterising.
void BM_LevelFrameResolve(benchmark::State& state) {
    auto renderer = OpenRenderer(state);
    if (!renderer) {
        return;
    }
    Engine::World world;
    BuildLevel(world);
    Engine::RenderFrame frame;
    Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame);
    for (auto _ : state) {
        state.PauseTiming();
        renderer->Submit(frame);
        state.ResumeTiming();
        renderer->Resolve();
        state.PauseTiming();
        renderer->Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelFrameResolve)->Unit(benchmark::kMicrosecond);

// The extraction alone: the renderer's own CPU share of the frame, without the GL driver's (on llvmpipe
// the driver rasterises on the CPU, partly on the calling thread).
void BM_LevelFrameExtract(benchmark::State& state) {
    Engine::World world;
    BuildLevel(world);
    Engine::RenderFrame frame;
    for (auto _ : state) {
        Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame);
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    state.counters["draw_calls"] = frame.DrawCalls();
}
BENCHMARK(BM_LevelFrameExtract)->Unit(benchmark::kMicrosecond);

// A 2k-triangle stone after a cut: its one upload (vertices and indices) as the renderer makes it.
void BM_ReuploadCutStone(benchmark::State& state) {
    auto renderer = OpenRenderer(state);
    if (!renderer) {
        return;
    }
    auto mesh = std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Sphere(2000, 0.5f));
    std::vector<Engine::Vector3> vertices = mesh->vertices();
    for (auto _ : state) {
        state.PauseTiming();
        mesh->SetVertices(vertices);  // a new revision, as a cut leaves
        renderer->Finish();
        state.ResumeTiming();
        renderer->UploadIfStale(mesh);
    }
    state.counters["triangles"] = mesh->triangleCount();
}
BENCHMARK(BM_ReuploadCutStone)->Unit(benchmark::kMicrosecond);

}  // namespace
