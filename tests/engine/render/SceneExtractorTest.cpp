/*
 * Checks how a world is turned into a frame to draw: sorted items, particles and guide lines for
 * each camera, and separate previews for meshes on the UI layer. The fixture puts a main camera at
 * the origin; tests add objects with Drawn, then read the frame through Extract or as a list of
 * names through Order. Every extraction refills the same frame, so references into it are to be
 * read before the next one. The last tests go through RenderSystem, which decides whether a world
 * is drawn at all and fits cameras to the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/Layers.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::CullMode;
using Engine::DrawItem;
using Engine::GameObject;
using Engine::Material;
using Engine::RenderFrame;
using Engine::RenderPass;
using Engine::Shading;
using Engine::Vector3;

// Builds a material that is filled in here and constant afterwards. Unless told otherwise it is
// lit stone with back faces culled.
std::shared_ptr<const Material> MakeMaterial(std::string name, bool transparent,
                                             Shading shading = Shading::LitStone,
                                             CullMode cull = CullMode::Back) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->transparent = transparent;
    m->shading = shading;
    m->cull = cull;
    return m;
}

// A mesh of `subMeshes` sub-meshes, each one triangle of a box.
std::shared_ptr<Engine::Mesh> MeshWith(int subMeshes) {
    // The box's index list is copied before the sub-meshes are rewritten. Each sub-mesh takes
    // three indices, so number 2 gets entries 6 to 8. The count must not exceed the box's
    // triangles, or the slice would run past the list.
    auto mesh = std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box());
    const std::vector<int> all = mesh->GetTriangles(0);
    mesh->SetSubMeshCount(subMeshes);
    for (int s = 0; s < subMeshes; ++s) {
        mesh->SetTriangles(std::vector<int>(all.begin() + 3 * s, all.begin() + 3 * s + 3), s);
    }
    return mesh;
}

// A camera at the origin looking along +Z, and objects drawn in front of it.
class SceneExtractorTest : public TestSupport::WorldTest {
protected:
    // Created first, so it is the earliest camera in the world; its default pose at the origin
    // makes an object's z its distance.
    SceneExtractorTest() : camera(world.CreateObject("Main Camera").AddComponent<Engine::Camera>()) {
        camera.gameObject().tag = "MainCamera";
    }

    // Adds an object at distance z straight ahead. The numbers of materials and sub-meshes are
    // independent, so that tests can make them differ.
    GameObject& Drawn(const char* name, float z, std::vector<std::shared_ptr<const Material>> materials,
                      int subMeshes = 1) {
        GameObject& object = world.CreateObject(name);
        object.transform().SetPosition({0, 0, z});
        object.AddComponent<Engine::MeshFilter>().sharedMesh = MeshWith(subMeshes);
        object.AddComponent<Engine::MeshRenderer>().materials = std::move(materials);
        return object;
    }

    // Extracts for a screen of 540 by 960 into the shared frame. Tests without UI previews leave
    // the callback empty.
    const RenderFrame& Extract(const Engine::SceneExtractor::PreviewRect& previews = {}) {
        Engine::SceneExtractor::Extract(world, 540, 960, frame, previews);
        return frame;
    }

    // "object/material" for each item of the first camera, in drawing order.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        // Extracts anew on each call, so changes made between two calls are seen.
        for (const DrawItem& item : Extract().cameras.at(0).items) {
            names.push_back(item.object->name + "/" + item.material->name);
        }
        return names;
    }

    // Owned by the world; the fixture only refers to it.
    Engine::Camera& camera;
    RenderFrame frame;
    std::vector<std::string> journal;
};

TEST_F(SceneExtractorTest, PassesInOrderOpaqueFrontToBackBlendedBackToFront) {
    const auto opaque = MakeMaterial("opaque", false);
    const auto glass = MakeMaterial("glass", true);
    const auto ghost = MakeMaterial("ghost", true, Shading::SeeThrough);
    Drawn("far glass", 9, {glass});
    Drawn("near ghost", 2, {ghost});
    Drawn("far stone", 8, {opaque});
    Drawn("near glass", 3, {glass});
    Drawn("near stone", 4, {opaque});
    Drawn("far ghost", 7, {ghost});
    // Pass comes before distance: the near ghost at 2 is the closest object and still drawn last.
    // Blended surfaces go from far to near, because each one mixes with what is already behind it.
    EXPECT_EQ(Order(), (std::vector<std::string>{"near stone/opaque", "far stone/opaque", "far glass/glass",
                                                 "near glass/glass", "far ghost/ghost", "near ghost/ghost"}));
    const auto& items = frame.cameras[0].items;
    EXPECT_EQ(items[0].pass, RenderPass::Opaque);
    EXPECT_EQ(items[2].pass, RenderPass::Transparent);
    EXPECT_EQ(items[4].pass, RenderPass::SeeThrough);
}

TEST_F(SceneExtractorTest, ALowerQueueDrawsFirstWhateverTheDistance) {
    auto early = std::make_shared<Material>();
    early->name = "early";
    // Without the lower queue, front to back would put the object at distance 2 before this one at
    // 20.
    early->queue = 1000;
    Drawn("near", 2, {MakeMaterial("opaque", false)});
    Drawn("far", 20, {early});
    EXPECT_EQ(Order(), (std::vector<std::string>{"far/early", "near/opaque"}));
}

// Sub-mesh i is drawn with material i; surplus materials redraw the last sub-mesh, in list order.
TEST_F(SceneExtractorTest, SurplusMaterialsRedrawTheLastSubMesh) {
    struct Case {
        int subMeshes;
        int materials;
        std::vector<int> drawnSubMeshes;
    };
    // With 2 sub-meshes and 3 materials the third material draws sub-mesh 1 again. With 3
    // sub-meshes and 2 materials the last sub-mesh has no material and is left out.
    const Case cases[] = {
        {1, 1, {0}}, {1, 2, {0, 0}}, {2, 3, {0, 1, 1}}, {3, 2, {0, 1}}, {2, 4, {0, 1, 1, 1}}, {1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subMeshes) + " sub-meshes, " + std::to_string(c.materials) +
                     " materials");
        std::vector<std::shared_ptr<const Material>> materials;
        for (int i = 0; i < c.materials; ++i) {
            std::string name = "m";
            name += std::to_string(i);
            materials.push_back(MakeMaterial(name, false));
        }
        GameObject& object = Drawn("stone", 5, materials, c.subMeshes);
        std::vector<int> drawn;
        for (const DrawItem& item : Extract().cameras.at(0).items) {
            drawn.push_back(item.subMesh);
        }
        EXPECT_EQ(drawn, c.drawnSubMeshes);
        // Removes the stone before the next case; its items would otherwise appear in that list as
        // well.
        world.Destroy(object);
        Frames(1);
    }
}

// A cut gem's two materials on one surface: the solid back faces first, the blended front over them.
TEST_F(SceneExtractorTest, AGemsBackMaterialDrawsBeforeItsFront) {
    // The front comes first in the material list but is transparent, so the opaque pass puts the
    // back ahead of it. Culling front faces leaves only the inside of the back material.
    const auto front = MakeMaterial("front", true, Shading::FacetedGem, CullMode::Back);
    const auto back = MakeMaterial("back", false, Shading::FacetedGem, CullMode::Front);
    Drawn("gem", 5, {front, back});
    EXPECT_EQ(Order(), (std::vector<std::string>{"gem/back", "gem/front"}));
}

TEST_F(SceneExtractorTest, OnlyVisibleRenderersOfTheCamerasLayersAreDrawn) {
    const auto opaque = MakeMaterial("opaque", false);
    Engine::Layers::Define(8, "Gems");
    Drawn("default", 5, {opaque});
    Drawn("gems layer", 5, {opaque}).layer = 8;
    Drawn("ui layer", 5, {opaque}).layer = Engine::Layers::NameToLayer("UI");
    Drawn("inactive", 5, {opaque}).SetActive(false);
    Drawn("hidden", 5, {opaque}).GetComponent<Engine::MeshRenderer>()->visible = false;
    Drawn("disabled", 5, {opaque}).GetComponent<Engine::MeshRenderer>()->enabled = false;
    // A missing material leaves the item out rather than failing the extraction.
    Drawn("null material", 5, {nullptr});
    GameObject& parent = world.CreateObject("inactive parent");
    // The child itself stays active; only its parent hides it.
    parent.SetActive(false);
    Drawn("child of inactive", 5, {opaque}).transform().SetParent(&parent.transform(), true);
    GameObject& holder = world.CreateObject("holder");
    GameObject& destroyed = Drawn("child destroyed this frame", 5, {opaque});
    destroyed.transform().SetParent(&holder.transform(), true);
    // No frame runs between this call and the extraction, so the object has to be skipped while
    // its removal is still pending.
    world.Destroy(destroyed);

    EXPECT_EQ(Order(), (std::vector<std::string>{"default/opaque", "gems layer/opaque"}));
    // One bit per layer: bit 8 alone keeps the gems and drops the default layer.
    camera.cullingMask = 1u << 8;
    EXPECT_EQ(Order(), (std::vector<std::string>{"gems layer/opaque"}));
}

TEST_F(SceneExtractorTest, CamerasDrawByDepthIntoTheirViewports) {
    auto& overlay = world.CreateObject("Overlay Camera").AddComponent<Engine::Camera>();
    overlay.depth = 1;
    // Given as fractions of the screen: x and width are 0.5 * 540 = 270, y is 0.75 * 960 = 720 and
    // the height 0.25 * 960 = 240.
    overlay.rect = Engine::Rect(0.5f, 0.75f, 0.5f, 0.25f);
    camera.depth = -1;
    const RenderFrame& f = Extract();
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].camera, &camera);
    EXPECT_EQ(f.cameras[1].camera, &overlay);
    EXPECT_EQ(f.cameras[1].viewportX, 270);
    EXPECT_EQ(f.cameras[1].viewportY, 720);
    EXPECT_EQ(f.cameras[1].viewportWidth, 270);
    EXPECT_EQ(f.cameras[1].viewportHeight, 240);
}

TEST_F(SceneExtractorTest, UiLayerMeshesAreDrawnInTheirRectsOnly) {
    const auto opaque = MakeMaterial("opaque", false);
    GameObject& preview = Drawn("preview", 0, {opaque});
    preview.layer = Engine::Layers::NameToLayer("UI");
    Drawn("preview part", 0, {opaque}).transform().SetParent(&preview.transform(), true);
    // A child does not take over its parent's layer, so the part is moved to the UI layer by hand.
    preview.transform().Find("preview part")->gameObject().layer = preview.layer;
    GameObject& placeless = Drawn("placeless", 0, {opaque});
    placeless.layer = preview.layer;

    // Every UI object has a rect; the part is drawn within its parent's preview, not in one of its own.
    const RenderFrame& f = Extract([&](const GameObject& object) -> std::optional<Engine::Rect> {
        // On the UI layer but without a rect, so it must appear neither in a preview nor in the
        // camera's items.
        if (&object == &placeless) {
            return std::nullopt;
        }
        // The part gets a rect of its own here, which would produce a second preview if its parent
        // did not already include it.
        return &object == &preview ? Engine::Rect(10, 20, 100, 50) : Engine::Rect(0, 0, 30, 30);
    });
    EXPECT_TRUE(f.cameras.at(0).items.empty());
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].object, &preview);
    EXPECT_EQ(f.previews[0].rect.x, 10);
    EXPECT_EQ(f.previews[0].rect.width, 100);
    ASSERT_EQ(f.previews[0].items.size(), 2u);
    // The preview's camera sees the whole mesh: every corner projects inside the rect's clip space.
    const Engine::Matrix4x4 viewProjection = f.previews[0].projection * f.previews[0].view;
    // The box reaches 0.5 from its centre in each direction. After division by w, anything between
    // -1 and 1 is inside the view, and a positive w means in front of the camera.
    for (const Vector3 corner :
         {Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, -0.5f, 0.5f)}) {
        const Engine::Vector4 clip = viewProjection * Engine::Vector4(corner.x, corner.y, corner.z, 1);
        EXPECT_LT(std::abs(clip.x / clip.w), 1.0f);
        EXPECT_LT(std::abs(clip.y / clip.w), 1.0f);
        EXPECT_GT(clip.w, 0.0f);
    }
}

// A preview that turns keeps its size: its camera stands as far off at every angle of the turn.
TEST_F(SceneExtractorTest, ATurningPreviewKeepsItsCameraDistance) {
    GameObject& preview = Drawn("preview", 0, {MakeMaterial("opaque", false)});
    preview.layer = Engine::Layers::NameToLayer("UI");
    // Uneven on purpose: an axis-aligned box around the mesh changes size as it turns, and a
    // camera fitted to that box would move in and out.
    preview.transform().SetLocalScale({1, 0.4f, 2});
    const auto inRect = [](const GameObject&) -> std::optional<Engine::Rect> {
        return Engine::Rect(0, 0, 80, 80);
    };
    std::vector<float> distances;
    for (const float angle : {0.0f, 20.0f, 45.0f, 70.0f, 90.0f, 135.0f}) {
        preview.transform().SetEulerAngles({-110, angle, 0});
        const RenderFrame& f = Extract(inRect);
        ASSERT_EQ(f.previews.size(), 1u);
        // Stores plain numbers, because the next extraction overwrites the frame.
        distances.push_back((f.previews[0].position - preview.transform().position()).Magnitude());
    }
    for (const float d : distances) {
        EXPECT_NEAR(d, distances[0], 1e-4f);
    }
}

// Particles of enabled systems join every camera that sees them; guide lines are drawn once, by the
// first camera.
TEST_F(SceneExtractorTest, ParticlesAndGuideLinesJoinTheCamera) {
    auto& overlay = world.CreateObject("Overlay Camera").AddComponent<Engine::Camera>();
    overlay.depth = 1;
    for (const bool enabled : {true, false}) {
        auto& sparks =
            world.CreateObject(enabled ? "sparks" : "switched off").AddComponent<Engine::ParticleSystem>();
        sparks.transform().SetPosition({0, 0, 3});
        // The switched-off system emits 5, so leaking particles would raise the count from 4 to 9.
        // Emit needs no Play here.
        sparks.Emit(enabled ? 4 : 5);
        sparks.enabled = enabled;
    }
    Engine::DebugDraw::AddLine({0, 0, 1}, {1, 0, 1}, Engine::Color(0, 1, 0, 1));
    const RenderFrame& f = Extract();
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].camera, &camera);
    EXPECT_EQ(f.cameras[0].lines.size(), 1u);
    EXPECT_TRUE(f.cameras[1].lines.empty());
    EXPECT_EQ(f.cameras[0].particles.size(), 4u);
    EXPECT_EQ(f.cameras[1].particles.size(), 4u);
}

// The render system draws a world only once its components have started, and shows each frame's guide
// lines once.
TEST_F(SceneExtractorTest, TheRendererWaitsForStartsAndClearsGuideLinesEveryFrame) {
    auto& render = Engine::RenderSystem::Current();
    // The cast to a reference throws if the tests run with another backend, so the counts below
    // always come from this one.
    auto& backend = dynamic_cast<Engine::NullRenderBackend&>(render.Backend());
    // Lets the camera's own start pass first; until then nothing would be drawn.
    Frames(1);
    Engine::DebugDraw::AddLine({0, 0, 1}, {1, 0, 1}, Engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(render.Render(world, 540, 960));
    EXPECT_EQ(backend.FramesDrawn(), 1);
    EXPECT_EQ(render.LastFrame().cameras.at(0).lines.size(), 1u);
    EXPECT_TRUE(Engine::DebugDraw::Lines().empty());

    world.CreateObject("late").AddComponent<TestSupport::Recorder>(journal, "late");
    EXPECT_FALSE(render.Render(world, 540, 960));  // created, not started yet
    // A refused world must not reach the backend, so the count stays as it was.
    EXPECT_EQ(backend.FramesDrawn(), 1);
    Frames(1);
    EXPECT_TRUE(render.Render(world, 540, 960));
    EXPECT_EQ(backend.FramesDrawn(), 2);
}

TEST_F(SceneExtractorTest, CamerasFollowTheScreen) {
    camera.rect = Engine::Rect(0, 0, 0.5f, 1);
    Engine::RenderSystem::FitCameras(world, 541, 960);
    // Half of 541 is 270.5, and a camera has whole pixels, so 270 remain.
    EXPECT_EQ(camera.pixelWidth, 270);
    EXPECT_EQ(camera.pixelHeight, 960);
}

}  // namespace
