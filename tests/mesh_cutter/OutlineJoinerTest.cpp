#include "mesh_cutter/OutlineJoiner.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/mesh/RegionTriangulator.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/mesh_cutter/CutterTestSupport.h"
#include "tests/mesh_cutter/ReferenceCapping.h"

namespace MeshCutter {
namespace {

using CutterTesting::Corners;
using CutterTesting::ReferenceFillOrder;
using CutterTesting::ReferenceOutlines;
using CutterTesting::SameCorners;
using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

std::vector<std::vector<int>> JoinedOutlines(const std::vector<Vector3>& points) {
    OutlineJoiner joiner;
    joiner.Reset(points);
    std::vector<std::vector<int>> outlines;
    std::vector<int> outline;
    while (joiner.NextOutline(outline)) {
        outlines.push_back(outline);
    }
    return outlines;
}

// The joined outlines equal the greedy passes' index for index. Where they are one closed convex outline,
// the caps are the reference fill of it, triangle by triangle (corners 0 and 2 possibly swapped by the
// winding check); other outline sets are triangulated as regions instead.
void ExpectSameAsReference(const std::vector<Vector3>& points, const Plane& blade) {
    const std::vector<std::vector<int>> expected = ReferenceOutlines(points);
    ASSERT_EQ(JoinedOutlines(points), expected);

    Mesh left, right;
    MeshCut::Cap(points, blade, 0, left, right);
    OutlineJoiner joiner;
    joiner.Reset(points);
    std::vector<int> outline;
    if (expected.size() != 1 || !joiner.NextOutline(outline) || !joiner.LastClosed()) {
        return;
    }
    Engine::RegionTriangulator convexity;
    const std::vector<std::vector<int>> single{expected[0]};
    convexity.Build(points, single, blade.normal);
    if (!convexity.IsConvex(0)) {
        return;
    }
    std::vector<Corners> fill;
    for (const std::vector<int>& outline : expected) {
        for (const auto& [a, b, d] : ReferenceFillOrder(outline)) {
            fill.push_back({points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)],
                            points[static_cast<std::size_t>(d)]});
        }
    }
    const std::vector<Corners> caps =
        left.subMeshCount() > 0 ? CutterTesting::Triangles(left, 0) : std::vector<Corners>{};
    ASSERT_EQ(caps.size(), fill.size());
    for (std::size_t t = 0; t < caps.size(); ++t) {
        const Corners& e = fill[t];
        ASSERT_TRUE(SameCorners(caps[t], e) || SameCorners(caps[t], Corners{e[2], e[1], e[0]}))
            << "triangle " << t;
    }
}

Vector3 RandomUnit(std::mt19937& random) {
    std::normal_distribution<float> normal;
    for (;;) {
        const Vector3 v(normal(random), normal(random), normal(random));
        if (v.SqrMagnitude() > 1e-4f) {
            return v.Normalized();
        }
    }
}

// Segments between points of a small pool, each end moved off its pool point by one of: nothing, less
// than 1e-5 (so two moved copies may or may not match: matching is not transitive), or just over 1e-5.
// Many segments share end points, so the order of the greedy choices matters.
std::vector<Vector3> PoolSegments(std::mt19937& random, int poolSize, int segments, float spacing,
                                  Vector3 offset) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Vector3> pool;
    for (int i = 0; i < poolSize; ++i) {
        pool.push_back(offset + Vector3(unit(random), unit(random), unit(random)) * spacing);
    }
    std::uniform_int_distribution<int> pick(0, poolSize - 1);
    const auto moved = [&](int i) {
        const float kind = unit(random);
        const Vector3 p = pool[static_cast<std::size_t>(i)];
        if (kind < 0.4f) {
            return p;
        }
        const float length = kind < 0.7f ? unit(random) * 0.99e-5f : 1.0e-5f + unit(random) * 0.1e-5f;
        return p + RandomUnit(random) * length;
    };
    std::vector<Vector3> points;
    for (int m = 0; m < segments; ++m) {
        const int a = pick(random);
        int b = pick(random);
        if (b == a) {
            b = (a + 1) % poolSize;
        }
        points.push_back(moved(a));
        points.push_back(moved(b));
    }
    return points;
}

