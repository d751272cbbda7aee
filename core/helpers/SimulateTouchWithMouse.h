#pragma once

#include <memory>
#include <optional>

#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace Core::Helpers {

// A single touch made from the left mouse button and the mouse position, for machines without touch
// support. Refreshed at most once per game-clock reading, so every query at one reading (every
// control in one physics step) sees the same touch.
class SimulateTouchWithMouse {
public:
    // The shared instance, created on first use and kept for the run.
    static SimulateTouchWithMouse& Instance();

    // Refreshes if the clock moved on, then returns the simulated touch (empty: no touch).
    std::optional<Engine::Touch> FakeTouch();

    double lastUpdateTime = 0;               ///< Exact clock reading of the last refresh, seconds.
    Engine::Vector3 prevMousePos{0, 0, 0};   ///< Mouse position at the last refresh, pixels.
    std::optional<Engine::Touch> fakeTouch;  ///< Touch of the last refresh.

    // Whether the shared instance exists (it is only made by a query without touch support).
    static bool InstanceCreated();
    // Drops the shared instance (tests).
    static void ResetInstance();
    // Hands the instance back (null when none was made) and puts `instance` in its place.
    static std::unique_ptr<SimulateTouchWithMouse> ExchangeInstance(
        std::unique_ptr<SimulateTouchWithMouse> instance);

private:
    void update();
    static std::optional<Engine::TouchPhase> getPhase(const Engine::Vector3& delta);
    static std::optional<Engine::Touch> createTouch(std::optional<Engine::TouchPhase> phase,
                                                    const Engine::Vector3& delta);
};

}  // namespace Core::Helpers
