#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace Core::Helpers {

// Reads a transform's world Euler angles (degrees) as continuous values. The engine reports each angle in
// [0, 360) with the pitch in [0, 90] or [270, 360), so a pitch past the vertical folds back; the object's
// up direction tells which half of the turn it is in. Yaw and roll come out in (-180, 180].
class TransformWrapper {
public:
    TransformWrapper() = delete;

    // Pitch continuous over [0, 360).
    static Engine::Vector3 EulerTo360(const Engine::Transform& transform);
    // Pitch continuous over (-180, 180].
    static Engine::Vector3 EulerTo180(const Engine::Transform& transform);
};

}  // namespace Core::Helpers
