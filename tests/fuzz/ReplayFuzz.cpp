// A record read from arbitrary bytes: refused with a message, or played (at most kMaxFrames frames of
// it) to its end or to a clear divergence; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/lapidary/Replay.h"
#include "app/lapidary/ReplayFiles.h"
#include "app/lapidary/SavedState.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace {
constexpr std::int64_t kMaxFrames = 900;  ///< 15 s of play: a short level's start.
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::EngineContext engine;
    Engine::Application app;
    Content::RegisterScenes(app.world().Scenes());
    std::string error;
    auto record = ReplayFiles::Parse(text, app.world().Scenes(), error);
    if (!record) {
        if (error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    SavedState::InstallInMemory(record->start);
    Engine::Random::Shared().Seed(record->seed);
    Content::Catalogues::Register();
    Engine::Screen::SetResolution(record->screenWidth, record->screenHeight);
    app.world().LoadSceneNow(record->scene);
    const bool fit = record->fitCameras;
    std::ostringstream out;
    Replay replay(app, std::move(*record), out);
    try {
        for (std::int64_t frame = 0; frame < kMaxFrames && !replay.Done(); ++frame) {
            replay.BeforeFrame();
            if (fit) {
                Engine::RenderSystem::FitCameras(app.world(), Engine::Screen::width(),
                                                 Engine::Screen::height(), Engine::Screen::ReferenceFrame());
            }
            app.Frame(replay.FrameSeconds());
            replay.AfterFrame();
        }
    } catch (const Replay::Diverged& e) {
        if (std::string_view(e.what()).empty()) {
            std::abort();
        }
    }
    return 0;
}
