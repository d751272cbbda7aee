#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Core::Movement {

// Spins its own object at constant rates: every frame by (rotateX, rotateY, rotateZ) degrees per second
// times the frame time, about the object's own axes when localSpace is set, else about the world axes.
class RotateByTime : public Engine::Component {
public:
    float rotateX = 13;  ///< Degrees per second.
    float rotateY = 7;   ///< Degrees per second.
    float rotateZ = 1;   ///< Degrees per second.
    bool localSpace = false;

    void OnFrame() override;

private:
    Engine::Vector3 _rotation;  ///< The turn of the current frame, degrees.
};

}  // namespace Core::Movement
