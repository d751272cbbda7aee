#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>

#include "app/lapidary/InputRecord.h"
#include "app/lapidary/PlayReport.h"
#include "engine/app/Application.h"

// Plays a record's input into the run, frame by frame, and checks that the run goes where the recorded
// one went: each event must come at the physics step it came at, each line must be the recorded one with
// the same state hash, and the state at the last frame must hash the same. The run's lines go to `out`
// as they are made. A run that goes elsewhere throws Replay::Diverged.
//
// The caller sets the run up from the record first: its seed, screen size, saved state and scene.
class Replay {
public:
    class Diverged : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Replay(Engine::Application& app, InputRecord record, std::ostream& out);

    // Before every frame: pushes the events recorded for it.
    void BeforeFrame();
    // The time the next frame lasts, seconds.
    double FrameSeconds() const;
    // After every frame: checks and prints its lines, and at the end the state.
    void AfterFrame();
    bool Done() const { return _done; }
    const InputRecord& record() const { return _record; }

private:
    std::int64_t Frame() const { return _app.world().GetClock().FrameCount(); }

    Engine::Application& _app;
    InputRecord _record;
    std::ostream& _out;
    PlayReport _report;
    std::size_t _nextEvent = 0;
    std::size_t _nextLine = 0;
    bool _done = false;
};
