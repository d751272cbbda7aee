/*
 * Feeds a record back into a running game and stops at the first difference. For each frame the
 * caller takes FrameSeconds and calls BeforeFrame, runs the application, then calls AfterFrame,
 * until Done. Two cursors, one over events and one over lines, only move forward, and the
 * application's own clock says which frame it is.
 */
#include "app/lapidary/Replay.h"

#include <string>

#include "engine/input/Input.h"

Replay::Replay(Engine::Application& app, InputRecord record, std::ostream& out)
    : _app(app), _record(std::move(record)), _out(out), _report(app) {
    // A record without frames is done at once, with no state to compare.
    _done = _record.frames == 0;
}

void Replay::BeforeFrame() {
    const std::int64_t frame = Frame();
    const std::int64_t steps = _app.world().GetClock().PhysicsStepCount();
    Engine::InputState& input = Engine::Input::State();
    // Takes earlier frames as well as this one, so an event that was passed over is found and
    // fails the check below instead of being left behind.
    while (_nextEvent < _record.events.size() && _record.events[_nextEvent].frame <= frame) {
        const InputRecord::Event& e = _record.events[_nextEvent++];
        // The step has to match too: an event recorded after step 12 throws when the clock stands
        // at 11, even in the right frame.
        if (e.frame != frame || e.step != steps) {
            throw Diverged("the replay went elsewhere: an event of frame " + std::to_string(e.frame) +
                           " after physics step " + std::to_string(e.step) + " came at frame " +
                           std::to_string(frame) + " after step " + std::to_string(steps));
        }
        input.PushEvent(e.input);
    }
}

double Replay::FrameSeconds() const {
    const std::int64_t frame = Frame();
    // A run at the fixed step stores no times. Otherwise the count before the frame is the index,
    // so the first frame reads entry 0.
    if (_record.frameMicros.empty() || frame >= static_cast<std::int64_t>(_record.frameMicros.size())) {
        return Engine::Application::kHeadlessFrameTime;
    }
    return static_cast<double>(_record.frameMicros[static_cast<std::size_t>(frame)]) / 1e6;
}

void Replay::AfterFrame() {
    for (const PlayReport::Line& line : _report.AfterFrame()) {
        if (_nextLine >= _record.lines.size()) {
            throw Diverged("the replay went elsewhere: it made a line the recorded run did not, at frame " +
                           std::to_string(line.frame) + ": " + line.text);
        }
        const InputRecord::Line& want = _record.lines[_nextLine++];
        // The hash catches a state that has drifted while the text and frame still agree; the
        // message then says so.
        if (want.text != line.text || want.frame != line.frame || want.hash != line.hash) {
            throw Diverged("the replay went elsewhere: at frame " + std::to_string(line.frame) + " it made " +
                           line.text + " where the recorded run made, at frame " +
                           std::to_string(want.frame) + ", " + want.text +
                           (want.text == line.text ? " (the states differ)" : ""));
        }
        _out << line.text << std::endl;
    }
    const std::int64_t frame = Frame();
    // Strictly earlier: a recorded line stamped with the present frame does not count as missed
    // yet.
    if (_nextLine < _record.lines.size() && _record.lines[_nextLine].frame < frame) {
        throw Diverged("the replay went elsewhere: the recorded run made, at frame " +
                       std::to_string(_record.lines[_nextLine].frame) + ", " + _record.lines[_nextLine].text +
                       " and the replay did not");
    }
    if (frame >= _record.frames) {
        // Hashed without a line's text, just as the recorder does after each frame, or the two
        // could not match.
        if (_report.StateHash() != _record.endHash) {
            throw Diverged("the replay went elsewhere: the state after the last frame differs");
        }
        _done = true;
    }
}
