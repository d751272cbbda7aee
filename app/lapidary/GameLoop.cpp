/*
 * Runs the application frame by frame: Step advances it once and returns false when the run is
 * over. A step goes either to a level being watched again or to Run, where a bot, if there is one,
 * acts first, the presenter then runs the frame, and the replay and the recorder see it
 * afterwards. The optional _status is the stop signal they share: the run goes on while it is
 * empty, and once it is set Step does nothing more. ExitStatus then combines it with the record of
 * failed saves.
 */
#include "app/lapidary/GameLoop.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include "app/lapidary/Autoplay.h"
#include "app/lapidary/Presenter.h"
#include "app/lapidary/Recorder.h"
#include "app/lapidary/Replay.h"
#include "app/lapidary/SlicerLabAutoplay.h"
#include "app/lapidary/WatchAgain.h"
#include "content/Scenes.h"
#include "engine/platform/Platform.h"
#include "ui/ReplayButtons.h"

GameLoop::GameLoop(Engine::Application& app, Presenter& presenter, const Engine::LaunchOptions& options,
                   std::ostream& out, std::ostream& err)
    : _app(app), _presenter(presenter), _out(out), _err(err) {
    if (options.autoplay) {
        // The slicer lab has its own script; everywhere else the bot plays orders.
        if (options.scene.value_or(Content::kStartScene) == Content::kSlicerLabScene) {
            _slicerLab = std::make_unique<SlicerLabAutoplay>(app, out);
        } else {
            // Without an order count the bot plays one order, and a finger name other than "human"
            // gives Careful.
            _autoplay = std::make_unique<Autoplay>(
                app, options.orders.value_or(1), out,
                options.autoplayFinger == "human" ? Autoplay::Finger::Human : Autoplay::Finger::Careful);
        }
        _limit = options.frames.value_or(kAutoplayFrameLimit);
    } else {
        // Headless and offscreen runs stop after a number of frames; a window runs until it is closed
        // unless a number is given.
        _limit = options.frames.value_or(presenter.HasWindow() ? std::numeric_limits<std::int64_t>::max()
                                                               : kDefaultHeadlessFrames);
    }
}

// Defined here because deleting the owned bots, replay, recorder and watch needs their complete
// types, which the includes above supply.
GameLoop::~GameLoop() = default;

// A replay displaces both bots, so one source drives the input. The frame limit is lifted because
// the run ends when the replay is done.
void GameLoop::SetReplay(std::unique_ptr<Replay> replay) {
    _autoplay.reset();
    _slicerLab.reset();
    _replay = std::move(replay);
    _limit = std::numeric_limits<std::int64_t>::max();
}

void GameLoop::SetRecorder(std::unique_ptr<Recorder> recorder) {
    _recorder = std::move(recorder);
}

// Call only when a bot or a replay plays: with neither, the last branch would dereference a null
// _slicerLab.
bool GameLoop::BotDone() const {
    if (_replay) {
        return _replay->Done();
    }
    return _autoplay ? _autoplay->Done() : _slicerLab->Done();
}

void GameLoop::BotBeforeFrame() {
    if (_replay) {
        _replay->BeforeFrame();
    } else if (_autoplay) {
        _autoplay->BeforeFrame();
    } else {
        _slicerLab->BeforeFrame();
    }
}

bool GameLoop::Frame(bool draw) {
    const bool ran =
        _presenter.Frame(draw, _replay ? std::optional<double>(_replay->FrameSeconds()) : std::nullopt);
    if (!ran) {
        return false;
    }
    if (_replay) {
        _replay->AfterFrame();
    }
    if (_recorder) {
        // The recorder must be told of the frame even when a bot plays; only the printing of its
        // lines is left out then.
        for (const PlayReport::Line& line : _recorder->AfterFrame(_presenter.LastFrameSeconds())) {
            if (!BotPlays()) {
                _out << line.text << std::endl;
            }
        }
        ServeReplayButtons();
    }
    return true;
}

// The world is searched only while nothing is cached and the level scene is active, so the result
// can be null.
UI::ReplayButtons* GameLoop::Buttons() {
    if (_buttons.Get() == nullptr && _app.world().ActiveSceneName() == Content::kLevelScene) {
        _buttons = _app.world().FindObjectOfType<UI::ReplayButtons>();
    }
    return _buttons.Get();
}

void GameLoop::ServeReplayButtons() {
    UI::ReplayButtons* buttons = Buttons();
    if (buttons == nullptr || !buttons->gameObject().activeInHierarchy()) {
        return;
    }
    buttons->Offer(_recorder->LastLevel().has_value(), _share != nullptr);
    switch (buttons->TakeRequest()) {
        case UI::ReplayButtons::Request::Watch:
            WatchAgainNow();
            break;
        case UI::ReplayButtons::Request::Share:
            if (_share) {
                _share();
            }
            break;
        case UI::ReplayButtons::Request::None:
            break;
    }
}

