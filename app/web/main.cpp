// lapidary in the browser: the game on the page's canvas, one frame per animation frame. Under Node.js
// (lapidary_node) the same game runs headless with the native command line, for comparing seeded play.
//
// The page passes its settings as the command line (Module.arguments): --window WxH from the canvas size,
// and --autoplay --orders N --seed S from ?autoplay=N&seed=S.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/lapidary/GameLoop.h"
#include "app/lapidary/Presenter.h"
#include "app/lapidary/Recorder.h"
#include "app/lapidary/Replay.h"
#include "app/lapidary/ReplayFiles.h"
#include "app/lapidary/SavedState.h"
#include "app/lapidary/WatchAgain.h"
#include "app/web/WebQuery.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/StorageRecovery.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio_al/OpenAlBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/ui/Screen.h"
#include "engine/web/LocalStorage.h"
#include "engine/web/WebFileSystem.h"
#include "engine/web/WebPreferenceStore.h"
#include "engine/web/WebTabLock.h"
#include "engine/web/WebTouchInput.h"
#include "engine/web/WebVibrator.h"

namespace {
constexpr int kExitUsage = 2;

// The run's state: main returns before the first animation frame, so nothing lives on its stack.
struct WebGame {
    Engine::LaunchOptions options;
    Engine::EngineContext engine;
    Engine::Application app;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<GameLoop> loop;
    std::unique_ptr<Engine::WebTouchInput> touch;  ///< Browser only: the page's touches and mouse.
};
std::unique_ptr<WebGame> game;

// clang-format off
EM_JS(int, lapidary_runs_in_browser, (),
      { return typeof window != 'undefined' && typeof document != 'undefined'; });

// Tells the page the run is over (an autoplay that finished), with its exit status.
EM_JS(void, lapidary_game_over, (int status), {
    if (typeof Module['onGameOver'] == 'function') {
        Module['onGameOver'](status);
    }
});

// While a bot plays at its fixed frame time, an animation frame runs as many game frames as fit in
// Module.botFrameBudgetMs (drawing the last; default 12), so a seeded game does not take real time to
// play; 0 plays one frame per animation frame.
EM_JS(double, lapidary_bot_frame_budget_ms, (), {
    const budget = Module['botFrameBudgetMs'];
    return typeof budget == 'number' ? budget : 12;
});

// Tells the page a frame ran (and was drawn): its time in ms and the scene.
EM_JS(void, lapidary_frame_ran, (double ms, const char* scene), {
    if (typeof Module['onFrame'] == 'function') {
        Module['onFrame'](ms, UTF8ToString(scene));
    }
});

// The record text of a #replay= link (length 0: none); copied into `out` of `size` bytes.
EM_JS(int, lapidary_shared_record_length, (), {
    const text = Module['replayText'];
    return typeof text == 'string' ? lengthBytesUTF8(text) : 0;
});
EM_JS(void, lapidary_shared_record_copy, (char* out, int size), {
    stringToUTF8(Module['replayText'], out, size);
});

// The page's safe-area insets in canvas pixels (0 left, 1 top, 2 right, 3 bottom); 0 without the page's
// function.
EM_JS(double, lapidary_page_inset, (int side), {
    if (typeof window.lapidarySafeAreaInsets != 'function') {
        return 0;
    }
    return window.lapidarySafeAreaInsets()[side] || 0;
});

// The completion screen's "Share": the page's link of the run, then the outcome told in the game.
EM_JS(void, lapidary_share, (), {
    if (typeof window.lapidaryShareLink != 'function') {
        return;
    }
    window.lapidaryShareLink().then((link) => {
        const message = link ? 'Link copied: send it to a friend.'
                             : (window.lapidaryShareRefused || 'This replay cannot be shared.');
        Module.ccall('lapidary_tell', null, ['string'], [message]);
    });
});

// A level watched again (1) or left (0): the page's back (a phone's back button) leaves it.
EM_JS(void, lapidary_watching, (int watching), {
    window.lapidaryWatching = watching != 0;
    if (watching) {
        history.pushState({lapidaryWatch : true}, "");
        window.lapidaryLeaveWatch = () => Module._lapidary_leave_watch();
        window.addEventListener('popstate', window.lapidaryLeaveWatch, {once : true});
    } else {
        if (window.lapidaryLeaveWatch) {
            window.removeEventListener('popstate', window.lapidaryLeaveWatch);
            window.lapidaryLeaveWatch = null;
        }
        if (history.state && history.state.lapidaryWatch) {
            history.back();
        }
    }
});

// clang-format on

std::string SharedRecord() {
    const int length = lapidary_shared_record_length();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (length > 0) {
        lapidary_shared_record_copy(text.data(), length + 1);
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool RunsInBrowser() {
    return lapidary_runs_in_browser() != 0;
}

bool preferencesSetAside = false;

// The page's preference store; an item that cannot be read is kept aside (under another key, never
// deleted) and the game starts with the default settings and no cash.
std::unique_ptr<Engine::PreferenceStore> OpenPreferences() {
    const std::string key = Engine::WebPreferenceStore::itemKey;
    try {
        return std::make_unique<Engine::WebPreferenceStore>();
    } catch (const std::exception& e) {
        const std::optional<std::string> text = Engine::LocalStorage::Get(key);
        if (!text) {
            throw;
        }
        const std::string aside = Content::StorageRecovery::AsideName(
            key, [](const std::string& name) { return Engine::LocalStorage::Size(name).has_value(); });
        if (Engine::LocalStorage::Set(aside, *text) != Engine::LocalStorage::SetResult::Done) {
            throw std::runtime_error(std::string(e.what()) + "; it could not be kept aside (" +
                                     Engine::LocalStorage::LastError() + ")");
        }
        Engine::LocalStorage::Remove(key);
        Engine::Log::Warning(std::string(e.what()) + ": kept as '" + aside + "'");
    }
    auto store = std::make_unique<Engine::WebPreferenceStore>();
    preferencesSetAside = true;
    return store;
}

// Preferences, saved files and vibration: the browser's own (localStorage, navigator.vibrate); under
// Node.js, which has no localStorage, in memory for the run.
void InstallStores(bool browser) {
    if (!browser) {
        Engine::Platform::SetFiles(std::make_unique<Engine::MemoryFileSystem>());
        Engine::Platform::SetPreferences(std::make_unique<Engine::MemoryPreferenceStore>());
        return;
    }
    Engine::Platform::SetFiles(std::make_unique<Engine::WebFileSystem>());
    Engine::Platform::SetPreferences(OpenPreferences());
    Engine::Platform::SetVibration(std::make_unique<Engine::WebVibrator>());
}

// Writes what a closed tab left pending, each save checked as a load of its catalogue would check it
// (after the catalogues are registered).
void FinishPendingSaves() {
    if (const int finished = Engine::Platform::Preferences().FinishPending(
            Engine::Platform::Files(), Content::Catalogues::CheckSavedFile);
        finished > 0) {
        Engine::Log::Info(Engine::Log::Format("Finished {0} saves an earlier visit left pending", finished));
    }
}

void Finish() {
    lapidary_game_over(game->loop->ExitStatus());
}

void AnimationFrame() {
    bool running = true;
    const double start = emscripten_get_now();
    double drawnStart = start;
    if (game->loop->BotPlays()) {
        const double budget = lapidary_bot_frame_budget_ms();
        for (;;) {
            drawnStart = emscripten_get_now();
            const bool draw = drawnStart - start >= budget;
            running = game->loop->Step(draw);
            if (draw || !running) {
                break;
            }
        }
    } else {
        if (game->touch) {
            game->touch->SetScreenSize(Engine::Screen::width(), Engine::Screen::height());
        }
        running = game->loop->Step();
    }
    if (running) {
        lapidary_frame_ran(emscripten_get_now() - drawnStart, game->app.world().ActiveSceneName().c_str());
    } else {
        emscripten_cancel_main_loop();
        Finish();
    }
}
}  // namespace

// The page's calls.
extern "C" {
// The tab was hidden (1) or shown again (0): the frames stop, and start again from where they stopped.
EMSCRIPTEN_KEEPALIVE void lapidary_set_hidden(int hidden) {
    if (!game || !game->loop || game->loop->Over()) {
        return;
    }
    if (hidden != 0) {
        // The grind stops as when the knife leaves the stone, rather than sounding on once shown again.
        for (Engine::GameObject* knife : game->app.world().FindGameObjectsWithTag("Slicer")) {
            if (auto* grind = knife->GetComponent<Engine::AudioSource>();
                grind != nullptr && grind->isPlaying()) {
                grind->Stop();
            }
        }
        Engine::AudioSystem::Current().Update(0);
        emscripten_pause_main_loop();
    } else {
        game->presenter->RestartClock();
        emscripten_resume_main_loop();
    }
}

// The run's record so far (the page's ?record), or "" without one; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* lapidary_record_text() {
    static std::string text;
    text = game && game->loop && game->loop->recorder() ? game->loop->recorder()->Record().Encode() : "";
    return text.c_str();
}

// The page's safe-area insets in canvas pixels (left, top, right, bottom). A bot plays the reference
// screen, without insets.
EMSCRIPTEN_KEEPALIVE void lapidary_set_safe_area(double left, double top, double right, double bottom) {
    if (!game || !game->loop || game->loop->BotPlays()) {
        return;
    }
    Engine::Screen::SetSafeAreaInsets(static_cast<float>(left), static_cast<float>(top),
                                      static_cast<float>(right), static_cast<float>(bottom));
}

// Read-only view for tests (WebQuery) of what is on the screen: the watched level while one is; the text
// lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* lapidary_query(const char* request, double left, double top, double width,
                                                double height) {
    static std::string answer;
    const Engine::Rect canvas(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                              static_cast<float>(height));
    if (!game) {
        answer = R"({"error":"the game has not started"})";
    } else if (WatchAgain* watch = game->loop ? game->loop->watch() : nullptr) {
        Engine::EngineContext::Use watched(watch->context());
        answer = WebQuery::Answer(watch->app().world(), request != nullptr ? request : "", canvas);
    } else {
        answer = WebQuery::Answer(game->app.world(), request != nullptr ? request : "", canvas);
    }
    return answer.c_str();
}

// A message for the player on the completion screen (the share's outcome).
EMSCRIPTEN_KEEPALIVE void lapidary_tell(const char* message) {
    if (game && game->loop && message != nullptr) {
        game->loop->TellOnCompletion(message);
    }
}

// The page's back while a level is watched again: leaves it.
EMSCRIPTEN_KEEPALIVE void lapidary_leave_watch() {
    if (game && game->loop && game->loop->watch() != nullptr) {
        game->loop->watch()->Leave();
    }
}
}

