#include "mesh_cutter/MeshMaker.h"

#include "engine/mesh/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/RecordingLogSink.h"
#include "tests/mesh_cutter/CutterTestSupport.h"
#include "tests/support/EngineTest.h"

namespace MeshCutter {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

using V3 = std::array<Vector3, 3>;
using V2 = std::array<Vector2, 3>;
using V4 = std::array<Vector4, 3>;

const V3 kUpNormals{Vector3::Forward, Vector3::Forward, Vector3::Forward};

// Captures the log lines of the test.
class LoggedMeshMakerTest : public TestSupport::EngineTest {
protected:
    LoggedMeshMakerTest() { Engine::Log::SetSink(&log); }
    Engine::RecordingLogSink log;
};

TEST(MeshMakerTest, TriangleInALaterSubMeshCreatesEmptyEarlierOnes) {
    // Sub-mesh 2 on an empty builder: lists 0 and 1 exist and stay empty.
    MeshMaker maker;
    const V3 p{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const V2 uv{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    maker.AddTriangle(p, uv, kUpNormals, 2);

    EXPECT_EQ(maker.VertCount(), 3);
    const Engine::Mesh mesh = maker.GetMesh();
    EXPECT_EQ(mesh.name, "Generated Mesh");
    ASSERT_EQ(mesh.subMeshCount(), 3);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    EXPECT_TRUE(mesh.GetTriangles(1).empty());
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<int>{0, 1, 2}));
}

TEST(MeshMakerTest, EveryTriangleGetsItsOwnVerticesAndAttributes) {
    // Two triangles sharing an edge (B, C) still give six vertices, each with the normals, uvs and
    // tangents it was added with; both uv channels hold the same values.
    MeshMaker maker;
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    const V3 first{a, b, c};
    const V3 second{b, d, c};
    const V3 normals1{Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1)};
    const V3 normals2{Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 1, 0)};
    const V2 uv1{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    const V2 uv2{Vector2(0.5f, 0), Vector2(1, 1), Vector2(0, 0.5f)};
    const V4 t1{Vector4(1, 0, 0, 1), Vector4(1, 0, 0, 1), Vector4(1, 0, 0, 1)};
    const V4 t2{Vector4(0, 1, 0, -1), Vector4(0, 1, 0, -1), Vector4(0, 1, 0, -1)};
    maker.AddTriangle(first, uv1, normals1, t1);
    maker.AddTriangle(second, uv2, normals2, t2);

    const Engine::Mesh mesh = maker.GetMesh();
    ASSERT_EQ(mesh.vertexCount(), 6);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const std::vector<Vector3> positions{a, b, c, b, d, c};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(mesh.vertices()[i].ExactlyEquals(positions[i])) << i;
        EXPECT_TRUE(mesh.normals()[i].ExactlyEquals(i < 3 ? normals1[i] : normals2[i - 3])) << i;
        EXPECT_TRUE(mesh.uv()[i].ExactlyEquals(i < 3 ? uv1[i] : uv2[i - 3])) << i;
        EXPECT_TRUE(mesh.uv2()[i].ExactlyEquals(mesh.uv()[i])) << i;
        EXPECT_TRUE(mesh.tangents()[i].ExactlyEquals(i < 3 ? t1[i] : t2[i - 3])) << i;
    }
}

