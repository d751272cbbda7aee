/*
 * Replays a recorded run in a second engine context, a slice at a time, as the caller's loop calls
 * Step. Construction sets the game's state aside and builds the watched application from the
 * record; destruction tears it down and puts the game's state back. Step first catches up undrawn
 * to the level's start, then adds the overlay and runs frames against a real-time clock. Leaving,
 * reaching the end, a closed window or an exception sets `_over`, after which Step does nothing.
 */
#include "app/lapidary/WatchAgain.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "app/lapidary/Presenter.h"
#include "app/lapidary/Replay.h"
#include "app/lapidary/SavedState.h"
#include "content/Catalogues.h"
#include "content/RunState.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kEscapeKey = 256;  ///< GLFW's, as the window pushes it.
constexpr int kOverlayOrder = 1000;
}  // namespace

// The game's RunState is set aside in the initialiser list, before the body registers scenes,
// catalogues and sounds for the watch.
WatchAgain::WatchAgain(Presenter& presenter, InputRecord record, std::int64_t levelStart, std::int64_t scored)
    : _presenter(presenter), _game(std::make_unique<Content::RunState>(Content::RunState::SetAside())) {
    // The watch's context is made current here and for its own calls only.
    Engine::EngineContext::Use game(Engine::EngineContext::Current());
    // The services set below belong to this new context; `game` restores the game's context on
    // leaving the constructor, also by an exception.
    _context = std::make_unique<Engine::EngineContext>();
    _fitCameras = record.fitCameras;
    _levelStart = levelStart;
    // For example, at a frame time of 1/60 s the 1.5 s hold comes to 90 frames.
    const double holdFrames =
        std::ceil(kHoldSeconds / Engine::Application::kHeadlessFrameTime);  // about, at any frame time
    // The hold cannot run past the record: scored at 1000 with a hold of 90, a record of 2000
    // frames ends at 1090, one of 1040 frames at 1040.
    _end = std::min(record.frames, scored + static_cast<std::int64_t>(holdFrames));
    SavedState::InstallInMemory(record.start);
    // Seeded before the scene loads, so random draws made while loading already follow the record.
    Engine::Random::Shared().Seed(record.seed);
    _app = std::make_unique<Engine::Application>();
    Content::RegisterScenes(_app->world().Scenes());
    Content::Catalogues::Register();
    Content::Sounds::Register();
    Engine::Screen::SetResolution(record.screenWidth, record.screenHeight);
    Engine::Screen::SetSafeAreaInsets(record.safeArea[0], record.safeArea[1], record.safeArea[2],
                                      record.safeArea[3]);
    // Copied because `record` is moved into the replay before the scene is loaded.
    const std::string scene = record.scene;
    // `_discard` has no buffer, so what the replay prints goes nowhere.
    _replay = std::make_unique<Replay>(*_app, std::move(record), _discard);
    _app->world().LoadSceneNow(scene);
}

// The parts go in reverse order of their making, with the watch's context current: the replay
// refers to the application, so it goes first.
WatchAgain::~WatchAgain() {
    {
        Engine::EngineContext::Use watch(*_context);
        _back = nullptr;
        _replay.reset();
        _app.reset();
        _context.reset();
    }
    // After the block, when the game's context is current again.
    _game->PutBack();
}

bool WatchAgain::Step(bool draw) {
    if (_over) {
        return false;
    }
    // Asked before the watch's context becomes current; an escape taken here ends the watch in
    // this same Step, without a frame.
    if (_presenter.TakeEscape()) {
        _leaving = true;
    }
    Engine::EngineContext::Use watch(*_context);
    try {
        const std::int64_t frame = _app->world().GetClock().FrameCount();
        if (_leaving || frame >= _end) {
            _over = true;
            return false;
        }
        // A catch-up Step draws nothing, yet returns true so that the caller keeps stepping.
        if (frame < _levelStart) {
            CatchUp();
            return true;
        }
        if (!_showing) {
            ShowOverlay();
            _showing = true;
            // The clock starts with the first shown frame, so time spent catching up does not
            // count as lag.
            _shownSince = std::chrono::steady_clock::now();
        }
        // At the recorded pace: frames that fell behind real time (a slower display than the recorded
        // one) run undrawn, a few per step, before the one drawn.
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - *_shownSince).count();
        // With 0.04 s played, 0.09 s elapsed and frames of 0.02 s, two run undrawn (to 0.08 s) and
        // the third is left for drawing. The test against `_end` keeps a last frame for that drawn
        // one.
        for (int behind = 0; behind < kMaxSkippedFrames && _played + _replay->FrameSeconds() < elapsed &&
                             _app->world().GetClock().FrameCount() + 1 < _end;
             ++behind) {
            if (!RunShownFrame(false)) {
                return false;
            }
        }
        if (!RunShownFrame(draw)) {
            return false;
        }
        // Takes effect at the next Step; this one has already run its frame and returns true.
        if (BackPressed()) {
            _leaving = true;
        }
    } catch (const std::exception& e) {
        // A replay that goes elsewhere (or fails) ends the watch; the game goes on as it was.
        Engine::Log::Warning(std::string("the level could not be watched again: ") + e.what());
        // Set only here, so an empty problem means the watch ended by its end, by leaving or by a
        // closed window.
        _problem = "This replay could not be shown.";
        _over = true;
        return false;
    }
    return true;
}

