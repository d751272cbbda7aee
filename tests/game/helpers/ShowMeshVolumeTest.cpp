/*
 * Checks that the component publishes the volume of the chosen object's mesh, multiplied by its
 * scale, and holds the last value once the mesh or the object is gone.
 */
#include "game/helpers/ShowMeshVolume.h"

#include <gtest/gtest.h>

#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/WorldTest.h"

namespace {

class ShowMeshVolumeTest : public TestSupport::WorldTest {};

TEST_F(ShowMeshVolumeTest, ShowsTheScaledVolumeOfTheNamedObject) {
    auto& show = world.CreateObject("Inspector").AddComponent<Game::Helpers::ShowMeshVolume>();
    show.scale = Engine::Vector3(2, 1, 1);
    Frames(1);
    EXPECT_EQ(show.currentVolume, 0.0f) << "no object yet";

    Engine::GameObject& stone = world.CreateObject("Stone");
    auto& filter = stone.AddComponent<Engine::MeshFilter>();
    filter.SetMesh(std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box()));
    show.setMesh(&stone);
    Frames(1);
    // The scale (2, 1, 1) multiplies the volume by 2 * 1 * 1, so a box of volume 1 reads 2.
    EXPECT_NEAR(show.currentVolume, 2.0f, 1e-6f);

    filter.SetMesh(nullptr);
    Frames(1);
    EXPECT_NEAR(show.currentVolume, 2.0f, 1e-6f) << "keeps the last value without a mesh";
    world.Destroy(stone);
    // The component keeps running after its target is destroyed and must neither fail nor fall
    // back to 0.
    Frames(2);
    EXPECT_NEAR(show.currentVolume, 2.0f, 1e-6f);
}

}  // namespace
