#include "engine/scene/Clock.h"

#include <cmath>

namespace Engine {

void Clock::BeginFrame(double deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0) {
        deltaSeconds = 0;
    }
    if (deltaSeconds > kMaxFrameDelta) {
        deltaSeconds = kMaxFrameDelta;
    }
    _frameDelta = deltaSeconds;
    _frameTime += deltaSeconds;
    ++_frameCount;
}

bool Clock::BeginPhysicsStep() {
    // The tolerance absorbs the rounding of summed frame deltas (60 frames of 1/60 s make 1 s).
    constexpr double kTolerance = 1e-9;
    if (NextPhysicsStepTime() > _frameTime + kTolerance) {
        return false;
    }
    ++_physicsSteps;
    _inPhysicsStep = true;
    return true;
}

void Clock::MarkLevelLoad() {
    _levelLoadTime = _frameTime;
    _stepsOrigin = _frameTime;
    _stepsAtOrigin = _physicsSteps;
}

}  // namespace Engine
