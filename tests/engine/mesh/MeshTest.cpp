/*
 * Exercises the rules that tie a mesh's vertex data to its index lists. Setters must reject data
 * that does not fit, and Assign must replace everything or leave the mesh as it was. Further tests
 * plant bad indices throughout a long list, compare triangles before and after Optimize, and
 * recompute the normals and tangents of a box. The last test applies each listed mutator to a
 * fresh box and expects a higher revision. Vertices go in before triangles, because indices are
 * checked against the current vertex count.
 */
#include "engine/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/mesh/MeshPrimitives.h"

namespace {

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

TEST(MeshTest, IndexListsAreCheckedWhenSet) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow indices 0 to 2. The rejected lists are, in turn, not a whole triangle,
    // one past the end, and negative.
    EXPECT_THROW(mesh.SetTriangles({0, 1}, 0), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}, 0), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, -1}, 0), std::invalid_argument);
    // Setting sub-mesh 2 first grows the count to three and leaves the skipped ones as empty
    // lists.
    mesh.SetTriangles({0, 1, 2}, 2);
    EXPECT_EQ(mesh.subMeshCount(), 3);
    EXPECT_TRUE(mesh.GetTriangles(1).empty());
    EXPECT_THROW(mesh.GetTriangles(3), std::out_of_range);
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), std::invalid_argument) << "the triangles use vertex 2";
    // Normals must match the vertices one for one, so a single normal for three vertices is
    // refused.
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), std::invalid_argument);
}

TEST(MeshTest, AssignTakesEverythingAtOnceOrNothing) {
    Mesh mesh = Engine::MeshPrimitives::Box();
    const Mesh before = mesh;
    std::vector<Vector3> v = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    std::vector<Vector3> n(3, Vector3(0, 0, 1));
    std::vector<Vector2> uv(3), uv2(3);
    std::vector<Vector4> t;
    // Only the index list is wrong, since 7 lies past the three vertices. If the arrays were
    // stored before this check, the box would be left with three vertices and triangles that no
    // longer fit.
    std::vector<std::vector<int>> bad = {{0, 1, 7}};
    EXPECT_THROW(
        mesh.Assign(std::move(v), std::move(n), std::move(uv), std::move(uv2), std::move(t), std::move(bad)),
        std::invalid_argument);
    EXPECT_EQ(mesh.vertexCount(), before.vertexCount());
    EXPECT_EQ(mesh.triangles(), before.triangles());

    std::vector<Vector3> v2 = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    std::vector<Vector3> n2(3, Vector3(0, 0, 1));
    std::vector<Vector2> uva(3), uvb(3);
    // Tangents may be left empty while the other arrays hold one entry per vertex.
    std::vector<Vector4> tangents;
    std::vector<std::vector<int>> lists = {{}, {0, 1, 2}};
    mesh.Assign(std::move(v2), std::move(n2), std::move(uva), std::move(uvb), std::move(tangents),
                std::move(lists));
    EXPECT_EQ(mesh.vertexCount(), 3);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 1, 2}));
    // No call to RecalculateBounds comes before this, so Assign itself must refresh the bounds
    // from the new corners.
    EXPECT_EQ(mesh.bounds().Max(), Vector3(2, 3, 0));
}

TEST(MeshTest, AssignFindsABadIndexAnywhereInALongList) {
    // The check runs over blocks of entries and a remainder: a bad entry is found in either, and the
    // largest good one is what later vertex changes are checked against.
    constexpr int kVertices = 20;
    const auto assign = [](Mesh& mesh, std::vector<int> indices) {
        std::vector<Vector3> v(kVertices);
        std::vector<Vector3> n;
        std::vector<Vector2> uv, uv2;
        std::vector<Vector4> t;
        std::vector<std::vector<int>> lists = {{0, 1, 2}, std::move(indices)};
        mesh.Assign(std::move(v), std::move(n), std::move(uv), std::move(uv2), std::move(t),
                    std::move(lists));
    };
    // 51 entries make 17 whole triangles, and their values stay within 0 to 18. Index 19, the last
    // valid one, is thus absent until it is planted below.
    std::vector<int> good(51);
    for (std::size_t k = 0; k < good.size(); ++k) {
        good[k] = static_cast<int>(k % 19);
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // -1 and 20 lie just outside the valid range; the two extreme ints catch a check whose
        // arithmetic wraps around.
        for (const int bad :
             {-1, kVertices, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            std::vector<int> indices = good;
            indices[at] = bad;
            Mesh mesh;
            EXPECT_THROW(assign(mesh, indices), std::invalid_argument) << "entry " << at << " = " << bad;
            EXPECT_EQ(mesh.vertexCount(), 0);
        }
        std::vector<int> largest = good;
        largest[at] = kVertices - 1;
        Mesh mesh;
        assign(mesh, largest);
        // With 19 vertices index 19 no longer fits, so this throws only if the planted entry was
        // recorded as the largest. Twenty vertices are accepted again.
        EXPECT_THROW(mesh.SetVertices(std::vector<Vector3>(kVertices - 1)), std::invalid_argument) << at;
        mesh.SetVertices(std::vector<Vector3>(kVertices));
    }
}

TEST(MeshTest, OptimizeKeepsEveryTriangleAndDropsUnusedVertices) {
    Mesh sphere = Engine::MeshPrimitives::Sphere(2000, 1.0f, false);
    // Describes each triangle by its nine coordinates, so renumbering vertices does not matter,
    // and sorts the list, so triangle order does not either. The order of corners within a
    // triangle still counts, so a flipped or rotated triangle shows up as a difference.
    const auto corners = [](const Mesh& m) {
        std::vector<std::array<float, 9>> tris;
        const std::vector<int> t = m.triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            std::array<float, 9> tri{};
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = m.vertices()[static_cast<std::size_t>(t[i + static_cast<std::size_t>(k)])];
                tri[static_cast<std::size_t>(3 * k)] = p.x;
                tri[static_cast<std::size_t>(3 * k + 1)] = p.y;
                tri[static_cast<std::size_t>(3 * k + 2)] = p.z;
            }
            tris.push_back(tri);
        }
        std::sort(tris.begin(), tris.end());
        return tris;
    };
    const auto expected = corners(sphere);
    // Counts the vertices that some triangle refers to. This and the corner list must be taken
    // before Optimize, which changes the mesh in place.
    const int used = [&] {
        std::vector<bool> seen(static_cast<std::size_t>(sphere.vertexCount()));
        for (int i : sphere.triangles()) {
            seen[static_cast<std::size_t>(i)] = true;
        }
        return static_cast<int>(std::count(seen.begin(), seen.end(), true));
    }();
    sphere.Optimize();
    EXPECT_EQ(corners(sphere), expected);
    EXPECT_EQ(sphere.vertexCount(), used);
    // The normals have to be compacted along with the vertices, or they would no longer line up.
    EXPECT_EQ(sphere.normals().size(), static_cast<std::size_t>(used));
}

