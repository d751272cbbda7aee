/*
 * Turns a left-button drag into a mesh cut, along the plane through the camera and the drag's two
 * world points.
 */
#include "mesh_slicer/DrawCut.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "mesh_slicer/Cutter.h"

namespace MeshSlicer {

using Engine::Input;
using Engine::Vector3;

void DrawCut::OnStart() {
    cam = world().FindObjectOfType<Engine::Camera>();
}

void DrawCut::OnFrame() {
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    if (pressed) {
        pointA = MouseWorldPoint();
    }
    // Handled after the press, so a click within one frame still cuts with a fresh pointA.
    if (released) {
        pointB = MouseWorldPoint();
        CreateSlicePlane();
    }
}

Vector3 DrawCut::MouseWorldPoint() const {
    const Vector3 mouse = Input::mousePosition();
    // A camera at z = -10 gives depth 10, reaching the plane z = 0 when it looks along +z.
    const float depth = -cam->transform().position().z;
    return cam->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, depth));
}

void DrawCut::CreateSlicePlane() {
    const Vector3 centre = (pointA + pointB) / 2.0f;
    // Zero when the points coincide (normalising a vector of length 1e-5 or less gives zero).
    const Vector3 direction =
        Vector3::Cross(pointA - pointB, pointA - cam->transform().position()).Normalized();
    // Fills the cut face and gives the new right-hand piece a rigid body.
    Cutter::Cut(*obj, centre, direction, nullptr, true, true);
}

}  // namespace MeshSlicer
