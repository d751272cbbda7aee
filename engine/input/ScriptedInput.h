#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A backend that plays a script of input events, frame by frame: what tests and the self-playing mode
// use in place of a finger or a mouse. Build the script with the chainable calls, then call Pump once
// per frame before InputState::NewFrame. Times are in frames from the start of the script.
class ScriptedInput {
public:
    ScriptedInput& Wait(int frames);
    ScriptedInput& MouseMove(const Vector2& position);
    ScriptedInput& MouseDown(int button = 0);
    ScriptedInput& MouseUp(int button = 0);
    // Press at from, move in equal steps over `frames` frames to `to`, release there.
    ScriptedInput& MouseDrag(const Vector2& from, const Vector2& to, int frames, int button = 0);
    ScriptedInput& TouchBegin(const Vector2& position, int fingerId = 0);
    ScriptedInput& TouchMove(const Vector2& position, int fingerId = 0);
    ScriptedInput& TouchEnd(const Vector2& position, int fingerId = 0);
    ScriptedInput& Tap(const Vector2& position, int fingerId = 0);
    ScriptedInput& TouchDrag(const Vector2& from, const Vector2& to, int frames, int fingerId = 0);
    // Runs fn on the input state at this point of the script (for anything else).
    ScriptedInput& Do(std::function<void(InputState&)> fn);

    // Pushes the events due in the current frame, then advances one frame.
    void Pump(InputState& state);
    bool Finished() const { return _next >= _steps.size(); }
    void Clear();

private:
    struct Step {
        std::int64_t frame;
        std::function<void(InputState&)> action;
    };
    ScriptedInput& Add(std::function<void(InputState&)> action);

    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::int64_t _cursor = 0;  ///< Frame at which the next added step happens.
    std::int64_t _frame = 0;   ///< Frame that the next Pump plays.
};

}  // namespace Engine