int main(int argc, char** argv) {
    std::string error;
    auto options =
        Engine::LaunchOptions::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), error);
    if (!options) {
        std::cerr << "lapidary: " << error << "\n" << Engine::LaunchOptions::Usage("lapidary");
        lapidary_game_over(kExitUsage);
        return kExitUsage;
    }
    if (options->help) {
        std::cout << Engine::LaunchOptions::Usage("lapidary");
        return 0;
    }
    // Files and screenshots have nowhere to go: Node.js plays on memory stores, a page on its storage.
    if (options->dataDir || options->offscreen || options->screenshotDir) {
        std::cerr
            << "lapidary: --data-dir, --offscreen and --screenshot-dir are not available in the browser "
               "build (it keeps its data in memory under Node.js, in the page's storage in a browser)\n";
        lapidary_game_over(kExitUsage);
        return kExitUsage;
    }
    const bool browser = RunsInBrowser();
    if (!browser) {
        // Node.js: no canvas to draw on, and silent unless a device is asked for (there is none).
        options->headless = true;
    }

    game = std::make_unique<WebGame>();
    game->options = *options;
    Engine::Application& app = game->app;
    Content::RegisterScenes(app.world().Scenes());
    std::optional<InputRecord> record;
    if (options->replay) {
        // In the browser the record comes from the page's link, under Node.js from a file.
        std::string refused;
        record = browser ? ReplayFiles::Parse(SharedRecord(), app.world().Scenes(), refused)
                         : ReplayFiles::Load(*options->replay, app.world().Scenes(), refused);
        if (!record) {
            std::cerr << "lapidary: cannot replay " << *options->replay << ": " << refused << "\n";
            game.reset();
            lapidary_game_over(kExitUsage);
            return kExitUsage;
        }
    }
    const std::string scene = record ? record->scene : options->scene.value_or(Content::kStartScene);
    if (!app.world().Scenes().Contains(scene)) {
        std::cerr << "lapidary: unknown scene \"" << scene << "\"\n";
        game.reset();
        lapidary_game_over(kExitUsage);
        return kExitUsage;
    }
    // The page starts the game once it holds the tab lock; without it another tab of the game owns the
    // saved data, and this one must not write.
    if (browser && !record && !Engine::WebTabLock::MayWrite()) {
        std::cerr << "lapidary: Lapidary is open in another tab.\n";
        game.reset();
        lapidary_game_over(1);
        return 1;
    }
    try {
        if (record) {
            SavedState::InstallInMemory(record->start);
        } else {
            InstallStores(browser);
        }
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        game.reset();
        lapidary_game_over(1);
        return 1;
    }
    const std::uint64_t seed = record ? record->seed
                                      : options->seed.value_or(static_cast<std::uint64_t>(
                                            std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine::Random::Shared().Seed(seed);
    Content::Catalogues::Register();
    Content::Sounds::Register();
    try {
        FinishPendingSaves();
    } catch (const std::exception& e) {
        std::cerr << "lapidary: " << e.what() << "\n";
        game.reset();
        lapidary_game_over(1);
        return 1;
    }
    // Then each saved item on its own: one that cannot be read is set aside and started afresh.
    std::vector<std::string> setAside = Content::StorageRecovery::CheckCatalogues();
    if (preferencesSetAside) {
        setAside.insert(setAside.begin(), "your settings and cash");
    }
    Content::StorageRecovery::Tell(setAside);

    game->presenter = std::make_unique<Presenter>(app, game->options, nullptr);
    if (options->audio.value_or(options->headless ? "null" : "openal") == "openal") {
        if (auto device = Engine::OpenAlBackend::Open()) {
            Engine::AudioSystem::Current().SetBackend(std::move(device));
        } else {
            Engine::Log::Info("no audio device could be opened: playing on without sound");
        }
    }
    if (record) {
        Engine::Screen::SetResolution(record->screenWidth, record->screenHeight);
        game->presenter->SetFitCameras(record->fitCameras);
        Engine::Screen::SetSafeAreaInsets(record->safeArea[0], record->safeArea[1], record->safeArea[2],
                                          record->safeArea[3]);
    }
    InputRecord start;
    start.contentVersion = Content::kContentVersion;
    start.seed = seed;
    start.scene = scene;
    start.screenWidth = Engine::Screen::width();
    start.screenHeight = Engine::Screen::height();
    if (browser && !record) {
        // As the page has them now, so the record starts with them (it ends if they change).
        Engine::Screen::SetSafeAreaInsets(
            static_cast<float>(lapidary_page_inset(0)), static_cast<float>(lapidary_page_inset(1)),
            static_cast<float>(lapidary_page_inset(2)), static_cast<float>(lapidary_page_inset(3)));
    }
    start.safeArea = Engine::Screen::SafeAreaInsets();
    start.fitCameras = game->presenter->FitsCameras();
    if (!record) {
        start.start = SavedState::Capture();
    }
    app.world().LoadSceneNow(scene);
    game->loop = std::make_unique<GameLoop>(app, *game->presenter, game->options, std::cout, std::cerr);
    if (record) {
        game->loop->SetReplay(std::make_unique<Replay>(app, std::move(*record), std::cout));
    } else if (options->record || browser) {
        // A page records its visit in memory, for "Watch again" and "Share" (the whole of it with
        // ?record). Level records are kept natively only: the browser's storage is too small for twenty.
        game->loop->SetRecorder(std::make_unique<Recorder>(
            app, std::move(start), !game->presenter->FixedTime(), false, options->record.has_value()));
        if (browser) {
            game->loop->SetShare([] { lapidary_share(); });
            game->loop->SetWatchChanged([](WatchAgain* watch) {
                if (game->touch) {
                    game->touch->SetTarget(watch != nullptr ? watch->viewer() : Engine::Input::State());
                }
                lapidary_watching(watch != nullptr ? 1 : 0);
            });
        }
    }
    game->presenter->SetWindowPointer(false);
    if (browser && !game->loop->BotPlays()) {
        // Touches (and the mouse where there is no touch) come from the page, not from GLFW, which
        // would add a button press at 0,0 for every touch. A bot is the only finger while it plays, on
        // a device without touch as natively, so that it plays the native game.
        game->touch = std::make_unique<Engine::WebTouchInput>(Engine::Input::State());
        game->touch->SetScreenSize(Engine::Screen::width(), Engine::Screen::height());
    }
    if (!browser) {
        while (game->loop->Step()) {
        }
        int status = game->loop->ExitStatus();
        if (options->record) {
            std::string failed;
            if (!ReplayFiles::Save(*options->record, game->loop->recorder()->Record(), failed)) {
                std::cerr << "lapidary: cannot write the record " << *options->record << ": " << failed
                          << "\n";
                status = status != 0 ? status : 1;
            }
        }
        game.reset();
        return status;
    }
    // One frame per animation frame (requestAnimationFrame); main returns now and the page lives on.
    emscripten_set_main_loop(AnimationFrame, 0, 0);
    return 0;
}
