#pragma once

#include <cstdint>

namespace Engine {

// Static view of the current world's clock, for game code. All readings are 0 when no world exists.
// Inside a physics-step callback, time() is the physics time and deltaTime() the physics step.
class Time {
public:
    static float time();
    // time() before its rounding to float, which after a day of play no longer tells a frame from the
    // next physics step: for telling clock readings apart.
    static double timeExact();
    static float deltaTime();
    static float fixedDeltaTime();
    static float timeSinceLevelLoad();
    static std::int64_t frameCount();
};

}  // namespace Engine
