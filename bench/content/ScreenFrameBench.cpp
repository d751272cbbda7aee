// The game's screens drawn offscreen at 540 x 960 through EGL (llvmpipe on a machine without a GPU): the
// time of a whole drawn frame (extraction, submission, resolve and the driver finishing it) as median and
// 99th percentile over the iterations, and the draw calls of the frame, user interface and previews
// included. The game's frame itself (scripts, physics) is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/lapidary/Presenter.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "core/common/PersistAcrossScenes.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/EngineContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "management/OrderFactory.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrameTime = 1.0 / 60.0;

void Frames(Engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.Frame(kFrameTime);
    }
}

bool Click(Engine::World& world, const char* button) {
    Engine::GameObject* object = world.Find(button);
    if (object == nullptr || object->GetComponent<Engine::Button>() == nullptr) {
        return false;
    }
    object->GetComponent<Engine::Button>()->onClick.Invoke();
    Frames(world, 3);
    return true;
}

// Reaches `scene` the way a player does from the order screen; false when it cannot.
bool Reach(Engine::World& world, const std::string& scene) {
    const char* first = scene == Content::kShopScene ? Content::kShopScene : Content::kOrdersScene;
    if (!world.LoadSceneNow(first)) {
        return false;
    }
    Frames(world, 3);
    if (scene == Content::kRawStonesScene || scene == Content::kLevelScene) {
        if (!Click(world, "Accept Button")) {
            return false;
        }
    }
    if (scene == Content::kLevelScene && !Click(world, "Confirm Button")) {
        return false;
    }
    Frames(world, 30);  // the knife's first stroke is still ahead; the stone, ghost and knife show
    return world.ActiveSceneName() == scene;
}

void BM_ScreenFrame(benchmark::State& state, const std::string& scene) {
    Engine::EngineContext context;
    Engine::Screen::SetResolution(kWidth, kHeight);
    Content::Catalogues::Register();
    // Each screen plays from a fresh start: no order drawn, no persistent objects of an earlier world.
    Management::OrderFactory::ResetRunState();
    Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    std::string error;
    auto surface = Engine::EglOffscreenSurface::Create(kWidth, kHeight, error);
    if (!surface) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    auto owned = std::make_unique<Engine::GlRenderer>(std::move(surface));
    Engine::GlRenderer& renderer = *owned;
    Engine::RenderSystem& render = Engine::RenderSystem::Current();
    render.SetBackend(std::move(owned));
    render.previewRect = Presenter::PreviewRect;
    {
        Engine::World world;
        Content::RegisterScenes(world.Scenes());
        if (!Reach(world, scene)) {
            state.SkipWithError(("cannot reach the " + scene + " screen").c_str());
            render.SetBackend(nullptr);
            return;
        }
        Engine::RenderSystem::FitCameras(world, kWidth, kHeight);
        std::vector<double> times;
        for (auto _ : state) {
            world.Frame(kFrameTime);
            const auto start = std::chrono::steady_clock::now();
            render.Render(world, kWidth, kHeight);
            renderer.Finish();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            times.push_back(seconds);
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            auto at = [&](double q) {
                return times[std::min(times.size() - 1,
                                      static_cast<std::size_t>(q * static_cast<double>(times.size())))] *
                       1e3;
            };
            state.counters["median_ms"] = at(0.5);
            state.counters["p99_ms"] = at(0.99);
        }
        state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
    }
    render.SetBackend(nullptr);
}
// The renderer's submission of one screen's frame (extracted once beforehand), warm: the same frame again
// and again with its meshes uploaded, the resolve and the driver's finishing left out of the timing. On
// llvmpipe the rasterising runs on the driver's own threads, so the CPU column is the submitting thread's.
void BM_ScreenSubmit(benchmark::State& state, const std::string& scene) {
    Engine::EngineContext context;
    Engine::Screen::SetResolution(kWidth, kHeight);
    Content::Catalogues::Register();
    Management::OrderFactory::ResetRunState();
    Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    std::string error;
    auto surface = Engine::EglOffscreenSurface::Create(kWidth, kHeight, error);
    if (!surface) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    Engine::GlRenderer renderer(std::move(surface));
    Engine::World world;
    Content::RegisterScenes(world.Scenes());
    if (!Reach(world, scene)) {
        state.SkipWithError(("cannot reach the " + scene + " screen").c_str());
        return;
    }
    Engine::RenderSystem::FitCameras(world, kWidth, kHeight);
    world.Frame(kFrameTime);
    Engine::RenderFrame frame;
    Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame, Presenter::PreviewRect);
    renderer.Draw(frame);
    renderer.Finish();
    for (auto _ : state) {
        renderer.Submit(frame);
        state.PauseTiming();
        renderer.Resolve();
        renderer.Finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
}
BENCHMARK_CAPTURE(BM_ScreenSubmit, Level, std::string(Content::kLevelScene))->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_ScreenFrame, Orders, std::string(Content::kOrdersScene))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, Level, std::string(Content::kLevelScene))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, Shop, std::string(Content::kShopScene))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
