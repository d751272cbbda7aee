#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "content/JewelryMeshes.h"
#include "engine/math/Mathf.h"
#include "tests/content/MeshChecks.h"

namespace {

using Content::JewelryMeshes;

TEST(JewelryMeshesTest, TorusIsClosedOutwardAndHasTheTorusVolume) {
    Engine::Mesh mesh;
    JewelryMeshes::AppendTorus(mesh, {0.5f, -1, 2}, 0.6f, 0.1f, 35, 96, 48);
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    EXPECT_EQ(ContentTest::NormalFault(mesh, 10), "");
    const double exact = 2.0 * M_PI * M_PI * 0.6 * 0.1 * 0.1;
    EXPECT_NEAR(ContentTest::SignedVolume(mesh), exact, exact * 0.01);
}

class JewelryShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(JewelryShapeTest, IsClosedWithOutwardFacesAndOneSubMesh) {
    const Engine::Mesh mesh = JewelryMeshes::Build(GetParam());
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    EXPECT_GT(ContentTest::SignedVolume(mesh), 0.0);
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size());
    EXPECT_EQ(mesh.uv2().size(), mesh.vertices().size());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, JewelryShapeTest,
                         ::testing::Values("Ring", "Pendant", "Brooch", "Earrings"));

TEST(JewelryMeshesTest, UnknownShapeIsRefused) {
    EXPECT_THROW(JewelryMeshes::Build("Tiara"), std::invalid_argument);
}

}  // namespace
