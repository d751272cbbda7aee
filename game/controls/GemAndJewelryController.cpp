/*
 * Drives the rotation of two placeholders from one meter reading per physics step. SetActive first
 * disables their animators, then lets the steps through.
 */
#include "game/controls/GemAndJewelryController.h"

#include "engine/math/Vector3.h"
#include "engine/ui/Animator.h"

namespace Game::Controls {

void GemAndJewelryController::OnPhysicsStep() {
    if (!_active) {
        return;
    }
    _currentValue = shootMeter->GetCurrentValue();
    const float turn = _currentValue * angle;
    // Angles are set outright, not added up, so no error builds up: a reading of 0.5 with angle 90
    // puts the gem at 45 and the jewelry at -45.
    gemPlaceholder->transform().SetEulerAngles(Engine::Vector3(-90, turn, 0));
    jewelryPlaceholder->transform().SetEulerAngles(Engine::Vector3(0, -turn, 0));
}

void GemAndJewelryController::SetActive() {
    DisableAnimators(*gemPlaceholder);
    DisableAnimators(*jewelryPlaceholder);
    _active = true;
}

void GemAndJewelryController::Push() {
    Engine::Transform& gem = gemPlaceholder->transform();
    // Changes position only, which the physics step leaves alone, so the push lasts.
    gem.SetPosition(gem.position() + Engine::Vector3::Down * pushDistance);
}

void GemAndJewelryController::DisableAnimators(Engine::GameObject& placeholder) {
    for (Engine::Animator* animator : placeholder.GetComponents<Engine::Animator>()) {
        animator->enabled = false;
    }
}

}  // namespace Game::Controls