// Returns false, changing nothing, without a recorder, before a level has been recorded, or while
// a watch is already running.
bool GameLoop::WatchAgainNow() {
    const std::optional<Recorder::Level> level = _recorder ? _recorder->LastLevel() : std::nullopt;
    if (_watch || !level) {
        return false;
    }
    _watch = std::make_unique<WatchAgain>(_presenter, _recorder->Record(), level->start, level->scored);
    if (_watchChanged) {
        _watchChanged(_watch.get());
    }
    return true;
}

void GameLoop::EndWatch() {
    // Both results are read before the reset destroys the watch. A closed window ends the whole
    // run with status 0 and takes precedence over a problem, which is only told on the buttons.
    const std::string problem = _watch->Problem();
    const bool closed = _watch->WindowClosed();
    _watch.reset();
    _presenter.RestartClock();
    if (_watchChanged) {
        _watchChanged(nullptr);
    }
    if (closed) {
        _status = 0;
    } else if (!problem.empty()) {
        TellOnCompletion(problem);
    }
}

void GameLoop::TellOnCompletion(const std::string& message) {
    if (UI::ReplayButtons* buttons = Buttons()) {
        buttons->Tell(message);
    }
}

bool GameLoop::OutputsWritten() {
    if (!_presenter.OutputError().empty()) {
        _err << "lapidary: " << _presenter.OutputError() << "\n";
        _status = kExitOutputFailed;
        return false;
    }
    if (!BotPlays()) {
        return true;
    }
    // The player may try again; a bot would retry the same failing save for ever.
    if (Engine::Platform::Saves().FailuresInARow() >= 2) {
        _err << "lapidary: the self-play stops: the same save failed twice in a row\n";
        _status = kExitSaveFailed;
        return false;
    }
    // The lines are the run's result: each frame's are handed to the system, and a failed write ends it.
    errno = 0;
    // With errno cleared first, a nonzero value afterwards comes from this flush. If it is still
    // 0, the message simply gives no reason.
    _out.flush();
    if (!_out) {
        const int error = errno;
        _err << "lapidary: cannot write the self-play's lines"
             << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
        _status = kExitOutputFailed;
        return false;
    }
    return true;
}

bool GameLoop::Step(bool draw) {
    if (_status) {
        return false;
    }
    if (_watch) {
        // The game waits, untouched, while its level is watched again.
        if (!_watch->Step(draw)) {
            EndWatch();
        }
        return !_status.has_value();
    }
    try {
        return Run(draw);
    } catch (const Replay::Diverged& e) {
        _err << "lapidary: " << e.what() << "\n";
        _status = kExitReplayRefused;
        return false;
    }
}

bool GameLoop::Run(bool draw) {
    if (!BotPlays()) {
        // The limit is tested before the frame runs, so a limit of 3 runs frames 0, 1 and 2, and
        // the fourth call ends with status 0.
        if (_frame >= _limit || _app.QuitRequested() || !Frame(draw)) {
            _status = 0;
            return false;
        }
        ++_frame;
        return OutputsWritten();
    }
    try {
        if (_frame < _limit && !BotDone()) {
            BotBeforeFrame();
            if (!Frame(draw)) {
                _status = 0;  // the window was closed
                return false;
            }
            ++_frame;
            return OutputsWritten();
        }
    } catch (const Replay::Diverged&) {
        // Passed on to Step, which gives it kExitReplayRefused; the handler below would turn it
        // into status 1.
        throw;
    } catch (const std::exception& e) {
        _err << "lapidary: " << e.what() << "\n";
        _status = 1;
        return false;
    }
    if (!OutputsWritten()) {
        return false;
    }
    // Being done outweighs the limit: a bot that finishes on the last allowed frame still ends
    // with status 0.
    if (!BotDone()) {
        _err << "lapidary: autoplay did not finish in " << _limit << " frames\n";
        _status = 1;
    } else {
        _status = 0;
    }
    return false;
}

int GameLoop::ExitStatus() const {
    const int status = _status.value_or(0);
    const Engine::SaveStatus& saves = Engine::Platform::Saves();
    if (!saves.AnyFailed()) {
        return status;
    }
    _err << "lapidary: " << saves.Failures() << (saves.Failures() == 1 ? " save" : " saves")
         << " failed; the last: " << saves.LastError() << "\n";
    // A failed save turns status 0 into kExitSaveFailed, while a status such as 1 is kept, so the
    // earlier cause is not hidden.
    return status != 0 ? status : kExitSaveFailed;
}
