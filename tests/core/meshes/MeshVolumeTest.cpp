/*
 * Checks the volume of a mesh as the sum of signed tetrahedra, one per triangle, with the mesh's
 * centroid as the shared apex. Closed shapes of known volume are compared after scaling, turning
 * inside out, unwelding and moving; open, empty and split meshes cover the edges. The helpers take
 * a mesh by value and return the changed copy, so the source cube stays intact for the next case.
 */
#include "core/meshes/MeshVolume.h"

#include <gtest/gtest.h>

#include "engine/mesh/MeshPrimitives.h"

namespace {

using Core::Meshes::MeshVolume;
using Engine::Vector3;

// Scaling lengths by k scales the volume by k cubed, so the cube doubled below must measure 8.
Engine::Mesh Scaled(Engine::Mesh mesh, float k) {
    std::vector<Vector3> v = mesh.vertices();
    for (Vector3& p : v) {
        p = p * k;
    }
    mesh.SetVertices(std::move(v));
    return mesh;
}

// Swapping two corners of a triangle flips its winding and with it the sign of its tetrahedron.
// Only submesh 0 is changed, and the index count must be a multiple of three.
Engine::Mesh Reversed(Engine::Mesh mesh) {
    std::vector<int> t = mesh.GetTriangles(0);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        std::swap(t[i + 1], t[i + 2]);
    }
    mesh.SetTriangles(std::move(t), 0);
    return mesh;
}

// The three unit edges span a box of volume 1, and a tetrahedron fills a sixth of it.
TEST(MeshVolumeTest, TetrahedronSignFollowsTheCornerOrder) {
    const Vector3 o(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0), p3(0, 0, 1);
    EXPECT_FLOAT_EQ(MeshVolume::SignedVolumeOfTriangle(p1, p2, p3, o), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(MeshVolume::SignedVolumeOfTriangle(p2, p1, p3, o), -1.0f / 6.0f);
}

TEST(MeshVolumeTest, ClosedMeshesMeasureTheirVolumeWhateverTheWindingOrWelding) {
    const Engine::Mesh cube = Engine::MeshPrimitives::Box();
    struct Case {
        const char* what;
        Engine::Mesh mesh;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {"unit cube", cube, 1.0f, 1e-6f},
        {"inside-out cube", Reversed(cube), 1.0f, 1e-6f},
        {"doubled cube", Scaled(cube, 2), 8.0f, 1e-5f},
        {"unwelded cube", Engine::MeshPrimitives::Unweld(cube), 1.0f, 1e-6f},
        {"box far from the origin",
         [&] {
             Engine::Mesh m = cube;
             std::vector<Vector3> v = m.vertices();
             // Floats near 2000 are about 0.0001 apart, which is why this case gets the widest
             // tolerance in the table.
             for (Vector3& p : v) {
                 p += Vector3(1000, -2000, 500);
             }
             m.SetVertices(std::move(v));
             return m;
         }(),
         1.0f, 1e-3f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MeshVolume::VolumeOfMesh(c.mesh), c.expected, c.tolerance) << c.what;
    }
    // A fine sphere comes close to 4/3 pi r^3.
    EXPECT_NEAR(MeshVolume::VolumeOfMesh(Engine::MeshPrimitives::Sphere(20000, 2.0f)),
                4.0f / 3.0f * 3.14159265f * 8.0f, 0.05f);
}

TEST(MeshVolumeTest, OpenAndEmptyMeshes) {
    Engine::Mesh triangle;
    triangle.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    triangle.SetTriangles({0, 1, 2}, 0);
    EXPECT_NEAR(MeshVolume::VolumeOfMesh(triangle), 0.0f, 1e-7f)
        << "the centroid lies in the triangle's plane";
    EXPECT_EQ(MeshVolume::VolumeOfMesh(Engine::Mesh()), 0.0f);
}

TEST(MeshVolumeTest, CountsEverySubMesh) {
    Engine::Mesh cube = Engine::MeshPrimitives::Box();
    std::vector<int> all = cube.GetTriangles(0);
    // Keeps the first six triangles in submesh 0 and puts the rest in submesh 2. Nothing is
    // assigned to submesh 1, so the sum must carry on past that gap.
    cube.SetTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
    cube.SetTriangles(std::vector<int>(all.begin() + 18, all.end()), 2);
    EXPECT_NEAR(MeshVolume::VolumeOfMesh(cube), 1.0f, 1e-6f);
}

}  // namespace
