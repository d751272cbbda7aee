/*
 * Builds an input record while the game runs. An observer on the input state stamps each pushed
 * event with the clock's frame and physics step, and AfterFrame adds the frame's time, lines and
 * state hash once the frame is over. Both stop for good when _ended is set, at a limit or at a
 * change of screen. Record gives a finished copy at any moment, which is also what a scored level
 * writes to its slot.
 */
#include "app/lapidary/Recorder.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Screen.h"

namespace {
constexpr const char* kLevelIndex = "level-records.txt";
}  // namespace

Recorder::Recorder(Engine::Application& app, InputRecord start, bool timed, bool levelRecords, bool wholeRun)
    : _app(app),
      _record(std::move(start)),
      _report(app),
      _timed(timed),
      _levelRecords(levelRecords),
      _maxEvents(wholeRun ? InputRecord::kMaxEvents : kLevelRecordEvents) {
    Engine::Input::State().SetPushObserver([this](const Engine::InputEvent& e) {
        if (_ended) {
            return;
        }
        if (_record.events.size() >= _maxEvents) {
            Engine::Log::Info("the run's input record is full: it ends here");
            _ended = true;
            return;
        }
        // Stamped at the push, with the count of frames finished so far: an event for the very
        // first frame carries frame 0.
        const Engine::Clock& clock = _app.world().GetClock();
        _record.events.push_back({clock.FrameCount(), clock.PhysicsStepCount(), e});
    });
}

Recorder::~Recorder() {
    // The observer holds `this`, so it has to be taken off before the object goes.
    Engine::Input::State().SetPushObserver({});
}

// 0.0166666 s becomes 16667 microseconds and so 0.016667 s. Negative, infinite and NaN times
// become 0.
double Recorder::RecordedSeconds(double seconds) {
    const double micros = std::round(seconds * 1e6);
    return std::isfinite(micros) && micros > 0 ? micros / 1e6 : 0.0;
}

std::vector<PlayReport::Line> Recorder::AfterFrame(double frameSeconds) {
    // Asked for even after the record has ended, because the caller still wants the run's lines.
    std::vector<PlayReport::Line> lines = _report.AfterFrame();
    if (_ended) {
        return lines;
    }
    if (_record.frames >= InputRecord::kMaxFrames) {
        _ended = true;
        return lines;
    }
    // The frame count is left as it was, so Record also drops the events pushed for this frame.
    if (Engine::Screen::width() != _record.screenWidth || Engine::Screen::height() != _record.screenHeight ||
        Engine::Screen::SafeAreaInsets() != _record.safeArea) {
        Engine::Log::Info("the screen changed size or safe area: the input record ends here");
        _ended = true;  // the record stops before the frame just run
        _levelStart.reset();
        _lastLevel.reset();
        return lines;
    }
    if (_timed) {
        _record.frameMicros.push_back(static_cast<std::uint32_t>(std::llround(frameSeconds * 1e6)));
    }
    _record.frames = _app.world().GetClock().FrameCount();
    _frameHash = _report.StateHash();
    // Any change of scene forgets the last level; entering the level scene starts a new one at the
    // current frame count.
    if (const std::string& scene = _app.world().ActiveSceneName(); scene != _scene) {
        _scene = scene;
        _lastLevel.reset();
        _levelStart.reset();
        if (scene == Content::kLevelScene) {
            _levelStart = _record.frames;
        }
    }
    bool scored = false;
    for (const PlayReport::Line& line : lines) {
        _record.lines.push_back({line.frame, line.text, line.hash});
        if (line.text.starts_with("{\"order\"")) {
            scored = true;
            if (_levelStart) {
                _lastLevel = Level{*_levelStart, line.frame};
            }
        }
    }
    // Saved only after the loop, so that a prize's line following the order's is in the file too.
    if (scored && _levelRecords) {
        SaveLevelRecord();
    }
    return lines;
}

std::optional<Recorder::Level> Recorder::LastLevel() const {
    return _ended ? std::nullopt : _lastLevel;
}

InputRecord Recorder::Record() const {
    // A record of 100 frames covers frames 0 to 99, so an event stamped 100 goes.
    InputRecord r = _record;
    // Events pushed after the last recorded frame never reached the game.
    std::erase_if(r.events, [&](const InputRecord::Event& e) { return e.frame >= r.frames; });
    r.endHash = _frameHash;
    return r;
}

void Recorder::SaveLevelRecord() {
    try {
        Engine::FileSystem& files = Engine::Platform::Files();
        const std::string text = Record().Encode();
        if (text.size() > kMaxLevelRecordSize) {
            Engine::Log::Info("the level's input record is too large to keep");
            return;
        }
        int slot = 0;
        if (const auto index = files.Read(kLevelIndex)) {
            std::sscanf(index->c_str(), "%d", &slot);
            // Brings any number read into 0 to 19: 23 gives 3, and -3 gives 17. Text without a
            // number leaves slot 0.
            slot = (slot % kLevelRecords + kLevelRecords) % kLevelRecords;
        }
        char name[32];
        std::snprintf(name, sizeof name, "level-record-%02d.txt", slot);
        files.Write(name, text);
        // The index moves on only after the record is written; if that write throws, the next
        // level uses the same slot.
        files.Write(kLevelIndex, std::to_string((slot + 1) % kLevelRecords) + "\n");
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("cannot keep the level's input record: ") + e.what());
    }
}
