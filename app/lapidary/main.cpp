// lapidary: the game executable.
#include <chrono>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/lapidary/Autoplay.h"
#include "app/lapidary/Presenter.h"
#include "app/lapidary/SlicerLabAutoplay.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {
constexpr int kExitUsage = 2;
constexpr std::int64_t kDefaultHeadlessFrames = 600;
constexpr std::int64_t kAutoplayFrameLimit = 2'000'000;

// Runs frames with the bot acting before each, until it is done or `limit` frames have passed.
template <class Bot>
int RunBot(Presenter& presenter, Bot& bot, std::int64_t limit) {
    try {
        for (std::int64_t frame = 0; frame < limit && !bot.Done(); ++frame) {
            bot.BeforeFrame();
            if (!presenter.Frame()) {
                return 0;  // the window was closed
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        return 1;
    }
    if (!bot.Done()) {
        std::cerr << "lapidary: autoplay did not finish in " << limit << " frames\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "lapidary";
    std::string error;
    const auto options =
        Engine::LaunchOptions::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
    if (!options) {
        std::cerr << "lapidary: " << error << "\n" << Engine::LaunchOptions::Usage(program);
        return kExitUsage;
    }
    if (options->help) {
        std::cout << Engine::LaunchOptions::Usage(program);
        return 0;
    }

    // The engine's state for the run: the services set below are closed in order when main returns.
    Engine::EngineContext engine;
    Engine::Application app;
    Content::RegisterScenes(app.world().Scenes());
    const std::string scene = options->scene.value_or(Content::kStartScene);
    if (!app.world().Scenes().Contains(scene)) {
        std::cerr << "lapidary: unknown scene \"" << scene << "\"; scenes are:";
        for (const std::string& name : app.world().Scenes().Names()) {
            std::cerr << " " << name;
        }
        std::cerr << "\n";
        return kExitUsage;
    }

    try {
        const auto dataDir = Engine::DataDirectory::Resolve(options->dataDir);
        Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(dataDir));
        Engine::Platform::SetPreferences(
            std::make_unique<Engine::SqlitePreferenceStore>(dataDir / "prefs.sqlite"));
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        return 1;
    }

    const std::uint64_t seed = options->seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::Shared().Seed(seed);

    Content::Catalogues::Register();

    Presenter presenter(app, *options);
    app.world().LoadSceneNow(scene);
    if (options->autoplay) {
        // The slicer lab has its own script; everywhere else the bot plays orders.
        if (scene == Content::kSlicerLabScene) {
            SlicerLabAutoplay bot(app, std::cout);
            return RunBot(presenter, bot, options->frames.value_or(kAutoplayFrameLimit));
        }
        Autoplay bot(app, options->orders.value_or(1), std::cout);
        return RunBot(presenter, bot, options->frames.value_or(kAutoplayFrameLimit));
    }
    // Headless and offscreen runs stop after a number of frames; a window runs until it is closed unless
    // a number is given.
    const std::int64_t frames = options->frames.value_or(
        presenter.HasWindow() ? std::numeric_limits<std::int64_t>::max() : kDefaultHeadlessFrames);
    for (std::int64_t i = 0; i < frames && !app.QuitRequested(); ++i) {
        if (!presenter.Frame()) {
            break;
        }
    }
    return 0;
}
