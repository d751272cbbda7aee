/*
 * Draws one unlit white cube offscreen at eight screen sizes and compares the box of pixels it
 * covers with the box its vertices project to. Both measurements use the same world: the camera is
 * fitted first, then the vertices go through the camera's projection, and then the scene is
 * extracted into a frame, drawn and read back. Pixel rows are flipped on reading, so both boxes
 * are measured from the bottom left. Screen resolution and insets are static state that has to be
 * set before the fit, because the fit takes its reference frame from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "tests/support/WorldTest.h"

namespace {

struct ProbeSize {
    int width;
    int height;
    float left, top, right, bottom;  ///< Safe-area insets, pixels.
};

// The sizes the screen layout test lays every screen out at.
const ProbeSize kSizes[] = {
    {360, 640, 0, 0, 0, 0},  {390, 844, 0, 47, 0, 34}, {412, 915, 0, 24, 0, 0},   {768, 1024, 0, 0, 0, 0},
    {1024, 768, 0, 0, 0, 0}, {1280, 720, 0, 0, 0, 0},  {844, 390, 47, 0, 47, 21}, {1920, 1080, 0, 0, 0, 0},
};

// The layout test reads where the main camera shows a mesh from Camera::WorldToScreenPoint; this draws
// an off-centre cube with the camera fitted to the screen's reference frame and finds it where those
// projected bounds say.
class GlProjectionProbeTest : public TestSupport::WorldTest, public ::testing::WithParamInterface<ProbeSize> {
protected:
    // The insets are set through a static call and would carry over into later tests of the same
    // process, so they go back to zero here.
    ~GlProjectionProbeTest() override { Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0); }
};

TEST_P(GlProjectionProbeTest, TheCubeIsDrawnWithinItsProjectedBounds) {
    const ProbeSize size = GetParam();
    std::string error;
    auto surface = Engine::EglOffscreenSurface::Create(size.width, size.height, error);
    // This check must come before the surface is moved into the renderer, which needs a real one.
    // A machine without offscreen GL skips the case instead of failing it.
    if (!surface) {
        GTEST_SKIP() << "no offscreen GL: " << error;
    }
    Engine::GlRenderer renderer(std::move(surface));
    Engine::Screen::SetResolution(size.width, size.height);
    Engine::Screen::SetSafeAreaInsets(size.left, size.top, size.right, size.bottom);

    Engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0.3f, -6});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.clearFlags = Engine::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = Engine::Color(0, 0, 0, 1);
    Engine::GameObject& cube = world.CreateObject("Cube");
    cube.transform().SetPosition({0.9f, 1.4f, 0});
    cube.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    const auto mesh = std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box());
    cube.AddComponent<Engine::MeshFilter>().sharedMesh = mesh;
    auto white = std::make_shared<Engine::Material>();
    white->shading = Engine::Shading::Unlit;
    cube.AddComponent<Engine::MeshRenderer>().materials = {white};
    Frames(1);
    // The fit has to come before both WorldToScreenPoint and Extract. If it ran between them, the
    // expected box and the drawn box would belong to different camera setups.
    Engine::RenderSystem::FitCameras(world, size.width, size.height, Engine::Screen::ReferenceFrame());

    float low[2] = {1e9f, 1e9f};
    float high[2] = {-1e9f, -1e9f};
    const Engine::Matrix4x4 model = cube.transform().localToWorldMatrix();
    for (const Engine::Vector3& v : mesh->vertices()) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(model.MultiplyPoint3x4(v));
        low[0] = std::min(low[0], p.x);
        low[1] = std::min(low[1], p.y);
        high[0] = std::max(high[0], p.x);
        high[1] = std::max(high[1], p.y);
    }

    Engine::RenderFrame frame;
    Engine::SceneExtractor::Extract(world, size.width, size.height, frame);
    renderer.Draw(frame);
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    renderer.ReadPixels(pixels, w, h);
    ASSERT_EQ(w, size.width);
    ASSERT_EQ(h, size.height);
    // The starting values are inverted, so the first lit pixel replaces all four. If none is lit,
    // the high values stay at -1, which the assertion after the loop reports as nothing drawn.
    int drawnLow[2] = {w, h};
    int drawnHigh[2] = {-1, -1};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows from the top; y counts from the bottom like the screen.
            const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            // The three channels sum to 0 on the black background and to 765 on full white. An
            // edge pixel at 128 per channel sums to 384 and counts, while one at 85 sums to 255
            // and does not.
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 300) {
                drawnLow[0] = std::min(drawnLow[0], x);
                drawnLow[1] = std::min(drawnLow[1], y);
                // The high bound is the far edge of the pixel, not its index: a cube lighting
                // columns 10 to 19 gives 10 and 20, comparable with projected coordinates.
                drawnHigh[0] = std::max(drawnHigh[0], x + 1);
                drawnHigh[1] = std::max(drawnHigh[1], y + 1);
            }
        }
    }
    ASSERT_GE(drawnHigh[0], 0) << "nothing drawn";
    constexpr float kPixels = 2;  // rasterisation and multisampling at the edges
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(static_cast<float>(drawnLow[axis]), low[axis], kPixels) << "axis " << axis;
        EXPECT_NEAR(static_cast<float>(drawnHigh[axis]), high[axis], kPixels) << "axis " << axis;
    }
}

// Gives names such as 390x844. GoogleTest needs them unique and made of letters, digits or
// underscores, so two entries of the same size could not both be listed.
std::string SizeName(const ::testing::TestParamInfo<ProbeSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(EverySize, GlProjectionProbeTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