TEST(MeshMakerTest, TrianglesWithoutTangentsGiveAMeshWithoutTangents) {
    MeshMaker maker;
    const V3 p{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const V2 uv{};
    maker.AddTriangle(p, uv, kUpNormals);
    // A record without a tangent array takes the same path.
    MeshMaker::Triangle record = MeshMaker::Triangle::WithNewArrays();
    record.tangents = nullptr;
    maker.AddTriangle(record, 0);

    const Engine::Mesh mesh = maker.GetMesh();
    EXPECT_EQ(mesh.vertexCount(), 6);
    EXPECT_TRUE(mesh.tangents().empty());
}

TEST(MeshMakerTest, TriangleRecordCopiesShareTheirArrays) {
    // Writing through a copy is seen by the original: the cutter fills its scratch records in place.
    MeshMaker::Triangle original = MeshMaker::Triangle::WithNewArrays();
    MeshMaker::Triangle copy = original;
    (*copy.vertices)[1] = Vector3(4, 5, 6);
    (*copy.uvs)[2] = Vector2(7, 8);
    EXPECT_TRUE((*original.vertices)[1].ExactlyEquals(Vector3(4, 5, 6)));
    EXPECT_TRUE((*original.uvs)[2].ExactlyEquals(Vector2(7, 8)));

    MeshMaker maker;
    maker.AddTriangle(copy, 1);
    const Engine::Mesh mesh = maker.GetMesh();
    EXPECT_TRUE(mesh.vertices()[1].ExactlyEquals(Vector3(4, 5, 6)));
    EXPECT_EQ(mesh.tangents().size(), 3u);
}

TEST(MeshMakerTest, AddTrianglesEqualsAddingOneByOne) {
    // Six corners as two triangles in sub-mesh 1: the same lists as two AddTriangle calls, with given
    // tangents or with zero ones for an empty tangent span. A seventh corner is no triangle.
    const std::array<Vector3, 7> p{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(2, 0, 0),
                                   Vector3(3, 0, 0), Vector3(2, 1, 0), Vector3(9, 9, 9)};
    const std::array<Vector3, 7> n{Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 1, 0),
                                   Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(1, 0, 0)};
    const std::array<Vector2, 7> uv{Vector2(0, 0), Vector2(1, 0),    Vector2(0, 1), Vector2(0.5f, 0),
                                    Vector2(1, 1), Vector2(0, 0.5f), Vector2(7, 7)};
    const std::array<Vector4, 7> t{Vector4(1, 0, 0, 1),  Vector4(1, 0, 0, 1),  Vector4(1, 0, 0, 1),
                                   Vector4(0, 1, 0, -1), Vector4(0, 1, 0, -1), Vector4(0, 1, 0, -1),
                                   Vector4(0, 0, 1, 1)};
    for (const bool withTangents : {true, false}) {
        MeshMaker bulk;
        bulk.AddTriangles(p, uv, n, withTangents ? std::span<const Vector4>(t) : std::span<const Vector4>(),
                          1);
        MeshMaker single;
        const V4 zero{};
        for (std::size_t k = 0; k < 6; k += 3) {
            single.AddTriangle(
                std::span<const Vector3, 3>(&p[k], 3), std::span<const Vector2, 3>(&uv[k], 3),
                std::span<const Vector3, 3>(&n[k], 3),
                withTangents ? std::span<const Vector4, 3>(&t[k], 3) : std::span<const Vector4, 3>(zero), 1);
        }
        const Engine::Mesh a = bulk.GetMesh();
        const Engine::Mesh b = single.GetMesh();
        ASSERT_EQ(a.vertexCount(), 6);
        ASSERT_EQ(a.subMeshCount(), 2);
        EXPECT_EQ(a.GetTriangles(1), b.GetTriangles(1));
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_TRUE(a.vertices()[i].ExactlyEquals(b.vertices()[i]));
            EXPECT_TRUE(a.normals()[i].ExactlyEquals(b.normals()[i]));
            EXPECT_TRUE(a.uv()[i].ExactlyEquals(b.uv()[i]));
            EXPECT_TRUE(a.tangents()[i].ExactlyEquals(b.tangents()[i]));
        }
    }
    MeshMaker shortArrays;
    EXPECT_THROW(shortArrays.AddTriangles(p, std::span<const Vector2>(uv).first(3), n, {}, 0),
                 std::invalid_argument);
}

TEST(MeshMakerTest, CallerErrorsAreRefusedRatherThanReadOutOfRange) {
    MeshMaker maker;
    const V3 p{};
    const V2 uv{};
    EXPECT_THROW(maker.AddTriangle(p, uv, p, -1), std::invalid_argument);
    MeshMaker::Triangle noPositions = MeshMaker::Triangle::WithNewArrays();
    noPositions.vertices = nullptr;
    EXPECT_THROW(maker.AddTriangle(noPositions, 0), std::invalid_argument);
    EXPECT_EQ(maker.VertCount(), 0);
    EXPECT_EQ(maker.GetMesh().subMeshCount(), 0);
}

