// lapidary: the game executable.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/lapidary/GameLoop.h"
#include "app/lapidary/Presenter.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/StorageRecovery.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio_al/OpenAlBackend.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessSetup.h"
#include "engine/platform/Random.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitInUse = 2;

// Holds the fixed-step frames to real time when sound plays: the clips sound as the game plays them.
class FramePacer {
public:
    explicit FramePacer(bool realTime) : _realTime(realTime), _start(std::chrono::steady_clock::now()) {}
    void AfterFrame() {
        ++_frames;
        if (_realTime) {
            std::this_thread::sleep_until(
                _start +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(_frames * Engine::Application::kHeadlessFrameTime)));
        }
    }

private:
    bool _realTime;
    std::chrono::steady_clock::time_point _start;
    std::int64_t _frames = 0;
};

bool preferencesSetAside = false;

// The preference store; a prefs.sqlite that is no database at all (damaged) is kept aside and the game
// starts with the default settings and no cash, telling the player. One laid out otherwise (another
// program's, or a later version's) is refused, as it may hold what this version cannot read.
std::unique_ptr<Engine::PreferenceStore> OpenPreferences(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / Engine::PreferenceStore::storeFileName;
    try {
        return std::make_unique<Engine::SqlitePreferenceStore>(path);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        if (what.find("not a database") == std::string::npos && what.find("malformed") == std::string::npos) {
            throw;
        }
        const std::string aside = Content::StorageRecovery::AsideName(
            path.string(), [](const std::string& name) { return std::filesystem::exists(name); });
        std::filesystem::rename(path, aside);
        std::error_code ignored;
        std::filesystem::rename(path.string() + "-journal", aside + "-journal", ignored);
        Engine::Log::Warning(what + ": kept as " + aside);
    }
    auto store = std::make_unique<Engine::SqlitePreferenceStore>(path);
    preferencesSetAside = true;
    return store;
}

// Takes the data directory for this run: its lock, its files and preferences, and removes the temporary
// files of writes a crash cut short.
// Returns an exit status when the game cannot start: 2 when the directory cannot be used at all.
std::optional<int> OpenDataDirectory(const std::optional<std::string>& explicitDir) {
    std::filesystem::path dataDir;
    try {
        dataDir = Engine::DataDirectory::Resolve(explicitDir);
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        return kExitUsage;
    }
    try {
        auto lock =
            Engine::DataDirectoryLock::TryAcquire(dataDir, dataDir / Engine::PreferenceStore::storeFileName);
        if (!lock) {
            std::cerr << "lapidary: another copy of the game is running on " << dataDir.string()
                      << " or on its store\n";
            return kExitInUse;
        }
        Engine::Platform::SetDataLock(std::move(lock));
        auto files = std::make_unique<Engine::NativeFileSystem>(dataDir);
        if (const int removed = files->RemoveStaleTemporaries(); removed > 0) {
            Engine::Log::Info(
                Engine::Log::Format("Removed {0} temporary files left by an earlier run", removed));
        }
        Engine::Platform::SetFiles(std::move(files));
        Engine::Platform::SetPreferences(OpenPreferences(dataDir));
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        return 1;
    }
    return std::nullopt;
}
}  // namespace

int main(int argc, char** argv) {
    Engine::ProcessSetup::Harden();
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

    if (options->screenshotDir) {
        if (const std::string problem = Presenter::PrepareScreenshotDir(*options->screenshotDir);
            !problem.empty()) {
            std::cerr << "lapidary: " << problem << "\n";
            return kExitUsage;
        }
    }
    if (const std::optional<int> status = OpenDataDirectory(options->dataDir)) {
        return *status;
    }

    const std::uint64_t seed = options->seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::Shared().Seed(seed);

    Content::Catalogues::Register();
    Content::Sounds::Register();
    // After the catalogues, whose checks a pending file must pass before it replaces one.
    try {
        if (const int finished = Engine::Platform::Preferences().FinishPending(
                Engine::Platform::Files(), Content::Catalogues::CheckSavedFile);
            finished > 0) {
            Engine::Log::Info(
                Engine::Log::Format("Finished {0} saves an earlier run left pending", finished));
        }
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        return 1;
    }
    // Then each saved item on its own: one that cannot be read is set aside and started afresh.
    std::vector<std::string> setAside = Content::StorageRecovery::CheckCatalogues();
    if (preferencesSetAside) {
        setAside.insert(setAside.begin(), "your settings and cash");
    }
    Content::StorageRecovery::Tell(setAside);

    Presenter presenter(app, *options, Engine::EglOffscreenSurface::Create);
    // Headless and offscreen runs are silent unless asked. A windowed run keeps to real time through the
    // window; a run without one keeps to it only with a sound device, so sounds play as the game makes them.
    bool realTime = false;
    if (options->audio.value_or(options->headless || options->offscreen ? "null" : "openal") == "openal") {
        if (auto device = Engine::OpenAlBackend::Open()) {
            Engine::AudioSystem::Current().SetBackend(std::move(device));
            realTime = !presenter.HasWindow();
        } else {
            Engine::Log::Info("no audio device could be opened: playing on without sound");
        }
    }
    FramePacer pacer(realTime);
    app.world().LoadSceneNow(scene);
    GameLoop loop(app, presenter, *options, std::cout, std::cerr);
    while (loop.Step()) {
        pacer.AfterFrame();
    }
    return loop.ExitStatus();
}
