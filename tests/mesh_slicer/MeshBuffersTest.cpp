#include <gtest/gtest.h>

#include <vector>

#include "mesh_slicer/GeneratedMesh.h"
#include "mesh_slicer/MeshTriangle.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using MeshSlicer::GeneratedMesh;
using MeshSlicer::MeshTriangle;

// A triangle of sub-mesh `submesh` whose corners are offset along x so every vertex is recognisable.
MeshTriangle TriangleAt(float x, int submesh) {
    const Vector3 positions[3] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    const Vector3 normals[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Vector2 uvs[3] = {{x, 0}, {x, 1}, {x, 2}};
    return MeshTriangle(positions, normals, uvs, submesh);
}

TEST(MeshTriangleTest, CopiesTheArraysItIsBuiltFrom) {
    Vector3 positions[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const Vector3 normals[3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const Vector2 uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    MeshTriangle triangle(positions, normals, uvs, 4);

    // Changing the source array afterwards leaves the triangle as it was.
    positions[0] = {100, 100, 100};
    EXPECT_TRUE(triangle.vertices[0].ExactlyEquals({1, 2, 3}));
    EXPECT_EQ(triangle.SubmeshIndex(), 4);

    // And changing the triangle leaves the array alone.
    triangle.vertices[1] = {-1, -1, -1};
    EXPECT_TRUE(positions[1].ExactlyEquals({4, 5, 6}));

    triangle.Clear();
    EXPECT_TRUE(triangle.vertices.empty());
    EXPECT_TRUE(triangle.normals.empty());
    EXPECT_TRUE(triangle.uvs.empty());
    EXPECT_EQ(triangle.SubmeshIndex(), 0);
}

TEST(MeshTriangleTest, TakesArraysOfAnyLength) {
    // The cutter's scratch triangles have two corners; the lengths are not checked against each other.
    const Vector3 two[2] = {};
    const Vector2 one[1] = {};
    const MeshTriangle scratch(two, two, one, 1);
    EXPECT_EQ(scratch.vertices.size(), 2u);
    EXPECT_EQ(scratch.normals.size(), 2u);
    EXPECT_EQ(scratch.uvs.size(), 1u);
}

TEST(GeneratedMeshTest, NewBufferGivesAnEmptyMesh) {
    const Engine::Mesh mesh = GeneratedMesh().GetGeneratedMesh();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.subMeshCount(), 0);
}

// Index lists that a sequence of appends leaves, one triangle per sub-mesh number in `appends`.
struct IndexLayoutCase {
    const char* name;
    std::vector<int> appends;
    std::vector<std::vector<int>> lists;
};

class GeneratedMeshIndexLayout : public testing::TestWithParam<IndexLayoutCase> {};

TEST_P(GeneratedMeshIndexLayout, EachTriangleGetsThreeNewIndicesInItsOwnList) {
    GeneratedMesh buffer;
    float x = 0;
    for (int submesh : GetParam().appends) {
        buffer.AddTriangle(TriangleAt(x, submesh));
        x += 10;
    }
    EXPECT_EQ(buffer.submeshIndices, GetParam().lists);
    EXPECT_EQ(buffer.vertices.size(), 3 * GetParam().appends.size());

    const Engine::Mesh mesh = buffer.GetGeneratedMesh();
    ASSERT_EQ(mesh.subMeshCount(), static_cast<int>(GetParam().lists.size()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        EXPECT_EQ(mesh.GetTriangles(s), GetParam().lists[static_cast<std::size_t>(s)]) << "sub-mesh " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Appends, GeneratedMeshIndexLayout,
                         testing::Values(
                             // Lists below the highest number exist and stay empty.
                             IndexLayoutCase{"SubMeshTwoFirst", {2}, {{}, {}, {0, 1, 2}}},
                             // A later triangle of a lower sub-mesh still gets the next vertices.
                             IndexLayoutCase{"HigherThenLower", {1, 0}, {{3, 4, 5}, {0, 1, 2}}},
                             IndexLayoutCase{"SameSubMesh", {0, 0}, {{0, 1, 2, 3, 4, 5}}}),
                         [](const testing::TestParamInfo<IndexLayoutCase>& info) { return info.param.name; });

TEST(GeneratedMeshTest, NeverSharesVertices) {
    // Two triangles with a common corner position: six vertices, each keeping its own attributes.
    GeneratedMesh buffer;
    buffer.AddTriangle(TriangleAt(0, 0));
    buffer.AddTriangle(TriangleAt(1, 0));  // Its corner 0 sits at corner 1 of the first.
    const Engine::Mesh mesh = buffer.GetGeneratedMesh();
    ASSERT_EQ(mesh.vertexCount(), 6);
    EXPECT_TRUE(mesh.vertices()[1].ExactlyEquals(mesh.vertices()[3]));
    EXPECT_TRUE(mesh.uv()[1].ExactlyEquals({0, 1}));
    EXPECT_TRUE(mesh.uv()[3].ExactlyEquals({1, 0}));
}

TEST(GeneratedMeshTest, MeshCarriesTheBufferAttributesAndBothUvChannels) {
    GeneratedMesh buffer;
    buffer.AddTriangle(TriangleAt(3, 1));
    const Engine::Mesh mesh = buffer.GetGeneratedMesh();
    EXPECT_EQ(mesh.vertices(), buffer.vertices);
    EXPECT_EQ(mesh.normals(), buffer.normals);
    EXPECT_EQ(mesh.uv(), buffer.uvs);
    EXPECT_EQ(mesh.uv2(), buffer.uvs);
    EXPECT_TRUE(mesh.tangents().empty());
    EXPECT_TRUE(mesh.name.empty());
    // Bounds come from the triangles: x 3..4, y 0..1.
    EXPECT_EQ(mesh.bounds().Min(), Vector3(3, 0, 0));
    EXPECT_EQ(mesh.bounds().Max(), Vector3(4, 1, 0));
}

TEST(GeneratedMeshTest, ArrayFormIgnoresTangents) {
    const Vector3 positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3 normals[3] = {};
    const Vector2 uvs[3] = {};
    const Engine::Vector4 tangents[3] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    GeneratedMesh buffer;
    buffer.AddTriangle(positions, normals, uvs, 0, tangents);
    EXPECT_TRUE(buffer.GetGeneratedMesh().tangents().empty());
    EXPECT_EQ(buffer.submeshIndices, (std::vector<std::vector<int>>{{0, 1, 2}}));
}

TEST(GeneratedMeshTest, NegativeSubMeshIsRefusedWithoutAppending) {
    GeneratedMesh buffer;
    EXPECT_THROW(buffer.AddTriangle(TriangleAt(0, -1)), std::invalid_argument);
    EXPECT_TRUE(buffer.vertices.empty());
    EXPECT_TRUE(buffer.submeshIndices.empty());
}

}  // namespace
