#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Game::Controls {

// Spins the gem on the main screen about the world vertical at rotationSpeed degrees per second.
class MainScreenGemRotation : public Engine::Component {
public:
    float rotationSpeed = 3;  ///< Degrees per second.

    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vector3 _rotation;  ///< Only y changes: the turn of the current frame.
};

}  // namespace Game::Controls
