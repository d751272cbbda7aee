/*
 * Converts points between world space and the pixels of this camera's own viewport, with screen z
 * as the depth along the view axis. FitTo sets the pixel size and an optional reference frame, and
 * the conversions read both. The projection matrix and ScreenToWorldPoint branch on the same
 * FramesWholeView test and share the same pixel scale, so a change to one must be matched in the
 * other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

Camera* Camera::main() {
    World* world = World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    for (GameObject* object : world->FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) {
                return camera;
            }
        }
    }
    return nullptr;
}

float Camera::aspect() const {
    return pixelHeight != 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

void Camera::FitTo(int framebufferWidth, int framebufferHeight) {
    // At least one pixel, since the conversions divide by these sizes.
    pixelWidth = std::max(1, Mathf::RoundToInt(rect.width * static_cast<float>(framebufferWidth)));
    pixelHeight = std::max(1, Mathf::RoundToInt(rect.height * static_cast<float>(framebufferHeight)));
    // Drops the frame of an earlier fit; the other overload sets its own after this call.
    referenceFrame = Rect();
}

void Camera::FitTo(int framebufferWidth, int framebufferHeight, const Rect& framebufferReferenceFrame) {
    FitTo(framebufferWidth, framebufferHeight);
    if (framebufferReferenceFrame.width <= 0 || framebufferReferenceFrame.height <= 0) {
        return;
    }
    // Moves the frame from framebuffer to viewport pixels: with rect.x 0.5 and a width of 1920, a
    // frame at x 960 lands at 0.
    referenceFrame = Rect(framebufferReferenceFrame.x - rect.x * static_cast<float>(framebufferWidth),
                          framebufferReferenceFrame.y - rect.y * static_cast<float>(framebufferHeight),
                          framebufferReferenceFrame.width, framebufferReferenceFrame.height);
}

bool Camera::FramesWholeView() const {
    return referenceFrame.width <= 0 || referenceFrame.height <= 0 ||
           (referenceFrame.x == 0 && referenceFrame.y == 0 &&
            referenceFrame.width == static_cast<float>(pixelWidth) &&
            referenceFrame.height == static_cast<float>(pixelHeight));
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 m = Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    if (FramesWholeView() || m(3, 2) == 0.0f) {
        return m;
    }
    // Unit-depth size of a pixel; the frame's centre is where the view axis meets the screen.
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The field of view spans the frame's height, not the viewport's. At 90 degrees and a frame
    // 1000 high k is 0.002, so a viewport 2000 high gets m(1, 1) = 0.5 and shows more than the
    // field of view.
    const float k = 2.0f * tanHalf / referenceFrame.height;
    const float w = static_cast<float>(pixelWidth);
    const float h = static_cast<float>(pixelHeight);
    const Vector2 centre = referenceFrame.Center();
    m(0, 0) = 2.0f / (k * w);
    m(1, 1) = 2.0f / (k * h);
    // Shifts the view axis off the middle: for centre.x 300 in a width of 400 this is -0.5, which
    // puts the axis at ndc 0.5, pixel 300.
    m(0, 2) = 1.0f - 2.0f * centre.x / w;
    m(1, 2) = 1.0f - 2.0f * centre.y / h;
    return m;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One);
    // The camera looks along its local +z but view space looks along -z, hence the flip. Unit
    // scale keeps the object's own scale out of the view.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * cameraToWorld.Inverse();
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Vector3 onNear = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    return Ray(onNear, onNear - transform().position());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    if (!FramesWholeView()) {
        const float k = 2.0f * tanHalf / referenceFrame.height;
        const Vector2 centre = referenceFrame.Center();
        const Vector3 local((screen.x - centre.x) * k * screen.z, (screen.y - centre.y) * k * screen.z,
                            screen.z);
        return transform().position() + transform().rotation() * local;
    }
    const float ndcX = 2.0f * screen.x / static_cast<float>(pixelWidth) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(pixelHeight) - 1.0f;
    const Vector3 local(ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // A point level with the camera has no projection, so the viewport's middle at depth 0 stands
    // in.
    if (clip.w == 0.0f) {
        return {static_cast<float>(pixelWidth) * 0.5f, static_cast<float>(pixelHeight) * 0.5f, 0.0f};
    }
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // Negating view.z makes depth positive in front of the camera and negative behind it.
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight), -view.z};
}

}  // namespace Engine
