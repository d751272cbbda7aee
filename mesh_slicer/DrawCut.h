#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace MeshSlicer {

// Development tool: cuts `obj` along a line drawn with the left mouse button. The press and the release
// give two points at the depth of the world plane z = 0 (for a camera at negative z looking along +z);
// the cutting plane holds the drawn line and the camera's position, and the new piece, on the side that
// (pointA - pointB) x (pointA - camera) points to, gets a rigid body. A click that does not move gives
// the zero direction: every corner is then on the new piece's side, which receives the whole mesh.
class DrawCut : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> obj;

    // Takes the first camera found among the scene's objects.
    void OnStart() override;
    // Press: pointA; release: pointB, then the cut.
    void OnFrame() override;

    const Engine::Vector3& PointA() const { return pointA; }
    const Engine::Vector3& PointB() const { return pointB; }
    Engine::Camera* Cam() const { return cam.Get(); }

private:
    // The world point under the mouse at the depth of the plane z = 0.
    Engine::Vector3 MouseWorldPoint() const;
    void CreateSlicePlane();

    Engine::Vector3 pointA;
    Engine::Vector3 pointB;
    Engine::Ref<Engine::Camera> cam;
};

}  // namespace MeshSlicer
