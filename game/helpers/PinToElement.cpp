/*
 * Places its object on the camera's view through a UI element's centre, and leaves it where it is
 * without a main camera or element.
 */
#include "game/helpers/PinToElement.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Game::Helpers {

void PinToElement::OnFrame() {
    Pin();
}

void PinToElement::Pin() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr || !element) {
        return;
    }
    const Engine::Vector2 centre = element->ScreenRect().Center();
    transform().SetPosition(camera->ScreenToWorldPoint(Engine::Vector3(centre.x, centre.y, depth)));
}

}  // namespace Game::Helpers
