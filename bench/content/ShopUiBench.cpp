// Building the shop page's user interface for one frame at 540 x 960: the draw list's commands are the
// UI pass's draw calls.
#include <benchmark/benchmark.h>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRenderer.h"

namespace {

void BM_ShopPageUiBuild(benchmark::State& state) {
    Engine::EngineContext context;
    Engine::Screen::SetResolution(540, 960);
    Content::Catalogues::Register();
    Engine::World world;
    Content::RegisterScenes(world.Scenes());
    if (!world.LoadSceneNow(Content::kShopScene)) {
        state.SkipWithError("no shop scene");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        world.Frame(1.0 / 60.0);
    }
    Engine::UiDrawList list;
    for (auto _ : state) {
        Engine::UiRenderer::Build(world, list);
        benchmark::DoNotOptimize(list.indices.data());
    }
    state.counters["drawCalls"] = static_cast<double>(list.commands.size());
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
}
BENCHMARK(BM_ShopPageUiBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
