/*
 * Builds a list of input actions, each stamped with a frame, and replays them into an InputState.
 * The builder calls stamp new entries with the cursor, which Wait alone moves forward, so the list
 * is in frame order without sorting. Pump depends on that order: it runs entries from the front
 * and stops at the first one due later than its own frame counter.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace Engine {

ScriptedInput& ScriptedInput::Add(std::function<void(InputState&)> action) {
    _steps.push_back({_cursor, std::move(action)});
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // A negative wait counts as zero, since a cursor moving back would break the frame order that
    // Pump needs.
    _cursor += std::max(frames, 0);
    return *this;
}

ScriptedInput& ScriptedInput::MouseMove(const Vector2& p) {
    return Add([p](InputState& s) { s.PushMousePosition(p); });
}

ScriptedInput& ScriptedInput::MouseDown(int button) {
    return Add([button](InputState& s) { s.PushMouseButton(button, true); });
}

ScriptedInput& ScriptedInput::MouseUp(int button) {
    return Add([button](InputState& s) { s.PushMouseButton(button, false); });
}

ScriptedInput& ScriptedInput::MouseDrag(const Vector2& from, const Vector2& to, int frames, int button) {
    MouseMove(from).MouseDown(button);
    // At least one step, so frames = 0 can't divide by zero. With frames = 4 the moves reach 25%,
    // 50%, 75% and 100% on the four frames after the press, and the release follows one frame
    // later.
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) {
        Wait(1).MouseMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    return Wait(1).MouseUp(button);
}

ScriptedInput& ScriptedInput::TouchBegin(const Vector2& p, int id) {
    return Add([p, id](InputState& s) { s.PushTouchBegin(id, p); });
}

ScriptedInput& ScriptedInput::TouchMove(const Vector2& p, int id) {
    return Add([p, id](InputState& s) { s.PushTouchMove(id, p); });
}

ScriptedInput& ScriptedInput::TouchEnd(const Vector2& p, int id) {
    return Add([p, id](InputState& s) { s.PushTouchEnd(id, p); });
}

// The wait puts press and release into separate Pump calls.
ScriptedInput& ScriptedInput::Tap(const Vector2& p, int id) {
    return TouchBegin(p, id).Wait(1).TouchEnd(p, id);
}

ScriptedInput& ScriptedInput::TouchDrag(const Vector2& from, const Vector2& to, int frames, int id) {
    TouchBegin(from, id);
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) {
        Wait(1).TouchMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), id);
    }
    return Wait(1).TouchEnd(to, id);
}

ScriptedInput& ScriptedInput::Do(std::function<void(InputState&)> fn) {
    return Add(std::move(fn));
}

void ScriptedInput::Pump(InputState& state) {
    // Using <= lets a step added after its frame has passed still run, on the next check.
    while (_next < _steps.size() && _steps[_next].frame <= _frame) {
        // Take the action out first: it may add steps (reallocating the list) or clear the script.
        const std::function<void(InputState&)> action = std::move(_steps[_next].action);
        // Advanced before the call, so an action that calls Clear leaves _next at 0.
        ++_next;
        action(state);
    }
    ++_frame;
}

void ScriptedInput::Clear() {
    _steps.clear();
    _next = 0;
    _cursor = 0;
    _frame = 0;
}

}  // namespace Engine
