/*
 * Checks how the camera maps between world and screen: points to pixels and back, rays through
 * pixels, the view and projection matrices, and the choice of the main camera. Each test starts
 * with a camera that is moved, turned and unevenly scaled. Expected values come from a round trip
 * or from points built out of the camera's own transform, so few coordinates are written by hand.
 * Screen points carry pixels in x and y and the distance along the camera's forward axis in z.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "tests/support/MathExpect.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Camera;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

using TestSupport::ExpectNear;

// A camera posed somewhere off the axes, so sign and axis mix-ups show.
class CameraTest : public TestSupport::WorldTest {
protected:
    // The object is created first and its camera second; the pose is then set through the object,
    // so the camera has to read it from the transform.
    CameraTest() : object(world.CreateObject("camera")), camera(object.AddComponent<Camera>()) {
        object.tag = "MainCamera";
        object.transform().SetPosition({1, 2, -3});
        object.transform().SetRotation(Quaternion::Euler(20, 30, 10));
        object.transform().SetLocalScale({2, 3, 4});  // ignored by the camera
    }

    // The middle of the screen in pixels with depth 0, so a test can add the depth it expects. At
    // 1080 by 1920 it is (540, 960, 0).
    Vector3 Centre() const {
        return {static_cast<float>(camera.pixelWidth) * 0.5f, static_cast<float>(camera.pixelHeight) * 0.5f,
                0};
    }

    // Must stay declared before camera: members are initialised in declaration order, and camera
    // is added to this object.
    GameObject& object;
    Camera& camera;
};

TEST_F(CameraTest, DefaultsArePortraitSixtyDegrees) {
    // Stands alone without a game object, so the values read are the plain defaults.
    const Camera fresh;
    EXPECT_EQ(fresh.pixelWidth, 1080);
    EXPECT_EQ(fresh.pixelHeight, 1920);
    EXPECT_FLOAT_EQ(fresh.fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(fresh.nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(fresh.farClipPlane, 1000.0f);
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTrips) {
    // Covers two opposite corners, the centre and points between them, at depths from the near
    // plane at 0.3 almost to the far plane at 1000.
    for (const Vector3 screen : {Vector3(0, 0, 0.3f), Vector3(540, 960, 5), Vector3(1080, 1920, 50),
                                 Vector3(100, 1700, 2), Vector3(900, 30, 999)}) {
        const Vector3 world = camera.ScreenToWorldPoint(screen);
        const Vector3 back = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 0.01f) << screen.ToString();
        EXPECT_NEAR(back.y, screen.y, 0.01f) << screen.ToString();
        // The tolerance grows with depth, since float error does: about 0.01 at 999, but only
        // 0.000003 at 0.3.
        EXPECT_NEAR(back.z, screen.z, 1e-5f * screen.z) << screen.ToString();
    }
}

// Fitted to a wider and to a taller screen, the camera shows inside its reference frame exactly what it
// shows on the reference screen, scaled into the frame; points and rays round-trip through the frame.
TEST_F(CameraTest, AReferenceFrameShowsTheReferenceViewInsideIt) {
    const Vector3 atReference[] = {{100, 1700, 2}, {540, 960, 5}, {900, 30, 9}};
    // Taken before the first FitTo, so these are the world points seen at the listed pixels of the
    // reference screen.
    const Vector3 points[] = {camera.ScreenToWorldPoint(atReference[0]),
                              camera.ScreenToWorldPoint(atReference[1]),
                              camera.ScreenToWorldPoint(atReference[2])};
    // Both frames keep the 9:16 shape of 1080 by 1920, so one scale serves both axes: 405 / 1080
    // and 720 / 1920 are both 0.375.
    const Engine::Rect frames[] = {{420, 0, 405, 720}, {0, 140, 390, 693.3333f}};
    const int screens[][2] = {{1280, 720}, {390, 974}};
    for (int s = 0; s < 2; ++s) {
        camera.FitTo(screens[s][0], screens[s][1], frames[s]);
        const float scale = frames[s].width / 1080;
        for (int i = 0; i < 3; ++i) {
            const Vector3 seen = camera.WorldToScreenPoint(points[i]);
            // In the first frame the reference pixel (100, 1700) lands at x = 420 + 37.5 = 457.5
            // and y = 637.5.
            EXPECT_NEAR(seen.x, frames[s].x + atReference[i].x * scale, 0.01f) << s << " " << i;
            EXPECT_NEAR(seen.y, frames[s].y + atReference[i].y * scale, 0.01f) << s << " " << i;
            EXPECT_NEAR(seen.z, atReference[i].z, 1e-3f);
            ExpectNear(camera.ScreenToWorldPoint(seen), points[i], 1e-3f);
            const Engine::Ray ray = camera.ScreenPointToRay(seen);
            const Vector3 toPoint = (points[i] - ray.origin).Normalized();
            ExpectNear(toPoint, ray.direction.Normalized(), 1e-4f);
        }
    }
    // The whole reference screen as the frame is the plain view, to the bit.
    camera.FitTo(1080, 1920);
    const Vector3 plain = camera.WorldToScreenPoint(points[0]);
    camera.FitTo(1080, 1920, Engine::Rect(0, 0, 1080, 1920));
    const Vector3 framed = camera.WorldToScreenPoint(points[0]);
    EXPECT_EQ(plain.x, framed.x);
    EXPECT_EQ(plain.y, framed.y);
}

TEST_F(CameraTest, ScreenCentreLooksAlongForward) {
    const Engine::Ray ray = camera.ScreenPointToRay(Centre());
    ExpectNear(ray.direction, object.transform().forward(), 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(ray.origin,
               object.transform().position() + object.transform().forward() * camera.nearClipPlane, 1e-5f);
    const Vector3 ahead = object.transform().position() + object.transform().forward() * 7;
    ExpectNear(camera.WorldToScreenPoint(ahead), Centre() + Vector3(0, 0, 7), 1e-2f);
}

TEST_F(CameraTest, RightAndUpOfTheCameraAreRightAndUpOnScreen) {
    const Engine::Transform& t = object.transform();
    const Vector3 ahead = t.position() + t.forward() * 10;
    const Vector3 right = camera.WorldToScreenPoint(ahead + t.right());
    const Vector3 up = camera.WorldToScreenPoint(ahead + t.up());
    // At distance 10 half the view is about 5.77 units high and 960 pixels tall, so one unit
    // covers some 166 pixels and clears the margin of 1 easily.
    EXPECT_GT(right.x, Centre().x + 1);
    EXPECT_NEAR(right.y, Centre().y, 1e-2f);
    EXPECT_GT(up.y, Centre().y + 1);
    EXPECT_NEAR(up.x, Centre().x, 1e-2f);
    // At the top edge of the view the vertical field of view is reached: tan(30 deg) * distance.
    const Vector3 top =
        camera.WorldToScreenPoint(ahead + t.up() * (10 * std::tan(30 * Engine::Mathf::Deg2Rad)));
    EXPECT_NEAR(top.y, static_cast<float>(camera.pixelHeight), 0.1f);
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughItsWorldPoints) {
    const Vector3 pixel(200, 1500, 0);
    const Engine::Ray ray = camera.ScreenPointToRay(pixel);
    for (const float depth : {1.0f, 20.0f}) {
        const Vector3 world = camera.ScreenToWorldPoint(Vector3(pixel.x, pixel.y, depth));
        const Vector3 offset = world - ray.origin;
        // A zero cross product means the point lies on the ray's line; the dot product below rules
        // out the half behind the origin.
        ExpectNear(Vector3::Cross(offset, ray.direction), Vector3::Zero, 1e-3f * depth);
        EXPECT_GT(Vector3::Dot(offset, ray.direction), 0.0f);
    }
}

TEST_F(CameraTest, ViewMatrixPutsForwardOnMinusZAndProjectsToOpenGlDepth) {
    const Engine::Transform& t = object.transform();
    // World forward is +Z but the view looks down -Z, so a point 5 ahead gets z = -5.
    const Vector3 view = camera.worldToCameraMatrix().MultiplyPoint3x4(t.position() + t.forward() * 5);
    ExpectNear(view, {0, 0, -5}, 1e-4f);
    // One unit to the right stays one unit, although the object is scaled by 2 along x: the scale
    // must not enter the matrix.
    ExpectNear(camera.worldToCameraMatrix().MultiplyPoint3x4(t.position() + t.right()), {1, 0, 0}, 1e-5f);
    // Dividing by w takes the near plane to -1 and the far plane to 1.
    for (const auto& [distance, ndcZ] : {std::pair{0.3f, -1.0f}, std::pair{1000.0f, 1.0f}}) {
        const Engine::Vector4 clip = camera.projectionMatrix() * Engine::Vector4(0, 0, -distance, 1);
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f) << distance;
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), &camera);
    camera.enabled = false;
    GameObject& other = world.CreateObject("other");
    auto& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras do not count";
    other.tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &second);
    // Both cameras qualify again, and the earlier one wins.
    camera.enabled = true;
    EXPECT_EQ(Camera::main(), &camera);
    object.SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
}

}  // namespace
