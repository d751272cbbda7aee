/*
 * Checks the prefab templates that the registered catalogues attach to gem shapes and raw stones.
 * Each test walks a whole catalogue, instantiates every template twice in the fixture's world and
 * compares the two objects with each other and with a freshly built mesh. Registration happens in
 * the fixture's constructor, so the catalogues are filled before a test body asks for them.
 */
#include <gtest/gtest.h>

#include "content/Catalogues.h"
#include "content/GemMeshes.h"
#include "content/RawStoneMeshes.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "tests/support/DataTest.h"

namespace {
using Engine::MeshCollider;
using Engine::MeshFilter;
using Engine::MeshRenderer;

class CatalogueTemplatesTest : public TestSupport::DataTest {
protected:
    CatalogueTemplatesTest() { Content::Catalogues::Register(); }
};

TEST_F(CatalogueTemplatesTest, GemTemplatesDrawTheirShapeFromOneSharedMesh) {
    for (const auto& shape : Content::Catalogues::GemShapes()->All()) {
        SCOPED_TRACE(shape->name);
        // A failed ASSERT leaves the whole test, so the shapes after a broken one are not checked
        // in that run.
        ASSERT_TRUE(shape->shapeModel && shape->shapeModel->build);
        EXPECT_EQ(Engine::Assets::Find<Engine::Prefab>("Gem " + shape->name), shape->shapeModel);
        Engine::GameObject& first = world.Instantiate(*shape->shapeModel);
        Engine::GameObject& second = world.Instantiate(*shape->shapeModel);
        const MeshFilter* filter = first.GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        // Comparing counts is enough to tell that the template picked the mesh built for this
        // shape's name.
        EXPECT_EQ(filter->sharedMesh->vertexCount(), Content::GemMeshes::Build(shape->name).vertexCount());
        ASSERT_NE(second.GetComponent<MeshFilter>(), nullptr);
        // Equality here means the same mesh object, not equal contents: instances must not each
        // build a copy.
        EXPECT_EQ(second.GetComponent<MeshFilter>()->sharedMesh, filter->sharedMesh);
        const MeshRenderer* renderer = first.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The template leaves the material list empty, and it carries no collider, unlike the raw
        // stones below.
        EXPECT_TRUE(renderer->materials.empty());
        EXPECT_EQ(first.GetComponent<MeshCollider>(), nullptr);
    }
}

TEST_F(CatalogueTemplatesTest, RawStoneTemplatesCollideWithTheMeshTheyDraw) {
    for (const auto& stone : Content::Catalogues::RawStoneShapes()->All()) {
        SCOPED_TRACE(stone->name);
        ASSERT_TRUE(stone->shapeModel && stone->shapeModel->build);
        Engine::GameObject& first = world.Instantiate(*stone->shapeModel);
        Engine::GameObject& second = world.Instantiate(*stone->shapeModel);
        const MeshFilter* filter = first.GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        EXPECT_EQ(filter->sharedMesh->triangleCount(),
                  Content::RawStoneMeshes::Build(stone->name).triangleCount());
        EXPECT_NE(first.GetComponent<MeshRenderer>(), nullptr);
        const MeshCollider* collider = first.GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->convex);
        // Physics and drawing must refer to one mesh object, so the collision shape follows what
        // is seen.
        EXPECT_EQ(collider->sharedMesh(), filter->sharedMesh);
        ASSERT_NE(second.GetComponent<MeshFilter>(), nullptr);
        EXPECT_EQ(second.GetComponent<MeshFilter>()->sharedMesh, filter->sharedMesh);
    }
}

}  // namespace
