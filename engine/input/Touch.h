#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// In the order of the platform enumeration.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

// One finger on the screen. Positions are screen pixels with the origin at the bottom-left corner and
// y pointing up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;  ///< Movement since the previous frame's report, pixels.
    float deltaTime = 0;    ///< Seconds since the previous report.
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 0;
    float maximumPossiblePressure = 0;
    float radius = 0;
    float radiusVariance = 0;
    float altitudeAngle = 0;
    float azimuthAngle = 0;
};

}  // namespace Engine
