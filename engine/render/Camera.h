#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// A perspective camera at its object's position, looking along the object's forward (+Z) with the
// object's up. Screen coordinates are pixels with the origin at the bottom left and y up; the object's
// scale is ignored.
//
// Cameras draw in order of depth, lowest first, each into its viewport (`rect`, a fraction of the
// framebuffer), and see the objects whose layer is in the culling mask. Objects on the "UI" layer are
// left out by default: the renderer draws them inside their own rects, above the user interface.
// pixelWidth and pixelHeight are the camera's share of the screen: the application sets them from the
// window each frame, so that screen points, touches and the drawn image share one pixel space.
class Camera : public Component {
public:
    enum class ClearFlags {
        Gradient,    ///< a vertical gradient from backgroundColor (top) to backgroundColorBottom
        SolidColor,  ///< backgroundColor
        DepthOnly,   ///< keeps the colour of the cameras drawn before
        Nothing,
    };
    static constexpr unsigned kUiLayerBit = 1u << 5;

    float fieldOfView = 60.0f;     ///< Vertical, degrees.
    float nearClipPlane = 0.3f;    ///< Metres.
    float farClipPlane = 1000.0f;  ///< Metres.
    int pixelWidth = 1080;         ///< Pixels.
    int pixelHeight = 1920;        ///< Pixels.
    // What the view is cleared to before the scene is drawn.
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
    Color backgroundColorBottom = Color(0.05f, 0.08f, 0.16f, 1.0f);
    ClearFlags clearFlags = ClearFlags::Gradient;
    unsigned cullingMask = ~kUiLayerBit;  ///< bit i: objects on layer i are drawn
    float depth = 0;                      ///< drawing order among cameras, lowest first
    Rect rect = Rect(0, 0, 1, 1);         ///< viewport, as fractions of the framebuffer
    // Pixels of the camera's own space where it shows what it shows on a reference screen: the field
    // of view spans the frame's height, centred on the frame, and the view reaches on past it to the
    // viewport's edges. An empty frame is the whole viewport.
    Rect referenceFrame;

    // Sets the pixel size from the framebuffer's and the viewport fractions (at least one pixel each),
    // with no reference frame.
    void FitTo(int framebufferWidth, int framebufferHeight);
    // FitTo, and the reference frame from one in framebuffer pixels (kept empty when it is).
    void FitTo(int framebufferWidth, int framebufferHeight, const Rect& framebufferReferenceFrame);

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

private:
    // Whether the reference frame is the whole viewport (or empty): the plain symmetric view.
    bool FramesWholeView() const;
};

}  // namespace Engine