TEST(MeshMakerTest, ClearDropsVerticesAndSubMeshes) {
    MeshMaker maker;
    const V3 p{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const V2 uv{};
    maker.AddTriangle(p, uv, kUpNormals, 3);
    maker.Clear();
    EXPECT_EQ(maker.VertCount(), 0);
    EXPECT_EQ(maker.GetMesh().subMeshCount(), 0);

    // Reused after Clear: the old sub-mesh lists do not come back with their content.
    maker.AddTriangle(p, uv, kUpNormals, 1);
    const Engine::Mesh mesh = maker.GetMesh();
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 1, 2}));
}

TEST(MeshMakerTest, GetMeshLeavesTheListsForASecondEqualMesh) {
    MeshMaker maker;
    const V3 p{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const V2 uv{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    maker.AddTriangle(p, uv, kUpNormals, 1);
    const Engine::Mesh first = maker.GetMesh();
    const Engine::Mesh second = maker.GetMesh();
    EXPECT_EQ(first.vertices().size(), second.vertices().size());
    EXPECT_EQ(first.subMeshCount(), second.subMeshCount());
    EXPECT_EQ(first.GetTriangles(1), second.GetTriangles(1));
}

TEST_F(LoggedMeshMakerTest, RemoveDoublesMergesIntoTheHighestEqualEarlierVertex) {
    // Vertices 3 and 4 equal vertices 2 and 0: vertex 3 merges into 2, then the old vertex 4 (now in
    // slot 3) into 0, leaving four vertices.
    MeshMaker maker;
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(-1, 0, 0);
    const V2 uv1{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    const V2 uv2{Vector2(0, 1), Vector2(0, 0), Vector2(0.5f, 0.5f)};
    maker.AddTriangle(V3{a, b, c}, uv1, kUpNormals);
    maker.AddTriangle(V3{c, a, d}, uv2, kUpNormals);
    maker.RemoveDoubles();

    const Engine::Mesh mesh = maker.GetMesh();
    EXPECT_EQ(maker.VertCount(), 4);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 2, 0, 3}));
    EXPECT_TRUE(mesh.vertices()[3].ExactlyEquals(d));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Doubles found 2"));
}

