/*
 * Runs a frame in a fixed order: scripted input goes into the shared state before NewFrame
 * advances it, the world then runs on that input, and audio comes last to mirror the result.
 */
#include "engine/app/Application.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"

namespace Engine {

Application::Application() {
    Input::State().Reset();
}

void Application::Frame(double deltaSeconds) {
    _script.Pump(Input::State());
    Input::State().NewFrame(static_cast<float>(deltaSeconds));
    _world.Frame(deltaSeconds);
    AudioSystem::Current().Update(static_cast<float>(deltaSeconds));
}

void Application::RunHeadless(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !_quitRequested; ++i) {
        Frame(kHeadlessFrameTime);
    }
}

}  // namespace Engine
