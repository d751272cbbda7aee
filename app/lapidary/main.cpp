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
#include "app/lapidary/Recorder.h"
#include "app/lapidary/Replay.h"
#include "app/lapidary/ReplayFiles.h"
#include "app/lapidary/SavedState.h"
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
#include "engine/ui/Screen.h"

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitInUse = 2;

// Holds the frames to real time when sound plays (the clips sound as the game plays them) or a replay is
// drawn (at its recorded frame times, times the speed asked for).
class FramePacer {
public:
    // `speed`: game seconds per real second.
    explicit FramePacer(bool realTime, double speed = 1.0)
        : _realTime(realTime), _speed(speed), _start(std::chrono::steady_clock::now()) {}
    // After each frame, with the game time it lasted.
    void AfterFrame(double seconds) {
        _played += seconds;
        if (_realTime) {
            std::this_thread::sleep_until(Due(_played));
        }
    }
    // Whether the next frame is worth drawing: not when the frames run behind real time (a fast replay).
    bool DrawDue() const {
        return !_realTime ||
               std::chrono::steady_clock::now() <= Due(_played + Engine::Application::kHeadlessFrameTime);
    }

private:
    std::chrono::steady_clock::time_point Due(double played) const {
        return _start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(played / _speed));
    }

    bool _realTime;
    double _speed;
    std::chrono::steady_clock::time_point _start;
    double _played = 0;  ///< Game seconds.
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
    std::optional<InputRecord> record;
    if (options->replay) {
        std::string refused;
        record = ReplayFiles::Load(*options->replay, app.world().Scenes(), refused);
        if (!record) {
            std::cerr << "lapidary: cannot replay " << *options->replay << ": " << refused << "\n";
            return kExitUsage;
        }
    }
    const std::string scene = record ? record->scene : options->scene.value_or(Content::kStartScene);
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
    if (record) {
        // A replay plays on the record's saved state, in memory: the player's own is not touched.
        SavedState::InstallInMemory(record->start);
    } else if (const std::optional<int> status = OpenDataDirectory(options->dataDir)) {
        return *status;
    }

    const std::uint64_t seed = record ? record->seed
                                      : options->seed.value_or(static_cast<std::uint64_t>(
                                            std::chrono::steady_clock::now().time_since_epoch().count()));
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
    if (record) {
        Engine::Screen::SetResolution(record->screenWidth, record->screenHeight);
        presenter.SetFitCameras(record->fitCameras);
        Engine::Screen::SetSafeAreaInsets(record->safeArea[0], record->safeArea[1], record->safeArea[2],
                                          record->safeArea[3]);
        // Drawn replays keep to real time (times the speed asked for); headless ones run as fast as they can.
        realTime = !options->headless;
    }
    InputRecord start;
    start.contentVersion = Content::kContentVersion;
    start.seed = seed;
    start.scene = scene;
    start.screenWidth = Engine::Screen::width();
    start.screenHeight = Engine::Screen::height();
    start.safeArea = Engine::Screen::SafeAreaInsets();
    start.fitCameras = presenter.FitsCameras();
    if (!record) {
        start.start = SavedState::Capture();
    }
    FramePacer pacer(realTime, record ? options->replaySpeed : 1.0);
    app.world().LoadSceneNow(scene);
    GameLoop loop(app, presenter, *options, std::cout, std::cerr);
    if (record) {
        loop.SetReplay(std::make_unique<Replay>(app, std::move(*record), std::cout));
    } else {
        // Every run keeps its levels' records; --record keeps the whole run's too.
        loop.SetRecorder(std::make_unique<Recorder>(app, std::move(start), !presenter.FixedTime(), true,
                                                    options->record.has_value()));
    }
    while (loop.Step(pacer.DrawDue())) {
        pacer.AfterFrame(presenter.LastFrameSeconds());
    }
    int status = loop.ExitStatus();
    if (options->record) {
        std::string failed;
        if (!ReplayFiles::Save(*options->record, loop.recorder()->Record(), failed)) {
            std::cerr << "lapidary: cannot write the record " << *options->record << ": " << failed << "\n";
            status = status != 0 ? status : 1;
        }
    }
    return status;
}