TEST(MeshTest, RecalculatedNormalsAndTangentsOfABox) {
    Mesh box = Engine::MeshPrimitives::Box({2, 2, 2});
    // A copy, not a reference, because RecalculateNormals replaces the array it is compared with.
    const std::vector<Vector3> authored = box.normals();
    box.RecalculateNormals();
    for (std::size_t i = 0; i < authored.size(); ++i) {
        EXPECT_EQ(box.normals()[i], authored[i]) << i;
    }
    box.RecalculateTangents();
    ASSERT_EQ(box.tangents().size(), authored.size());
    for (std::size_t i = 0; i < authored.size(); ++i) {
        const Vector4& t = box.tangents()[i];
        EXPECT_NEAR(Vector3::Dot(Vector3(t.x, t.y, t.z), authored[i]), 0.0f, 1e-5f)
            << "tangents lie in the face";
        // The fourth component carries only a sign, the handedness of the tangent frame, so it
        // must be exactly 1 or -1.
        EXPECT_EQ(std::abs(t.w), 1.0f);
    }
}

}  // namespace

// A renderer re-uploads a mesh when its revision changes: every mutator must change it.
TEST(MeshTest, EveryMutatorChangesTheRevision) {
    using Engine::Mesh;
    using Engine::Vector2;
    using Engine::Vector3;
    // Several entries hand the mesh its own data back, so the revision must rise on the call
    // itself, even when the contents stay equal. The name is shown on failure to tell which
    // mutator was at fault.
    const std::pair<const char*, std::function<void(Mesh&)>> mutators[] = {
        {"SetVertices", [](Mesh& m) { m.SetVertices(std::vector<Vector3>(m.vertices())); }},
        {"SetNormals", [](Mesh& m) { m.SetNormals(std::vector<Vector3>(m.normals())); }},
        {"SetUVs", [](Mesh& m) { m.SetUVs(0, std::vector<Vector2>(m.uv())); }},
        {"SetTangents", [](Mesh& m) { m.SetTangents({}); }},
        {"SetSubMeshCount", [](Mesh& m) { m.SetSubMeshCount(2); }},
        {"SetTriangles",
         [](Mesh& m) {
             m.SetTriangles({0, 1, 2}, 0);
         }},
        {"Assign",
         [](Mesh& m) {
             m.Assign(std::vector<Vector3>(3), {}, {}, {}, {}, {{0, 1, 2}});
         }},
        {"RecalculateBounds", [](Mesh& m) { m.RecalculateBounds(); }},
        {"RecalculateNormals", [](Mesh& m) { m.RecalculateNormals(); }},
        {"RecalculateTangents", [](Mesh& m) { m.RecalculateTangents(); }},
        {"Optimize", [](Mesh& m) { m.Optimize(); }},
        {"Clear", [](Mesh& m) { m.Clear(); }},
    };
    for (const auto& [name, mutate] : mutators) {
        SCOPED_TRACE(name);
        Mesh mesh = Engine::MeshPrimitives::Box();
        const std::uint64_t before = mesh.revision();
        // Copying is not a change: the copy keeps the revision of its source.
        const Mesh copy = mesh;
        EXPECT_EQ(copy.revision(), before);
        mutate(mesh);
        EXPECT_GT(mesh.revision(), before);
    }
}
