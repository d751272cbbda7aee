#pragma once

#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"

namespace Engine {

// The main loop, one frame per call of Frame, for a native window, a browser animation frame or a
// headless run alike. Owns the world; reads input from the shared InputState (Input::State()).
class Application {
public:
    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;  ///< Seconds.

    Application();

    World& world() { return _world; }
    // Input played before each frame (tests, self-play); may stay empty.
    ScriptedInput& script() { return _script; }

    // One frame: scripted input, input edges, the world's frame, then the sound mirrored to the audio
    // backend.
    void Frame(double deltaSeconds);
    // `frames` headless frames at kHeadlessFrameTime.
    void RunHeadless(std::int64_t frames);

    // Asks the loop to stop (from game code or a window close).
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    World _world;
    ScriptedInput _script;
    bool _quitRequested = false;
};

}  // namespace Engine