// Runs one recorded frame between the replay's BeforeFrame and AfterFrame. AfterFrame may throw,
// which Step turns into the end of the watch.
bool WatchAgain::RunShownFrame(bool draw) {
    _replay->BeforeFrame();
    // Read once, so the frame, the played time and the viewer's input all advance by the same
    // amount.
    const double seconds = _replay->FrameSeconds();
    if (!_presenter.FrameOf(*_app, seconds, _fitCameras, _viewer, draw)) {
        _windowClosed = true;
        _over = true;
        return false;
    }
    _played += seconds;
    _replay->AfterFrame();
    _viewer.NewFrame(static_cast<float>(seconds));
    return true;
}

// Runs undrawn frames until the level starts or the budget is spent. The clock is checked only
// between frames, so a Step may overrun: frames of 0.006 s stop after the fourth, at 0.024 s.
bool WatchAgain::CatchUp() {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(kCatchUpBudget));
    Engine::World& world = _app->world();
    // Tested at the bottom, so each call advances at least one frame however slow the frames are.
    do {
        _replay->BeforeFrame();
        if (_fitCameras) {
            Engine::RenderSystem::FitCameras(world, Engine::Screen::width(), Engine::Screen::height(),
                                             Engine::Screen::ReferenceFrame());
        }
        _app->Frame(_replay->FrameSeconds());
        Engine::RenderSystem::Current().Render(world, Engine::Screen::width(), Engine::Screen::height(),
                                               false);
        _replay->AfterFrame();
    } while (world.GetClock().FrameCount() < _levelStart && std::chrono::steady_clock::now() < until);
    return true;
}

void WatchAgain::ShowOverlay() {
    // Pointers pass through it: the recorded finger plays the level below, the player's own is read
    // here against the pill's rect.
    Engine::GameObject& canvas = Content::UiKit::Canvas(_app->world(), "Watch Overlay", kOverlayOrder);
    Engine::Image& back =
        Content::UiKit::Panel(canvas.transform(), "Watch Back", Content::EdgeBar({0.11f, 0.955f}, {200, 96}),
                              Content::UiKit::kButton);
    back.cornerRadius = 48;
    // Not owned: it lives in the watched world, and the destructor clears it before that world
    // goes.
    _back = back.gameObject().GetComponent<Engine::RectTransform>();
    _back->raycastTarget = false;
    Content::UiKit::Label(back.transform(), "Watch Back Label", "Back", {{0.5f, 0.5f}, {180, 80}}).bold =
        true;
    Engine::Image& tag =
        Content::UiKit::Panel(canvas.transform(), "Watch Tag", Content::EdgeBar({0.89f, 0.955f}, {200, 80}),
                              Content::UiKit::kPanel);
    tag.cornerRadius = 40;
    tag.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    Content::UiKit::Label(tag.transform(), "Watch Tag Label", "Replay", {{0.5f, 0.5f}, {180, 64}},
                          Content::UiKit::kGold)
        .fontSize = 40;
}

// Callers outside Step have the game's context current, so the watch's is made current for the
// measurement; BackPressed runs inside Step and needs no switch.
std::optional<Engine::Rect> WatchAgain::BackRect() {
    if (_back == nullptr) {
        return std::nullopt;
    }
    Engine::EngineContext::Use watch(*_context);
    return _back->ScreenRect();
}

bool WatchAgain::BackPressed() {
    if (_viewer.GetKeyDown(kEscapeKey)) {
        return true;
    }
    if (_back == nullptr) {
        return false;
    }
    const Engine::Rect rect = _back->ScreenRect();
    auto inside = [&](const Engine::Vector2& p) { return rect.Contains(p); };
    // Release counts, not press: letting go outside the pill does not leave.
    if (_viewer.GetMouseButtonUp(0)) {
        const Engine::Vector3 at = _viewer.mousePosition();
        if (inside({at.x, at.y})) {
            return true;
        }
    }
    // Touches follow the same rule, and only the Ended phase counts.
    for (const Engine::Touch& touch : _viewer.touches()) {
        if (touch.phase == Engine::TouchPhase::Ended && inside(touch.position)) {
            return true;
        }
    }
    return false;
}