TEST_F(LoggedMeshMakerTest, RemoveDoublesPrefersTheHighestEqualEarlierVertex) {
    // Equality within 1e-5 is not transitive: vertices 0 and 3 are 1.5e-5 apart (distinct), vertex 6
    // lies between them and equals both. The downward search merges it into 3.
    MeshMaker maker;
    const V2 uv{};
    maker.AddTriangle(V3{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, uv, kUpNormals);
    maker.AddTriangle(V3{Vector3(1.5e-5f, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}, uv, kUpNormals);
    maker.AddTriangle(V3{Vector3(0.75e-5f, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 0)}, uv, kUpNormals);
    maker.RemoveDoubles();
    EXPECT_EQ(maker.GetMesh().GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 6, 7}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Doubles found 1"));
}

struct DoubleCase {
    const char* name;
    Vector3 normal;    ///< of the second triangle's first corner
    Vector2 uv;        ///< of the second triangle's first corner
    Vector3 position;  ///< of the second triangle's first corner
    int merged;
    friend void PrintTo(const DoubleCase& c, std::ostream* out) { *out << c.name; }
};

class MeshMakerDoublesTest : public LoggedMeshMakerTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(MeshMakerDoublesTest, AllThreeAttributesMustAgreeWithinTheTolerance) {
    // The second triangle's first corner against the first triangle's corner at the origin (normal
    // forward, uv 0): merged only when position, normal and uv are all within 1e-5.
    const DoubleCase& c = GetParam();
    MeshMaker maker;
    const V2 uv1{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    maker.AddTriangle(V3{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, uv1, kUpNormals);
    const V3 normals2{c.normal, Vector3(0, 0, -1), Vector3(0, 0, -1)};
    const V2 uv2{c.uv, Vector2(5, 5), Vector2(6, 6)};
    maker.AddTriangle(V3{c.position, Vector3(3, 0, 0), Vector3(3, 1, 0)}, uv2, normals2);
    maker.RemoveDoubles();
    EXPECT_EQ(maker.VertCount(), 6 - c.merged);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Doubles found " + std::to_string(c.merged)));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, MeshMakerDoublesTest,
    ::testing::Values(DoubleCase{"Identical", Vector3(0, 0, 1), Vector2(0, 0), Vector3(0, 0, 0), 1},
                      DoubleCase{"WithinTolerance", Vector3(0, 0, 1), Vector2(9e-6f, 0), Vector3(0, 9e-6f, 0),
                                 1},
                      DoubleCase{"HardEdge", Vector3(1, 0, 0), Vector2(0, 0), Vector3(0, 0, 0), 0},
                      DoubleCase{"UvSeam", Vector3(0, 0, 1), Vector2(1, 0), Vector3(0, 0, 0), 0},
                      DoubleCase{"JustApart", Vector3(0, 0, 1), Vector2(0, 0), Vector3(1.1e-5f, 0, 0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace MeshCutter

namespace MeshCutter {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using V3 = std::array<Vector3, 3>;
using V2 = std::array<Vector2, 3>;

// Moving the lists out must build exactly what copying them does but for the second texture channel,
// which is not stored, and a builder reused after the move (holding the output's old storage) must build
// the next mesh from scratch.
TEST(MeshMakerTest, MoveToMeshBuildsWhatGetMeshBuilds) {
    MeshMaker maker;
    const V3 tri{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const V3 normals{Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1)};
    const V2 uvs{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    maker.AddTriangle(tri, uvs, normals, 1);
    const Engine::Mesh copied = maker.GetMesh();
    Engine::Mesh moved = Engine::MeshPrimitives::Box();  // old contents to be replaced
    maker.MoveToMesh(moved);
    EXPECT_EQ(moved.vertexCount(), copied.vertexCount());
    EXPECT_EQ(moved.subMeshCount(), copied.subMeshCount());
    EXPECT_EQ(moved.GetTriangles(1), copied.GetTriangles(1));
    EXPECT_EQ(moved.bounds().Max(), copied.bounds().Max());
    EXPECT_EQ(moved.name, copied.name);
    for (int i = 0; i < copied.vertexCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_TRUE(moved.vertices()[k].ExactlyEquals(copied.vertices()[k]));
    }
    EXPECT_TRUE(moved.uv2().empty());

    maker.Clear();
    maker.AddTriangle(tri, uvs, normals, 0);
    Engine::Mesh again;
    maker.MoveToMesh(again);
    EXPECT_EQ(again.vertexCount(), 3);
    EXPECT_EQ(again.subMeshCount(), 1);
}

// Corner data that differs from corner to corner.
struct Feed {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Engine::Vector4> tangents;
    explicit Feed(std::size_t count, float seed) {
        for (std::size_t k = 0; k < count; ++k) {
            const float f = static_cast<float>(k) + seed;
            positions.emplace_back(f, -0.5f * f, 0.25f * f + 1.0f);
            normals.emplace_back(0.0f, f, 1.0f);
            uvs.emplace_back(f, 1.0f - f);
            tangents.emplace_back(1.0f, 0.0f, f, -1.0f);
        }
    }
};

// A single triangle in sub-mesh 1 (which shifts what follows off any alignment), a run of `run` corners
// in sub-mesh 0, with or without given tangents, and one more single triangle.
void FeedRun(MeshMaker& maker, std::size_t run, bool runTangents, float seed) {
    const Feed corners(run + 6, seed);
    const auto three = [&](std::size_t k) {
        maker.AddTriangle(std::span<const Vector3, 3>(&corners.positions[k], 3),
                          std::span<const Vector2, 3>(&corners.uvs[k], 3),
                          std::span<const Vector3, 3>(&corners.normals[k], 3),
                          std::span<const Engine::Vector4, 3>(&corners.tangents[k], 3), 1);
    };
    three(0);
    const auto many = [&](const auto& list) { return std::span(list).subspan(3, run); };
    maker.AddTriangles(many(corners.positions), many(corners.uvs), many(corners.normals),
                       runTangents ? many(corners.tangents) : std::span<const Engine::Vector4>(), 0);
    three(run + 3);
}

TEST(MeshMakerTest, StorageTakenFromAMeshBuildsWhatNewStorageBuilds) {
    // One builder and one mesh handing their lists back and forth, over contents larger and smaller than
    // the last, streamed or not: each mesh equals what a new builder gives.
    MeshMaker reused;
    Engine::Mesh target = Engine::MeshPrimitives::Box();
    const std::size_t runs[] = {4002, 30, 5001, 4002, 7002, 3, 0};
    float seed = 0.5f;
    for (const bool streaming : {false, true}) {
        reused.SetStreaming(streaming);
        for (const std::size_t run : runs) {
            for (const bool runTangents : {true, false}) {
                reused.TakeStorage(target);
                EXPECT_EQ(target.vertexCount(), 0);
                EXPECT_EQ(target.subMeshCount(), 0);
                FeedRun(reused, run, runTangents, seed);
                reused.MoveToMesh(target);
                MeshMaker fresh;
                FeedRun(fresh, run, runTangents, seed);
                Engine::Mesh built;
                fresh.MoveToMesh(built);
                EXPECT_EQ(CutterTesting::FirstDifference(target, built), "")
                    << run << (runTangents ? " with" : " without") << " tangents"
                    << (streaming ? ", streamed" : "");
                seed += 1.0f;
            }
        }
    }
    // Without tangents after lists that had them: the mesh has none.
    reused.TakeStorage(target);
    const V3 tri{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    reused.AddTriangle(tri, V2{}, tri, 0);
    reused.MoveToMesh(target);
    EXPECT_EQ(target.vertexCount(), 3);
    EXPECT_TRUE(target.tangents().empty());
}

// The box a builder keeps over a run is the one Mesh::RecalculateBounds finds, bit for bit: also where
// the extreme is a zero of either sign met in either order, or a coordinate is NaN.
TEST(MeshMakerTest, RunBoundsAreThoseOfTheVertices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::size_t at;  ///< the corner given `special` as its x and z
        float special;
    };
    const Case cases[] = {{"plain", 0, 0.5f},
                          {"minus zero last", 40, -0.0f},
                          {"plus zero first", 0, 0.0f},
                          {"minus zero in a chain", 13, -0.0f},
                          {"NaN", 21, nan},
                          {"NaN near the end", 42, nan}};
    for (const Case& c : cases) {
        for (const float other : {0.0f, -0.0f}) {
            // x ranges over 0 and positives: its minimum is the zero that wins the ties; y is zeros of both
            // signs (a flat mesh: its box's centre keeps the sign the ties leave).
            std::vector<Vector3> p;
            for (std::size_t k = 0; k < 45; ++k) {
                p.emplace_back(k % 5 == 0 ? other : 0.1f * static_cast<float>(k), k % 3 == 0 ? other : -other,
                               k % 7 == 0 ? other : -0.2f * static_cast<float>(k));
            }
            p[c.at].x = c.special;
            p[c.at].z = c.special;
            const std::vector<Vector2> uv(p.size());
            MeshMaker maker;
            maker.AddTriangles(p, uv, p, {}, 0);
            Engine::Mesh built;
            maker.MoveToMesh(built);
            Engine::Mesh recalculated = built;
            recalculated.RecalculateBounds();
            const std::vector<Vector3> box{built.bounds().Min(), built.bounds().Max()};
            const std::vector<Vector3> expected{recalculated.bounds().Min(), recalculated.bounds().Max()};
            EXPECT_EQ(std::memcmp(box.data(), expected.data(), sizeof(Vector3) * 2), 0)
                << c.name << ", other zeros " << (std::signbit(other) ? "-0" : "+0");
        }
    }
}

}  // namespace
}  // namespace MeshCutter
