/*
 * Places the object once, at start; later changes to the pivot or radius are not followed.
 */
#include "game/controls/CarouselGemShapePosition.h"

namespace Game::Controls {

void CarouselGemShapePosition::OnStart() {
    transform().SetPosition(pivotPosition->transform().position() +
                            Engine::Vector3(0, 0, -rawStonesCircleSpawner->radius));
}

}  // namespace Game::Controls
