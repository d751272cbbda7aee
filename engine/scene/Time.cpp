/*
 * Forwards each reading to the clock of whichever world is current at the moment of the call;
 * nothing is kept here, so a change of current world shows in the next reading.
 */
#include "engine/scene/Time.h"

#include "engine/scene/World.h"

namespace Engine {

float Time::time() {
    return World::Current() ? World::Current()->GetClock().Time() : 0.0f;
}

double Time::timeExact() {
    return World::Current() ? World::Current()->GetClock().TimeExact() : 0.0;
}

float Time::deltaTime() {
    return World::Current() ? World::Current()->GetClock().DeltaTime() : 0.0f;
}

float Time::fixedDeltaTime() {
    // Without a world this falls back to Clock::kPhysicsStep instead of 0.
    return World::Current() ? World::Current()->GetClock().FixedDeltaTime()
                            : static_cast<float>(Clock::kPhysicsStep);
}

float Time::timeSinceLevelLoad() {
    return World::Current() ? World::Current()->GetClock().TimeSinceLevelLoad() : 0.0f;
}

std::int64_t Time::frameCount() {
    return World::Current() ? World::Current()->GetClock().FrameCount() : 0;
}

}  // namespace Engine
