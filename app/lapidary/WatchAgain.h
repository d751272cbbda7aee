#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/lapidary/InputRecord.h"
#include "engine/app/Application.h"
#include "engine/input/InputState.h"
#include "engine/math/Rect.h"
#include "engine/platform/EngineContext.h"

namespace Content {
class RunState;
}  // namespace Content

namespace Engine {
class RectTransform;
}  // namespace Engine

class Presenter;
class Replay;

// A level just played, watched again in the game's window: the run's record replayed in an engine
// context of its own (in-memory stores filled from the record's start, its own world, input and
// analytics) while the game itself is paused and untouched. The frames before the level run undrawn,
// as fast as they can; from the level's first frame on each Step runs one recorded frame and draws it in
// the game's place. A "Back" pill on top, the Escape key (or the page's back) leaves at any time; it
// ends by itself a moment after the order was scored, and when the replay goes elsewhere.
//
// The game's context must be current when it is made and at each Step; the watch's is current only
// inside its calls.
class WatchAgain {
public:
    static constexpr double kHoldSeconds = 1.5;     ///< Of the completion screen after the score.
    static constexpr double kCatchUpBudget = 0.02;  ///< Seconds of undrawn frames per Step.
    static constexpr int kMaxSkippedFrames = 4;     ///< Undrawn frames per Step when behind real time.

    // `record`: the run so far; `levelStart`, `scored`: the frames where the level began and was scored.
    WatchAgain(Presenter& presenter, InputRecord record, std::int64_t levelStart, std::int64_t scored);
    ~WatchAgain();
    WatchAgain(const WatchAgain&) = delete;
    WatchAgain& operator=(const WatchAgain&) = delete;

    // One frame (drawn when `draw`); false once the watch is over, without a frame.
    bool Step(bool draw = true);
    // Leaves at the next Step (the page's back).
    void Leave() { _leaving = true; }
    // Why the watch stopped early (the replay went elsewhere); empty otherwise.
    const std::string& Problem() const { return _problem; }
    // Whether the window was closed while watching (the game then ends too).
    bool WindowClosed() const { return _windowClosed; }
    // The watched level's frames are being drawn (the undrawn ones before it are over).
    bool Showing() const { return _showing; }
    // Where the player's pointer goes while watching (the window's goes there by itself; a page's
    // touches are sent here).
    Engine::InputState& viewer() { return _viewer; }
    // The "Back" pill on the screen, in pixels; none before the level shows.
    std::optional<Engine::Rect> BackRect();
    // The watch's context, current while a `Use` of it lives (to reach the watched world).
    Engine::EngineContext& context() { return *_context; }
    Engine::Application& app() { return *_app; }

private:
    bool CatchUp();
    // One frame of the level shown; false when the window was closed.
    bool RunShownFrame(bool draw);
    void ShowOverlay();
    bool BackPressed();

    Presenter& _presenter;
    std::unique_ptr<Content::RunState> _game;  ///< The game's process-wide state, set aside while watching.
    std::unique_ptr<Engine::EngineContext> _context;
    std::unique_ptr<Engine::Application> _app;
    std::unique_ptr<Replay> _replay;
    std::ostream _discard{nullptr};
    Engine::InputState _viewer;  ///< The player's pointer while watching.
    bool _fitCameras = false;
    std::int64_t _levelStart = 0;
    std::int64_t _end = 0;
    bool _showing = false;
    std::optional<std::chrono::steady_clock::time_point> _shownSince;
    double _played = 0;  ///< Recorded seconds shown.
    bool _leaving = false;
    bool _over = false;
    bool _windowClosed = false;
    std::string _problem;
    Engine::RectTransform* _back = nullptr;  ///< seen: the overlay's, in the watched world
};
