/*
 * Draws a mesh preview between two UI images offscreen and probes single pixels to check what
 * covers what. Setup builds the scene and the renderer, the test extracts one frame and draws it,
 * and the read-back fills the buffer that the probes index, so drawing and reading must come
 * before the first probe. The canvas takes the surface size as its reference resolution, which
 * lets the rects chosen at setup serve directly as pixel coordinates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/WorldTest.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// A white cube turning in a dark well, as the shop shows its items, and a red panel drawn after the well
// over its right half: the cube shows over the well, and the panel over the cube.
class GlPreviewOrderTest : public TestSupport::WorldTest {
protected:
    void SetUp() override {
        std::string error;
        auto surface = Engine::EglOffscreenSurface::Create(kWidth, kHeight, error);
        // A skip in SetUp also keeps gtest from running the test body, so the renderer may stay
        // null where offscreen GL is unavailable.
        if (!surface) {
            GTEST_SKIP() << "no offscreen GL: " << error;
        }
        renderer = std::make_unique<Engine::GlRenderer>(std::move(surface));
        Engine::Screen::SetResolution(kWidth, kHeight);
        Engine::RectTransform& canvasRect = Engine::RectTransform::Create(world, "Canvas");
        canvasRect.gameObject().AddComponent<Engine::Canvas>().referenceResolution =
            Engine::Vector2(kWidth, kHeight);
        well = &Element(canvasRect.transform(), "Well", {60, 200, 150, 150});
        AddImage(*well, Engine::Color(0.05f, 0.05f, 0.1f, 1));
        Engine::GameObject& cube = world.CreateObject("Cube", &well->transform());
        cube.layer = Engine::Layers::NameToLayer("UI");
        cube.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box());
        auto white = std::make_shared<Engine::Material>();
        // Unlit shading keeps the brightness check independent of any lights in the scene.
        white->shading = Engine::Shading::Unlit;
        cube.AddComponent<Engine::MeshRenderer>().materials = {white};
        // The panel starts at x 135, the middle of the well's span from 60 to 210.
        AddImage(Element(canvasRect.transform(), "Panel", {135, 150, 135, 250}), Engine::Color(1, 0, 0, 1));
        Frames(1);
    }

    Engine::RectTransform& Element(Engine::Transform& parent, const char* name, Engine::Rect rect) {
        Engine::RectTransform& element = Engine::RectTransform::Create(world, name, &parent);
        // With anchors and pivot at zero, the rect's lower corner and size can be assigned without
        // conversion.
        element.anchorMin = element.anchorMax = element.pivot = Engine::Vector2(0, 0);
        element.anchoredPosition = rect.Min();
        element.sizeDelta = rect.Size();
        return element;
    }

    static void AddImage(Engine::RectTransform& element, Engine::Color color) {
        element.gameObject().AddComponent<Engine::Image>().color = color;
    }

    // The colour at a pixel (origin bottom-left).
    std::vector<int> At(int x, int y) const {
        // The buffer starts with the top row, so y is flipped: y 275 lies in row 204, and x 125
        // there starts at byte (204 * 270 + 125) * 4 = 220820.
        const std::size_t i =
            (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<Engine::GlRenderer> renderer;
    Engine::RectTransform* well = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(GlPreviewOrderTest, APanelDrawnAfterAPreviewsRectCoversIt) {
    Engine::RenderFrame frame;
    // The callback answers with the well's rect whichever object it is asked about, which is
    // enough for the single preview asserted below.
    Engine::SceneExtractor::Extract(
        world, kWidth, kHeight, frame,
        [&](const Engine::GameObject&) -> std::optional<Engine::Rect> { return well->ScreenRect(); });
    ASSERT_EQ(frame.previews.size(), 1u);
    renderer->Draw(frame);
    int w = 0;
    int h = 0;
    renderer->ReadPixels(pixels, w, h);
    // Left of the panel, the cube's middle is white over the dark well; under the panel, red.
    const std::vector<int> cube = At(125, 275);
    EXPECT_GT(cube[0] + cube[1] + cube[2], 600) << cube[0] << " " << cube[1] << " " << cube[2];
    const std::vector<int> covered = At(145, 275);
    EXPECT_GT(covered[0], 200);
    EXPECT_LT(covered[1] + covered[2], 40) << covered[1] << " " << covered[2];
    const std::vector<int> wellCorner = At(64, 204);
    // The well's colour sums to about 51 (0.05, 0.05 and 0.1 times 255), far below a white or red
    // pixel.
    EXPECT_LT(wellCorner[0] + wellCorner[1] + wellCorner[2], 120);
}

}  // namespace