TEST(OutlineJoinerTest, AgreesWithTheGreedyPassesOnCrowdedEndPoints) {
    // Coordinates near 1 (fine float steps), packed within a few cells of the smallest size (segments of
    // a few 1e-5, so near pairs straddle cell borders), and near 300 (float steps of 3e-5: a move below
    // 1e-5 mostly rounds away).
    struct Layout {
        float spacing;
        Vector3 offset;
    };
    const Layout layouts[] = {
        {1.0f, Vector3(0, 0, 0)}, {6e-5f, Vector3(0.5f, -0.25f, 0.75f)}, {2.0f, Vector3(300, -300, 300)}};
    std::mt19937 random(12345);
    for (const Layout& layout : layouts) {
        for (int trial = 0; trial < 150; ++trial) {
            const int pool = 3 + trial % 17;
            const int segments = 1 + (trial * 7) % 40;
            const std::vector<Vector3> points =
                PoolSegments(random, pool, segments, layout.spacing, layout.offset);
            SCOPED_TRACE(testing::Message() << "spacing " << layout.spacing << " trial " << trial);
            ExpectSameAsReference(points, Plane(RandomUnit(random), Vector3::Zero));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

struct Perturbation {
    const char* name;
    float distance;  ///< between the two copies of each shared end point
    int outlines;    ///< of a ring of 12 segments
    friend void PrintTo(const Perturbation& c, std::ostream* out) { *out << c.name; }
};

class OutlineJoinerPerturbedTest : public ::testing::TestWithParam<Perturbation> {};

TEST_P(OutlineJoinerPerturbedTest, RingWithMovedEndPointsJoinsOnlyWithinTheTolerance) {
    // A ring of 12 segments in shuffled order and random direction whose shared end points come in two
    // copies `distance` apart: below 1e-5 they join into one outline, just over 1e-5 every segment stays
    // alone. Also on rings of tiny segments (cells of the smallest size).
    const Perturbation& c = GetParam();
    std::mt19937 random(99);
    for (const float radius : {1.0f, 2e-4f}) {
        for (int trial = 0; trial < 20; ++trial) {
            constexpr int kCount = 12;
            std::vector<Vector3> corners;
            const Vector3 centre(0.3f, -0.2f, 0.1f);
            for (int m = 0; m < kCount; ++m) {
                const float a = 6.2831853f * static_cast<float>(m) / kCount;
                corners.push_back(centre +
                                  Vector3(std::cos(a), 0.3f * std::sin(3.0f * a), std::sin(a)) * radius);
            }
            std::vector<int> order(kCount);
            for (int m = 0; m < kCount; ++m) {
                order[static_cast<std::size_t>(m)] = m;
            }
            std::shuffle(order.begin(), order.end(), random);
            std::vector<Vector3> points;
            for (const int m : order) {
                // The segment's end at corner m + 1 is the moved copy.
                Vector3 a = corners[static_cast<std::size_t>(m)];
                Vector3 b =
                    corners[static_cast<std::size_t>((m + 1) % kCount)] + RandomUnit(random) * c.distance;
                if (random() % 2 == 0) {
                    std::swap(a, b);
                }
                points.push_back(a);
                points.push_back(b);
            }
            ExpectSameAsReference(points, Plane(Vector3(0, 1, 0), centre));
            EXPECT_EQ(JoinedOutlines(points).size(), static_cast<std::size_t>(c.outlines));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, OutlineJoinerPerturbedTest,
                         ::testing::Values(Perturbation{"Exact", 0.0f, 1}, Perturbation{"Below", 0.97e-5f, 1},
                                           Perturbation{"JustOver", 1.03e-5f, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutlineJoinerTest, AgreesWithTheGreedyPassesOnCutMeshes) {
    // Real cut edges: spheres and boxes, welded and unwelded, turned and cut by random planes near their
    // centre; and triangle soups, whose segments rarely meet.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Mesh> meshes{Engine::MeshPrimitives::Sphere(300),
                             Engine::MeshPrimitives::Sphere(1200, 2.0f, false),
                             Engine::MeshPrimitives::Box(Vector3(1, 2, 3), true),
                             Engine::MeshPrimitives::Box(), CutterTesting::Torus(1.0f, 0.4f, 16, 8)};
    Mesh soup;
    std::vector<Vector3> soupPoints;
    for (int i = 0; i < 600; ++i) {
        soupPoints.emplace_back(unit(random), unit(random), unit(random));
    }
    soup.SetVertices(soupPoints);
    std::vector<int> soupIndices(soupPoints.size());
    for (std::size_t i = 0; i < soupIndices.size(); ++i) {
        soupIndices[i] = static_cast<int>(i);
    }
    soup.SetTriangles(soupIndices, 0);
    meshes.push_back(soup);

    for (std::size_t m = 0; m < meshes.size(); ++m) {
        for (int trial = 0; trial < 8; ++trial) {
            const Plane blade(RandomUnit(random), Vector3(unit(random), unit(random), unit(random)) * 0.3f);
            Mesh left, right;
            MeshCut::CutMesh(meshes[m], blade, 1, left, right);
            const std::vector<Vector3> edge(MeshCut::CutEdge().begin(), MeshCut::CutEdge().end());
            SCOPED_TRACE(testing::Message() << "mesh " << m << " trial " << trial);
            ExpectSameAsReference(edge, blade);
        }
    }
}

TEST(OutlineJoinerTest, NonFiniteAndHugeEndPointsMatchAsTheComparisonSays) {
    // NaN and infinite points equal nothing (not even themselves); huge finite ones only exact copies.
    // Neither may break the cell hash.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const std::vector<Vector3> points{Vector3(nan, 0, 0),      Vector3(1, 0, 0),    Vector3(1, 0, 0),
                                      Vector3(inf, 0, 0),      Vector3(inf, 0, 0),  Vector3(nan, 0, 0),
                                      Vector3(big, big, -big), Vector3(0, 2, 0),    Vector3(0, 2, 0),
                                      Vector3(big, big, -big), Vector3(-big, 0, 0), Vector3(-big, 1, 0)};
    EXPECT_EQ(JoinedOutlines(points), ReferenceOutlines(points));
    EXPECT_EQ(JoinedOutlines(points).size(), 4u);
}

// Ends made on one source edge close the outline however far apart rounding put them.
TEST(OutlineJoinerTest, EndsOnOneSourceEdgeCloseTheOutline) {
    const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 0, 1), p0Again(0, 0, 1e-3f);
    const std::vector<Vector3> points{p0, p1, p1, p2, p2, p0Again};
    const OutlineJoiner::SourceEdge e0{Vector3(0, -1, 0), Vector3(0, 1, 0)};
    const OutlineJoiner::SourceEdge e1{Vector3(1, -1, 0), Vector3(1, 1, 0)};
    const OutlineJoiner::SourceEdge e2{Vector3(0, -1, 1), Vector3(0, 1, 1)};
    const std::vector<OutlineJoiner::SourceEdge> edges{e0, e1, e1, e2, e2, {e0.b, e0.a}};
    OutlineJoiner joiner;
    joiner.Reset(points, edges);
    std::vector<int> outline;
    ASSERT_TRUE(joiner.NextOutline(outline));
    EXPECT_TRUE(joiner.LastClosed());
    EXPECT_EQ(outline, (std::vector<int>{0, 1, 3, 0}));
    EXPECT_FALSE(joiner.NextOutline(outline));
}

}  // namespace
}  // namespace MeshCutter
