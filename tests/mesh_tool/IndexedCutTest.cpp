#include "app/lapidary-mesh/IndexedCut.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/lapidary-mesh/ObjFile.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/support/shapes/ClosedShapes.h"

namespace {

// Bit for bit, corner for corner.
void ExpectSameMesh(const Engine::Mesh& expected, const Engine::Mesh& actual, const std::string& what) {
    ASSERT_EQ(actual.subMeshCount(), expected.subMeshCount()) << what;
    ASSERT_EQ(actual.vertices().size(), expected.vertices().size()) << what;
    for (int s = 0; s < expected.subMeshCount(); ++s) {
        ASSERT_EQ(actual.GetTriangles(s), expected.GetTriangles(s)) << what << " sub-mesh " << s;
    }
    for (std::size_t v = 0; v < expected.vertices().size(); ++v) {
        ASSERT_TRUE(actual.vertices()[v].ExactlyEquals(expected.vertices()[v])) << what << " vertex " << v;
        ASSERT_TRUE(actual.normals()[v].ExactlyEquals(expected.normals()[v])) << what << " vertex " << v;
        ASSERT_TRUE(actual.uv()[v].x == expected.uv()[v].x && actual.uv()[v].y == expected.uv()[v].y)
            << what << " vertex " << v;
    }
}

// "name n", appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Label(std::string name, std::size_t n) {
    name += ' ';
    name += std::to_string(n);
    return name;
}

// Welded as the tool reads it: each distinct corner once.
Engine::Mesh Welded(const Engine::Mesh& mesh, int subMeshes = 1) {
    std::vector<std::string> names;
    for (int s = 0; s < subMeshes; ++s) {
        names.push_back(Label("m", static_cast<std::size_t>(s)));
    }
    return MeshTool::ObjFile::Parse("shape.obj", MeshTool::ObjFile::Write(mesh, names)).mesh;
}

// Unwelded, the pieces are the capped cutter's pieces of the whole mesh: the same triangles in the same
// order, caps included, on shapes with faces and edges lying in the plane and vertices on it.
TEST(IndexedCutTest, PiecesAreTheCuttersPiecesOfTheWholeMesh) {
    std::mt19937 random(24);
    std::vector<std::pair<std::string, Engine::Mesh>> shapes;
    shapes.emplace_back("sphere", Welded(Engine::MeshPrimitives::Sphere(2000, 1.0f, false)));
    for (int k = 0; k < 4; ++k) {
        shapes.emplace_back(Label("cells", static_cast<std::size_t>(k)),
                            Welded(ClosedShapes::CellMesh(ClosedShapes::RandomBoxes(random, 4), 0.25f,
                                                          Engine::Vector3(-0.5f, -0.5f, -0.5f))));
        shapes.emplace_back(Label("blob", static_cast<std::size_t>(k)),
                            Welded(ClosedShapes::Blob(random, 8)));
    }
    // Two materials, the cap going into a list of its own and into the second one.
    Engine::Mesh twoLists = Welded(Engine::MeshPrimitives::Sphere(800, 1.0f, false));
    {
        std::vector<int> all = twoLists.GetTriangles(0);
        const auto half = static_cast<std::ptrdiff_t>(all.size() / 6 * 3);
        twoLists.SetSubMeshCount(2);
        twoLists.SetTriangles(std::vector<int>(all.begin(), all.begin() + half), 0, false);
        twoLists.SetTriangles(std::vector<int>(all.begin() + half, all.end()), 1, false);
    }
    shapes.emplace_back("two lists", twoLists);
    for (const auto& [name, mesh] : shapes) {
        std::vector<Engine::Plane> planes = ClosedShapes::Planes(random, mesh, 8);
        planes.emplace_back(Engine::Vector3(0, 1, 0), Engine::Vector3(0, 5, 0));   // misses: all right
        planes.emplace_back(Engine::Vector3(0, 1, 0), Engine::Vector3(0, -5, 0));  // misses: all left
        for (std::size_t p = 0; p < planes.size(); ++p) {
            for (const int capSubMesh : {mesh.subMeshCount(), mesh.subMeshCount() - 1}) {
                const std::string what =
                    Label(Label(name + " plane", p) + " cap", static_cast<std::size_t>(capSubMesh));
                Engine::Mesh left, right;
                const auto whole = MeshCutter::MeshCut::CutMesh(mesh, planes[p], capSubMesh, left, right);
                MeshTool::IndexedCut::Piece leftPiece, rightPiece;
                const auto indexed =
                    MeshTool::IndexedCut::Cut(mesh, planes[p], capSubMesh, leftPiece, rightPiece);
                EXPECT_EQ(indexed.segments, whole.segments) << what;
                EXPECT_EQ(indexed.outlines, whole.outlines) << what;
                EXPECT_EQ(indexed.openOutlines, whole.openOutlines) << what;
                ExpectSameMesh(left, MeshTool::IndexedCut::Unwelded(mesh, leftPiece), what + " left");
                ExpectSameMesh(right, MeshTool::IndexedCut::Unwelded(mesh, rightPiece), what + " right");
            }
        }
    }
}

}  // namespace
