#include "app/lapidary/GameLoop.h"

#include <exception>
#include <limits>

#include "app/lapidary/Autoplay.h"
#include "app/lapidary/Presenter.h"
#include "app/lapidary/SlicerLabAutoplay.h"
#include "content/Scenes.h"
#include "engine/platform/Platform.h"

GameLoop::GameLoop(Engine::Application& app, Presenter& presenter, const Engine::LaunchOptions& options,
                   std::ostream& out, std::ostream& err)
    : _app(app), _presenter(presenter), _err(err) {
    if (options.autoplay) {
        // The slicer lab has its own script; everywhere else the bot plays orders.
        if (options.scene.value_or(Content::kStartScene) == Content::kSlicerLabScene) {
            _slicerLab = std::make_unique<SlicerLabAutoplay>(app, out);
        } else {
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

GameLoop::~GameLoop() = default;

bool GameLoop::BotDone() const {
    return _autoplay ? _autoplay->Done() : _slicerLab->Done();
}

void GameLoop::BotBeforeFrame() {
    if (_autoplay) {
        _autoplay->BeforeFrame();
    } else {
        _slicerLab->BeforeFrame();
    }
}

bool GameLoop::Step(bool draw) {
    if (_status) {
        return false;
    }
    if (!BotPlays()) {
        if (_frame >= _limit || _app.QuitRequested() || !_presenter.Frame(draw)) {
            _status = 0;
            return false;
        }
        ++_frame;
        return true;
    }
    try {
        if (_frame < _limit && !BotDone()) {
            BotBeforeFrame();
            if (!_presenter.Frame(draw)) {
                _status = 0;  // the window was closed
                return false;
            }
            ++_frame;
            return true;
        }
    } catch (const std::exception& e) {
        _err << "lapidary: " << e.what() << "\n";
        _status = 1;
        return false;
    }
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
    return status != 0 ? status : kExitSaveFailed;
}
