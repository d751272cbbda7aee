/*
 * Checks that the jewelry meshes are closed and face outward, and that the gems fit their
 * settings. For the fit, Placed turns meshes into plain triangle lists, Near cuts the jewelry down
 * to the part around the gem, Intersect looks for contact at several heights, and Gap measures the
 * clearance once the gem is seated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "content/GemMeshes.h"
#include "content/JewelryMeshes.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/content/MeshChecks.h"

namespace {

using Content::JewelryMeshes;

TEST(JewelryMeshesTest, TorusIsClosedOutwardAndHasTheTorusVolume) {
    Engine::Mesh mesh;
    JewelryMeshes::AppendTorus(mesh, {0.5f, -1, 2}, 0.6f, 0.1f, 35, 96, 48);
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    EXPECT_EQ(ContentTest::NormalFault(mesh, 10), "");
    // A torus has the volume 2π²Rr², here with R = 0.6 and r = 0.1, about 0.118. The 1% leeway
    // allows for flat facets in place of the curved surface.
    const double exact = 2.0 * M_PI * M_PI * 0.6 * 0.1 * 0.1;
    EXPECT_NEAR(ContentTest::SignedVolume(mesh), exact, exact * 0.01);
}

class JewelryShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(JewelryShapeTest, IsClosedWithOutwardFacesAndOneSubMesh) {
    const Engine::Mesh mesh = JewelryMeshes::Build(GetParam());
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    // On a closed mesh the sign of the volume gives the winding: faces turned inward would make it
    // negative.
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

namespace {

using Engine::Vector3;

// Möller-Trumbore: whether the segment p-q crosses the triangle a-b-c.
bool SegmentCrosses(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b,
                    const Vector3& c) {
    // Left unnormalised, so that t runs from 0 at p to 1 at q and the last line can limit the hit
    // to the segment.
    const Vector3 d = q - p;
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 h = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, h);
    // The segment runs parallel to the triangle's plane, or the triangle has no area; dividing by
    // det would be meaningless, so this counts as no crossing.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const Vector3 s = p - a;
    const float u = Vector3::Dot(s, h) / det;
    const Vector3 k = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(d, k) / det;
    const float t = Vector3::Dot(e2, k) / det;
    // The bounds are inclusive: merely touching an edge, a corner or an end of the segment counts
    // as crossing.
    return u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && t <= 1;
}

struct Triangles {
    std::vector<Vector3> points;
    std::vector<int> indices;
};

Triangles Placed(const Engine::Mesh& mesh, const Engine::Quaternion& turn, const Vector3& offset) {
    Triangles out;
    for (const Vector3& v : mesh.vertices()) {
        out.points.push_back(turn * v + offset);
    }
    // Takes submesh 0 only, which is the whole piece for jewelry, as the shape test above holds it
    // to one submesh.
    out.indices = mesh.GetTriangles(0);
    return out;
}

// The triangles of `mesh` whose bounds come within `margin` of the bounds of `other`'s points.
Triangles Near(const Triangles& mesh, const Triangles& other, float margin) {
    // Needs at least one point in `other`.
    Vector3 lo = other.points.front();
    Vector3 hi = lo;
    for (const Vector3& p : other.points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // All points are copied so that the kept indices stay valid. Only the index list is filtered,
    // so a result of this function belongs in Gap's second argument, whose points are reached
    // through indices.
    Triangles out{mesh.points, {}};
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        bool apart = false;
        for (int axis = 0; axis < 3 && !apart; ++axis) {
            float least = 1e9f;
            float most = -1e9f;
            for (int k = 0; k < 3; ++k) {
                least = std::min(least, mesh.points[mesh.indices[i + k]][axis]);
                most = std::max(most, mesh.points[mesh.indices[i + k]][axis]);
            }
            // One separating axis is enough to drop a triangle. With lo at 0 and a margin of 0.2,
            // a triangle reaching up to -0.3 is dropped and one reaching -0.1 stays.
            apart = most < lo[axis] - margin || least > hi[axis] + margin;
        }
        if (!apart) {
            out.indices.insert(out.indices.end(), mesh.indices.begin() + i, mesh.indices.begin() + i + 3);
        }
    }
    return out;
}

// Whether any edge of one surface crosses a triangle of the other.
bool Intersect(const Triangles& x, const Triangles& y) {
    auto crosses = [](const Triangles& edges, const Triangles& faces) {
        for (std::size_t i = 0; i < edges.indices.size(); i += 3) {
            for (int e = 0; e < 3; ++e) {
                const Vector3& p = edges.points[edges.indices[i + e]];
                // The modulo closes the triangle: for e = 2 the edge runs from corner 2 back to
                // corner 0.
                const Vector3& q = edges.points[edges.indices[i + (e + 1) % 3]];
                for (std::size_t j = 0; j < faces.indices.size(); j += 3) {
                    if (SegmentCrosses(p, q, faces.points[faces.indices[j]],
                                       faces.points[faces.indices[j + 1]],
                                       faces.points[faces.indices[j + 2]])) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    // Both directions are needed, since an edge of one surface can pierce a face of the other
    // while no edge pierces the other way.
    return crosses(x, y) || crosses(y, x);
}

// Closest point to p on the triangle a-b-c (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d1 = Vector3::Dot(ab, ap);
    const float d2 = Vector3::Dot(ac, ap);
    // Corners and edges are ruled out one by one, and the order matters: the final formula holds
    // only for a point whose projection falls inside the triangle.
    if (d1 <= 0 && d2 <= 0) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp);
    const float d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        return b;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // The fraction is how far along ab the projection of p lies. For ab of length 4 and a
        // projection 1 from a, d1 is 4 and d3 is -12, giving 4 / 16 = 0.25.
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp);
    const float d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // va, vb and vc are the weights of a, b and c; dividing by their sum makes them add up to 1.
    const float denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The least distance from a point of x to a triangle of y.
float Gap(const Triangles& x, const Triangles& y) {
    // Stays at 1e9 if y has no triangles, so an empty seat fails the upper limit in the test
    // below.
    float best = 1e9f;
    for (const Vector3& p : x.points) {
        for (std::size_t i = 0; i < y.indices.size(); i += 3) {
            const Vector3 q = ClosestOnTriangle(p, y.points[y.indices[i]], y.points[y.indices[i + 1]],
                                                y.points[y.indices[i + 2]]);
            best = std::min(best, (p - q).Magnitude());
        }
    }
    return best;
}

class GemInSettingTest : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

// The gem is held face on over the seat and lowered along -y into it, as on the jewelry screen: it must
// pass nothing on the way down and come to rest touching nothing, close to the seat.
TEST_P(GemInSettingTest, ComesDownIntoTheSeatWithoutTouchingIt) {
    const auto [gemName, jewelryName] = GetParam();
    const Engine::Mesh gem = Content::GemMeshes::Build(gemName);
    const Triangles jewelry = Placed(JewelryMeshes::Build(jewelryName), Engine::Quaternion::Identity, {});
    const Engine::Quaternion faceOn = Engine::Quaternion::Euler(-90, 0, 0);
    for (float height : {1.2f, 0.9f, 0.6f, 0.4f, 0.2f, 0.1f, 0.0f}) {
        const Triangles placed = Placed(gem, faceOn, {0, height, 0});
        // Crossing triangles have overlapping bounds, so narrowing the jewelry with Near cannot
        // hide a contact.
        EXPECT_FALSE(Intersect(placed, Near(jewelry, placed, 0.01f))) << "at height " << height;
    }
    const Triangles seated = Placed(gem, faceOn, {});
    // The margin is wider than the 0.12 allowed below, so any triangle close enough to decide the
    // result is kept.
    const Triangles seat = Near(jewelry, seated, 0.2f);
    EXPECT_GT(Gap(seated, seat), 0.005f);
    EXPECT_LT(Gap(seated, seat), 0.12f);
}

// Eight gems times four settings makes 32 pairs, each run as a test of its own.
INSTANTIATE_TEST_SUITE_P(EveryPair, GemInSettingTest,
                         ::testing::Combine(::testing::Values("Round Brilliant", "Princess", "Oval",
                                                              "Trillion", "Emerald Cut", "Pear", "Marquise",
                                                              "Heart"),
                                            ::testing::Values("Ring", "Pendant", "Brooch", "Earrings")));

}  // namespace
