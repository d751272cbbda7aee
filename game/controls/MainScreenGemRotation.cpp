/*
 * Spins the object about the world's vertical axis; scaling by frame time makes rotationSpeed
 * degrees per second at any frame rate.
 */
#include "game/controls/MainScreenGemRotation.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Game::Controls {

void MainScreenGemRotation::OnStart() {
    _rotation = Engine::Vector3::Zero;
}

void MainScreenGemRotation::OnFrame() {
    _rotation.y = Engine::Time::deltaTime() * rotationSpeed;
    transform().Rotate(_rotation, Engine::Space::World);
}

}  // namespace Game::Controls
