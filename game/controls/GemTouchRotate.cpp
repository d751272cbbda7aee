/*
 * Gives the base drag its own object to turn, set before the base start runs, and the two tags it
 * may grab.
 */
#include "game/controls/GemTouchRotate.h"

namespace Game::Controls {

void GemTouchRotate::OnStart() {
    _targetItem = gameObject();
    TouchDragRotate::OnStart();
}

bool GemTouchRotate::Grabs(const Engine::GameObject& hit) const {
    return hit.CompareTag("Gem") || hit.CompareTag("GemShape");
}

}  // namespace Game::Controls
