#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/scene/Ref.h"

class Autoplay;
class Presenter;
class Recorder;
class Replay;
class SlicerLabAutoplay;
class WatchAgain;

namespace UI {
class ReplayButtons;
}  // namespace UI

// The run's frames from the first to the last, one per call of Step: the bot acts before each frame
// when one plays (--autoplay), then the presenter runs and draws it. The native main calls Step in a
// loop, the browser's from its animation frames.
//
// A bot's run ends when it is done, after the frame limit (a failure) or when it throws (the message on
// the error stream, a failure); a run without one after the frame limit, a quit request or the window's
// close. A replay's run ends after its last recorded frame, or with status 2 when it goes elsewhere.
// With a recorder the run's input is recorded, and its lines printed when no bot prints its own. The
// status is the process's exit status, 1 when a save of the run failed or an output (the bot's lines, a
// screenshot) could not be written.
class GameLoop {
public:
    static constexpr std::int64_t kDefaultHeadlessFrames = 600;
    static constexpr std::int64_t kAutoplayFrameLimit = 2'000'000;
    static constexpr int kExitSaveFailed = 1;
    static constexpr int kExitOutputFailed = 1;
    static constexpr int kExitReplayRefused = 2;

    // The scene must be loaded already; bot lines go to `out`, failures to `err`.
    GameLoop(Engine::Application& app, Presenter& presenter, const Engine::LaunchOptions& options,
             std::ostream& out, std::ostream& err);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // One frame (drawn when `draw`, when drawing at all); false once the run is over, without a frame.
    bool Step(bool draw = true);
    bool Over() const { return _status.has_value(); }
    // The exit status, once over.
    int ExitStatus() const;
    // A bot (or a replay) plays this run.
    bool BotPlays() const { return _autoplay != nullptr || _slicerLab != nullptr || _replay != nullptr; }

    // Plays `replay` in this run (instead of the options' bot and frame limit).
    void SetReplay(std::unique_ptr<Replay> replay);
    void SetRecorder(std::unique_ptr<Recorder> recorder);
    Recorder* recorder() const { return _recorder.get(); }
    Replay* replay() const { return _replay.get(); }

    // The completion screen's "Share" does `share` (shown only when set).
    void SetShare(std::function<void()> share) { _share = std::move(share); }
    // Called with the watch when a level is watched again (the game paused meanwhile), with null after.
    void SetWatchChanged(std::function<void(WatchAgain*)> changed) { _watchChanged = std::move(changed); }
    // The last scored level watched again in place, from the run's record (the completion screen's
    // "Watch again"): the next Steps run its frames until it is over. False when the record does not
    // hold the level whole.
    bool WatchAgainNow();
    WatchAgain* watch() const { return _watch.get(); }
    // Tells the player something on the completion screen (the share's result), when it shows.
    void TellOnCompletion(const std::string& message);

private:
    bool BotDone() const;
    void BotBeforeFrame();
    bool Run(bool draw);
    bool Frame(bool draw);
    // False (the run over, the reason on the error stream) when the bot's lines or a screenshot could
    // not be written.
    bool OutputsWritten();
    // After a frame of the game: shows the completion screen's buttons that can be served, does what
    // they asked for.
    void ServeReplayButtons();
    UI::ReplayButtons* Buttons();
    void EndWatch();

    Engine::Application& _app;
    Presenter& _presenter;
    std::ostream& _out;
    std::ostream& _err;
    std::unique_ptr<Autoplay> _autoplay;
    std::unique_ptr<SlicerLabAutoplay> _slicerLab;
    std::unique_ptr<Replay> _replay;
    std::unique_ptr<Recorder> _recorder;
    std::unique_ptr<WatchAgain> _watch;
    std::function<void()> _share;
    std::function<void(WatchAgain*)> _watchChanged;
    Engine::Ref<UI::ReplayButtons> _buttons;
    std::int64_t _limit = 0;
    std::int64_t _frame = 0;
    std::optional<int> _status;
};
