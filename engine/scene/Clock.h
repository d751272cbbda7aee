#pragma once

#include <cstdint>

namespace Engine {

// The game clock. Frame time advances by each frame's delta; physics time advances in fixed steps of
// kPhysicsStep, run by an accumulator so that it never passes the frame time. A scene load starts the
// steps afresh from the load's frame time, so a scene's frames meet its physics steps in the same phase
// however long the scenes before it ran. Inside a physics step every reading (Time, DeltaTime) is the
// physics one. Kept in double internally so that long runs do not drift.
class Clock {
public:
    static constexpr double kPhysicsStep = 0.02;  ///< Seconds.
    // Frames longer than this (seconds) are shortened, so a stall does not trigger a burst of physics steps.
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;

    // Starts a frame lasting deltaSeconds (negative and non-finite deltas count as 0).
    void BeginFrame(double deltaSeconds);
    // Enters the next due physics step; false when physics has caught up with the frame time.
    bool BeginPhysicsStep();
    void EndPhysicsStep() { _inPhysicsStep = false; }

    float Time() const { return static_cast<float>(TimeExact()); }
    double TimeExact() const { return _inPhysicsStep ? PhysicsTime() : _frameTime; }
    float DeltaTime() const { return static_cast<float>(_inPhysicsStep ? kPhysicsStep : _frameDelta); }
    float FixedDeltaTime() const { return static_cast<float>(kPhysicsStep); }
    float TimeSinceLevelLoad() const { return static_cast<float>(TimeExact() - _levelLoadTime); }
    bool InPhysicsStep() const { return _inPhysicsStep; }
    std::int64_t FrameCount() const { return _frameCount; }
    std::int64_t PhysicsStepCount() const { return _physicsSteps; }
    // The physics time of the next step; it runs in the first frame that reaches it.
    double NextPhysicsStepTime() const { return StepTime(_physicsSteps + 1); }

    // Also where the following physics steps count from.
    void MarkLevelLoad();

private:
    double StepTime(std::int64_t step) const {
        return _stepsOrigin + static_cast<double>(step - _stepsAtOrigin) * kPhysicsStep;
    }
    double PhysicsTime() const { return StepTime(_physicsSteps); }

    double _frameTime = 0;
    double _frameDelta = 0;
    double _levelLoadTime = 0;
    std::int64_t _physicsSteps = 0;
    double _stepsOrigin = 0;  ///< Frame time of the last scene load.
    std::int64_t _stepsAtOrigin = 0;
    std::int64_t _frameCount = 0;
    bool _inPhysicsStep = false;
};

}  // namespace Engine
