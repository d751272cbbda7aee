/*
 * Turns a left click into at most one cut: the mouse position becomes a ray from the main camera,
 * the hit supplies the object and the point, and the angle supplies the direction.
 */
#include "mesh_slicer/MouseClickCut.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "mesh_slicer/Cutter.h"

namespace MeshSlicer {

using Engine::Vector3;

void MouseClickCut::OnFrame() {
    if (!Engine::Input::GetMouseButtonDown(0)) {
        return;
    }
    // Looked up only after a click, so a scene without a main camera runs until the first one.
    Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        throw std::logic_error("MouseClickCut: there is no main camera");
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Input::mousePosition()), hit) ||
        hit.gameObject == nullptr) {
        return;
    }
    Engine::GameObject& target = *hit.gameObject;
    if (target.CompareTag("Safe")) {
        return;
    }
    Vector3 direction;
    switch (angle) {
        case Angle::Up:
            direction = Vector3::Up;
            break;
        case Angle::Forward:
            direction = Vector3::Forward;
            break;
        // Leaves before the cut, so Cut is not called with a direction that no case has set.
        default:
            return;
    }
    Cutter::Cut(target, hit.point, direction, nullptr, true, true);
}

}  // namespace MeshSlicer
