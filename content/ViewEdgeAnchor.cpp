#include "content/ViewEdgeAnchor.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Content {

void ViewEdgeAnchor::OnStart() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    Engine::Vector3 position = transform().position();
    const Engine::Vector3 seen = camera->WorldToScreenPoint(position);
    if (seen.z <= 0) {
        return;
    }
    const bool right = position.x >= camera->transform().position().x;
    const float edgeX = right ? static_cast<float>(camera->pixelWidth) : 0.0f;
    const Engine::Vector3 edge = camera->ScreenToWorldPoint(Engine::Vector3(edgeX, seen.y, seen.z));
    const float out = right ? edge.x + margin : edge.x - margin;
    if (right ? out > position.x : out < position.x) {
        position.x = out;
        transform().SetPosition(position);
    }
}

}  // namespace Content
