/*
 * Draws a small scene offscreen with GlRenderer and judges it by the pixels read back. SetUp
 * builds the camera and three boxes, Draw extracts the world into a frame, renders it and refills
 * the pixel buffer, and the probes read that buffer, so they show the scene as of the last Draw.
 * Colours are compared by distance against a threshold, not for equality. Where no offscreen
 * surface can be created, the tests are skipped.
 */
#include "engine/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/EglOffscreenSurface.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneExtractor.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Material;
using Engine::Shading;
using Engine::Vector3;

// The surface, the camera, the extractor and the pixel arithmetic in At all use this one size and
// must agree on it.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

std::shared_ptr<const Material> MakeMaterial(Engine::Color color, Shading shading, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->shading = shading;
    m->transparent = transparent;
    // The stone shading is drawn from both sides, the others from the front only.
    m->cull = shading == Shading::LitStone ? Engine::CullMode::Off : Engine::CullMode::Back;
    return m;
}

// A stone on the stage with the gem's ghost inside it and the knife below, drawn offscreen at 270x480 and
// probed at the screen points of the objects.
class GlRendererTest : public TestSupport::WorldTest {
protected:
    void SetUp() override {
        std::string error;
        auto surface = Engine::EglOffscreenSurface::Create(kWidth, kHeight, error);
        if (!surface) {
            // Skipping in SetUp also keeps the test body from running, so the null renderer and
            // object pointers are not touched.
            GTEST_SKIP() << "no offscreen GL: " << error;
        }
        renderer = std::make_unique<Engine::GlRenderer>(std::move(surface));
        auto& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -6});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->FitTo(kWidth, kHeight);
        stone = &Drawn("stone", {0, 0.5f, 0}, Vector3(1.6f, 1.6f, 1.6f),
                       MakeMaterial(Engine::Color(0.5f, 0.1f, 0.15f, 1), Shading::LitStone));
        // Same centre as the stone but smaller: its front face lies at z -0.35, behind the stone's
        // at -0.8 as seen from the camera at z -6.
        ghost = &Drawn("ghost", {0, 0.5f, 0}, Vector3(0.7f, 0.7f, 0.7f),
                       MakeMaterial(Engine::Color(1, 1, 1, 0.25f), Shading::SeeThrough, true));
        knife = &Drawn("knife", {0, -1.2f, 0}, Vector3(2.2f, 0.08f, 1.0f),
                       MakeMaterial(Engine::Color(0.78f, 0.8f, 0.84f, 1), Shading::Metal));
        knife->transform().SetRotation(Engine::Quaternion::Euler(-12, 0, 0));
        Frames(1);
    }

    Engine::GameObject& Drawn(const char* name, Vector3 position, Vector3 size,
                              std::shared_ptr<const Material> m) {
        auto& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        // Each object gets a mesh of its own, so cutting the stone leaves the other two as they
        // are.
        object.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box(size));
        object.AddComponent<Engine::MeshRenderer>().materials = {std::move(m)};
        return object;
    }

    void Draw() {
        Engine::SceneExtractor::Extract(world, kWidth, kHeight, frame);
        renderer->Draw(frame);
        int w = 0;
        int h = 0;
        renderer->ReadPixels(pixels, w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The colour at a screen point (origin bottom-left) as 0xRRGGBB.
    unsigned At(int x, int y) const {
        // The buffer holds four bytes per pixel with the top row first, while y counts from the
        // bottom. At(2, 477) therefore reads row 2, column 2: byte (2 * 270 + 2) * 4 = 2168.
        const std::size_t i =
            (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return (unsigned{pixels[i]} << 16) | (unsigned{pixels[i + 1]} << 8) | pixels[i + 2];
    }
    unsigned At(const Vector3& world) const {
        // The point must project inside the picture, as the index is not checked. The parameter
        // hides the fixture's world here.
        const Vector3 p = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static int Distance(unsigned a, unsigned b) {
        // Sum of the differences in red, green and blue, from 0 to 765: 0x102030 and 0x101030 are
        // 16 apart.
        return std::abs(static_cast<int>(a >> 16) - static_cast<int>(b >> 16)) +
               std::abs(static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255)) +
               std::abs(static_cast<int>(a & 255) - static_cast<int>(b & 255));
    }
    // Pixels of the stone's row band that differ clearly from the background at the same height.
    int StoneWidth(int y) const {
        // Column 0 stands for the background, so the stone must not reach the left edge.
        const unsigned background = At(0, y);
        int count = 0;
        for (int x = 0; x < kWidth; ++x) {
            count += Distance(At(x, y), background) > 30 ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<Engine::GlRenderer> renderer;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* stone = nullptr;
    Engine::GameObject* ghost = nullptr;
    Engine::GameObject* knife = nullptr;
    Engine::RenderFrame frame;
    std::vector<std::uint8_t> pixels;
};

TEST_F(GlRendererTest, StoneGhostAndKnifeShowAgainstTheBackground) {
    Draw();
    const unsigned corner = At(2, kHeight - 3);
    // x 0.65 lies between the ghost's half width of 0.35 and the stone's of 0.8.
    const Vector3 edge(0.65f, 0.5f, -0.8f);  // on the stone's front face, outside the ghost
    EXPECT_GT(Distance(At(edge), corner), 60) << std::hex << At(edge);
    EXPECT_GT(Distance(At(knife->transform().position()), At(2, 40)), 60);

    // The ghost shows at the stone's centre although the stone hides it.
    const unsigned withGhost = At(stone->transform().position());
    // The same pixel is read with and without the ghost; nothing else changes, so the difference
    // is the ghost's share of the colour.
    ghost->SetActive(false);
    Draw();
    EXPECT_GT(Distance(withGhost, At(stone->transform().position())), 30);
}

// A cut changes the mesh: the stone is uploaded again once, and its silhouette shrinks.
TEST_F(GlRendererTest, ACutStoneIsUploadedOnceAndShrinks) {
    // Still valid after the cut, which changes the mesh but not the transform.
    const int row = static_cast<int>(camera->WorldToScreenPoint(stone->transform().position()).y);
    Draw();
    // By the second draw the first uploads are done, so the count taken next is a settled
    // baseline.
    Draw();
    const std::int64_t uploads = renderer->MeshUploads();
    const int before = StoneWidth(row);
    // The mesh is edited in place and the filter keeps pointing to it, so the renderer has to
    // notice new content behind an unchanged pointer.
    Engine::Mesh& mesh = *stone->GetComponent<Engine::MeshFilter>()->sharedMesh;
    std::vector<Vector3> vertices = mesh.vertices();
    for (Vector3& v : vertices) {
        // The box spanned -0.8 to 0.8 in x and now ends at 0.2: its width falls from 1.6 to 1.0.
        v.x = std::min(v.x, 0.2f);  // the right side cut away
    }
    mesh.SetVertices(std::move(vertices));
    Draw();
    // A renderer that uploaded on each draw after the change would count two here.
    Draw();
    EXPECT_EQ(renderer->MeshUploads(), uploads + 1);
    EXPECT_LT(StoneWidth(row), before - 20);
    // The stone must shrink, not vanish.
    EXPECT_GT(StoneWidth(row), 10);
}

}  // namespace
