#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// A perspective camera at its object's position, looking along the object's forward (+Z) with the
// object's up. Screen coordinates are pixels with the origin at the bottom left and y up; the object's
// scale is ignored.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< Vertical, degrees.
    float nearClipPlane = 0.3f;    ///< Metres.
    float farClipPlane = 1000.0f;  ///< Metres.
    int pixelWidth = 1080;         ///< Pixels.
    int pixelHeight = 1920;        ///< Pixels.
    // What the view is cleared to before the scene is drawn.
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);

    // The first active, enabled camera on an object tagged "MainCamera" in the current world, or nullptr.
    static Camera* main();

    float aspect() const;

    // OpenGL clip matrix (see Matrix4x4::Perspective).
    Matrix4x4 projectionMatrix() const;
    // OpenGL view matrix: world to a right-handed camera space looking down -Z (the camera's forward
    // becomes -Z, so z is negated relative to the object's local axes).
    Matrix4x4 worldToCameraMatrix() const;

    // The ray from the near plane through the screen point, away from the camera (screen.z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    // The world point seen at the screen point, screen.z units in front of the camera along its forward.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Screen position of a world point; z is its distance in front of the camera along the forward
    // (negative behind, where x and y are mirrored).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
};

}  // namespace Engine
