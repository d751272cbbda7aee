#include "engine/mesh/RegionTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Polygon = std::vector<std::pair<double, double>>;

// An outline plus the holes directly inside it counts as one region, and an island within a hole
// counts as another.
struct Shape {
    std::string name;
    std::vector<Polygon> outlines;
    double area;  ///< of the region the outlines bound, even-odd
    int regions;
};

// The corners run counter-clockwise when x0 < x1 and y0 < y1.
Polygon Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon Reversed(Polygon p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// Even-odd: inside when inside an odd number of outlines.
bool InRegion(const std::vector<Polygon>& outlines, double x, double y) {
    // Casts a ray towards +x and flips the answer at each edge it crosses, over all outlines
    // together, so a hole cancels its surroundings.
    bool in = false;
    for (const Polygon& p : outlines) {
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const auto [xi, yi] = p[i];
            const auto [xj, yj] = p[j];
            // An edge counts only if its ends lie on different sides of y. This skips horizontal
            // edges, so the division is never by zero, and counts a corner shared by two edges
            // consistently.
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) {
                in = !in;
            }
        }
    }
    return in;
}

// The outlines laid into the plane through `origin` spanned by unit vectors u, v (normal u x v).
struct Placed {
    // The outlines hold indices into points, and each corner gets a point of its own.
    std::vector<Vector3> points;
    std::vector<std::vector<int>> outlines;
};

Placed Place(const std::vector<Polygon>& outlines, const Vector3& origin, const Vector3& u,
             const Vector3& v) {
    Placed placed;
    for (const Polygon& p : outlines) {
        std::vector<int> indices;
        for (const auto& [x, y] : p) {
            indices.push_back(static_cast<int>(placed.points.size()));
            // Coordinates become float here, so the placed shape can differ slightly from the one
            // whose area is known in double.
            placed.points.push_back(origin + u * static_cast<float>(x) + v * static_cast<float>(y));
        }
        placed.outlines.push_back(indices);
    }
    return placed;
}

// Triangulates every region; checks that the triangles wind about the normal, lie inside the region and
// add up to its area (so, all inside, none overlaps another).
void ExpectTiles(const Shape& shape, const Vector3& origin, const Vector3& u, const Vector3& v,
                 double tolerance, double areaTolerance) {
    const Placed placed = Place(shape.outlines, origin, u, v);
    const Vector3 normal = Vector3::Cross(u, v);
    RegionTriangulator triangulator;
    triangulator.Build(placed.points, placed.outlines, normal);
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // shape.
    ASSERT_EQ(static_cast<int>(triangulator.Regions().size()), shape.regions) << shape.name;
    std::vector<int> triangles;
    for (const auto& region : triangulator.Regions()) {
        // All regions share one list, so Triangulate has to append to it rather than replace it
        // for the total area to add up.
        triangulator.Triangulate(region, triangles);
    }
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        // Back into the plane's coordinates, in double.
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3 d =
                placed.points[static_cast<std::size_t>(triangles[t + static_cast<std::size_t>(k)])] - origin;
            // Dot products with u and v recover the 2D coordinates because the two are
            // perpendicular unit vectors.
            x[k] = Vector3::Dot(d, u);
            y[k] = Vector3::Dot(d, v);
        }
        // Twice the signed area, positive when the corners turn counter-clockwise about the
        // normal. For (0, 0), (1, 0), (1, 1) it is 1 * 1 - 0 * 1 = 1, an area of one half.
        const double twice = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        ASSERT_GE(twice, -tolerance) << shape.name << ": triangle " << t / 3 << " wound the wrong way";
        area += twice / 2;
        const double cx = (x[0] + x[1] + x[2]) / 3, cy = (y[0] + y[1] + y[2]) / 3;
        // A sliver of almost no area may have its centre on the border, where rounding decides
        // between inside and outside, so it is left out of this check.
        if (twice > tolerance) {
            ASSERT_TRUE(InRegion(shape.outlines, cx, cy))
                << shape.name << ": triangle " << t / 3 << " centred at " << cx << ", " << cy
                << " is outside";
        }
    }
    EXPECT_NEAR(area, shape.area, areaTolerance) << shape.name;
}

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    shapes.push_back({"Square", {Rect(0, 0, 1, 1)}, 1, 1});
    shapes.push_back({"LShape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3, 1});
    shapes.push_back({"Frame", {Rect(0, 0, 3, 3), Reversed(Rect(1, 1, 2, 2))}, 8, 1});
    // The hole's winding is taken from nesting, not from its orientation.
    shapes.push_back({"FrameWoundAlike", {Rect(0, 0, 3, 3), Rect(1, 1, 2, 2)}, 8, 1});
    shapes.push_back({"IslandInHole", {Rect(0, 0, 5, 5), Rect(1, 1, 4, 4), Rect(2, 2, 3, 3)}, 25 - 9 + 1, 2});
    shapes.push_back({"TwoSeparate", {Rect(0, 0, 1, 1), Rect(2, 0, 3, 1)}, 2, 2});
    shapes.push_back(
        {"HolesSideBySide",
         {Rect(0, 0, 7, 3), Rect(1, 1, 2, 2), Rect(3, 1, 4, 2), Rect(5, 1, 6, 2), Rect(3.2, 2.5, 3.8, 2.8)},
         21 - 3 - 0.18,
         1});
    // Holes whose rightmost corners share one height and face a corner of the outline.
    shapes.push_back({"HolesInLine", {Rect(0, 0, 6, 2), Rect(1, 0.5, 2, 1.5), Rect(3, 0.5, 4, 1.5)}, 10, 1});
    // A comb: five deep teeth on a bar, each gap a concave notch.
    shapes.push_back({"Comb",
                      {{{0, 0}, {9, 0}, {9, 3}, {8, 3}, {8, 1}, {7, 1}, {7, 3}, {6, 3}, {6, 1}, {5, 1},
                        {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
                      19,
                      1});
    // A triangle outside a concave outline, touching it at two corners either side of a dent: its corners
    // on the outline must not vote it a hole.
    shapes.push_back({"OutsideTouchingAtTwoCorners",
                      {{{4, -4},  {4, -3},  {4, -2}, {4, -1}, {4, 0},  {4, 1},  {4, 2},  {4, 3},  {4, 4},
                        {3, 3},   {2, 2},   {1, 1},  {0, 0},  {1, 0},  {2, 0},  {1, -1}, {0, -2}, {-1, -3},
                        {-2, -4}, {-1, -4}, {0, -4}, {1, -3}, {2, -2}, {2, -3}, {2, -4}, {3, -4}},
                       {{0, -2}, {0, -1}, {0, 0}, {-1, -1}, {-2, -2}, {-1, -2}}},
                      22 + 2,
                      2});
    {
        // Collinear corners along every edge.
        Polygon square;
        for (int i = 0; i < 4; ++i) {
            square.push_back({i / 4.0, 0});
        }
        for (int i = 0; i < 4; ++i) {
            square.push_back({1, i / 4.0});
        }
        for (int i = 0; i < 4; ++i) {
            square.push_back({1 - i / 4.0, 1});
        }
        for (int i = 0; i < 4; ++i) {
            square.push_back({0, 1 - i / 4.0});
        }
        shapes.push_back({"SquareWithCollinearCorners", {square}, 1, 1});
        Polygon hole = Reversed(square);
        for (auto& [x, y] : hole) {
            x = 0.25 + 0.5 * x;
            y = 0.25 + 0.5 * y;
        }
        shapes.push_back({"CollinearFrame", {Rect(-1, -1, 2, 2), hole}, 9 - 0.25, 1});
    }
    {
        // Annulus: two nested circles.
        constexpr int kCount = 200;
        Polygon outer, inner;
        for (int i = 0; i < kCount; ++i) {
            const double a = 2 * std::numbers::pi * i / kCount;
            outer.push_back({1.4 * std::cos(a), 1.4 * std::sin(a)});
            inner.push_back({0.6 * std::cos(a), 0.6 * std::sin(a)});
        }
        const double polygon = kCount / 2.0 * std::sin(2 * std::numbers::pi / kCount);
        shapes.push_back({"Annulus", {outer, inner}, polygon * (1.4 * 1.4 - 0.6 * 0.6), 1});
    }
    return shapes;
}

class RegionTriangulatorTest : public ::testing::TestWithParam<int> {};

TEST(RegionTriangulatorTest, RegionsAreTiledExactlyInAnyPlane) {
    const Vector3 tiltedU = Vector3(1, 2, 2).Normalized();
    // The first vector is not perpendicular to tiltedU, so the cross product is shorter than 1 and
    // must be normalised. The far plane also gets wider tolerances, as floats near 600 are about
    // 6e-5 apart.
    const Vector3 tiltedV = Vector3::Cross(Vector3(2, -1, 0.5f).Normalized(), tiltedU).Normalized();
    for (const Shape& shape : Shapes()) {
        // Corners are floats: areas hold to their rounding (the annulus's are not exact in float).
        ExpectTiles(shape, Vector3::Zero, Vector3::Right, Vector3::Forward, 1e-9, 1e-6);
        // The other side of the plane: the normal turned over.
        ExpectTiles(shape, Vector3::Zero, Vector3::Forward, Vector3::Right, 1e-9, 1e-6);
        // Far out and tilted.
        ExpectTiles(shape, Vector3(600, -640, 480), tiltedU, tiltedV, 1e-3, 1e-2);
    }
}

TEST(RegionTriangulatorTest, RandomStarPolygonsAreTiled) {
    // The fixed seed makes a failing trial repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    for (int trial = 0; trial < 50; ++trial) {
        const int count = 3 + trial * 4;
        Polygon star;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * std::numbers::pi * i / count;
            // Angles only increase and each radius is positive, so the outline goes round the
            // origin once and cannot cross itself, however jagged it is.
            const double r = radius(random);
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        double area = 0.0;
        for (std::size_t i = 0; i < star.size(); ++i) {
            // The shoelace sum, with the modulo joining the last corner to the first. It comes out
            // positive because the corners run counter-clockwise.
            area += (star[i].first * star[(i + 1) % star.size()].second -
                     star[(i + 1) % star.size()].first * star[i].second) /
                    2;
        }
        // Float corners: the exact area is that of the rounded polygon, within a float step.
        ExpectTiles({"Star" + std::to_string(trial), {star}, area, 1}, Vector3::Zero, Vector3::Right,
                    Vector3::Up, 1e-9, 1e-6);
    }
}

TEST(RegionTriangulatorTest, ConvexityToleratesFloatNoiseOnlyAndWindingOnce) {
    struct Case {
        std::string name;
        Polygon polygon;
        Vector3 origin;
        bool convex;
    };
    constexpr int kCount = 300;
    Polygon circle, dented, twice, collinear;
    for (int i = 0; i < kCount; ++i) {
        const double a = 2 * std::numbers::pi * i / kCount;
        circle.push_back({std::cos(a), std::sin(a)});
        // Pulls one corner in by 0.01. The chord between its neighbours lies only about 0.0002
        // inside the circle, so this makes a real dent.
        const double r = i == kCount / 2 ? 0.99 : 1.0;
        dented.push_back({r * std::cos(a), r * std::sin(a)});
        // Doubling the angle goes round twice while each corner still turns the same way, so a
        // test of single corners would wrongly accept it.
        twice.push_back({std::cos(2 * a), std::sin(2 * a)});
    }
    // Two edge midpoints dip inwards by 1e-9, which must pass as rounding noise rather than as
    // concave corners.
    collinear = {{0, 0}, {0.5, 1e-9}, {1, 0}, {1, 1}, {0.5, 1 - 1e-9}, {0, 1}};
    const std::vector<Case> cases{
        {"Circle", circle, Vector3::Zero, true},
        {"CircleFarOut", circle, Vector3(600, -640, 480), true},
        {"Dented", dented, Vector3::Zero, false},
        {"DentedFarOut", dented, Vector3(600, -640, 480), false},
        {"GoesRoundTwice", twice, Vector3::Zero, false},
        {"NearlyCollinearCorners", collinear, Vector3::Zero, true},
        {"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, Vector3::Zero, false},
    };
    for (const Case& c : cases) {
        const Placed placed = Place({c.polygon}, c.origin, Vector3(0.6f, 0.8f, 0), Vector3::Forward);
        RegionTriangulator triangulator;
        triangulator.Build(placed.points, placed.outlines,
                           Vector3::Cross(Vector3(0.6f, 0.8f, 0), Vector3::Forward));
        EXPECT_EQ(triangulator.IsConvex(0), c.convex) << c.name;
    }
}

TEST(RegionTriangulatorTest, JoinsChainsWhoseEndsAreRoundingApart) {
    // Three chains of a square, their shared ends a little apart; one far chain stays open.
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0},    {1, 0, 1e-7f}, {1, 0, 1}, {1, 1e-7f, 1},
                                      {0, 0, 1}, {0, 0, 0.5f}, {5, 0, 5},     {6, 0, 5}};
    std::vector<std::vector<int>> chains{{0, 1}, {2, 3, 4, 5, 6}, {7, 8}};
    std::vector<std::vector<int>> closed;
    RegionTriangulator::JoinChains(points, chains, closed);
    ASSERT_EQ(closed.size(), 0u);  // (0, 0, 0.5) is no copy of (0, 0, 0): the square stays open
    ASSERT_EQ(chains.size(), 2u);
    // Points 1 and 2 are copies, so the join keeps 1 and drops 2. Points 3 and 4 are just as close
    // but lie inside a chain, and both stay.
    EXPECT_EQ(chains[0], (std::vector<int>{0, 1, 3, 4, 5, 6}));

    std::vector<std::vector<int>> square{{0, 1}, {2, 3, 4, 5}, {6, 0}};
    const std::vector<Vector3> ring{{0, 0, 0}, {1, 0, 0}, {1, 0, 1e-7f}, {1, 0, 1},
                                    {1, 0, 1}, {0, 0, 1}, {0, 0, 1},     {0, 0, 0}};
    std::vector<std::vector<int>> joined;
    std::vector<std::vector<int>> pieces{{0, 1}, {2, 3, 5}, {6, 7}};
    RegionTriangulator::JoinChains(ring, pieces, joined);
    // A chain that closes is moved out of the input list, which keeps only the open ones.
    EXPECT_TRUE(pieces.empty());
    ASSERT_EQ(joined.size(), 1u);
    // Copies 2 and 6 give way to 1 and 5, and the final 7 matches the start, so the closed loop
    // ends by repeating index 0.
    EXPECT_EQ(joined[0], (std::vector<int>{0, 1, 3, 5, 0}));
}

TEST(RegionTriangulatorTest, DropsChainsThatAddNothingToTheTrace) {
    // A unit square, one segment outside it met twice (cancelled) and one met once (open).
    const std::vector<Vector3> segments{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 1},
                                        {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                        {3, 0, 0}, {2, 0, 0}, {2, 0, 2}, {3, 0, 2}};
    std::vector<std::vector<int>> traced;
    RegionTriangulator::TraceOutlines(segments, Vector3::Up, traced);
    ASSERT_EQ(traced.size(), 1u);
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {1, 0, 1},     {2, 0, 0}, {3, 0, 0},
                                      {3, 0, 0}, {2, 0, 2}, {3, 0, 2e-7f}, {3, 0, 2}};
    std::vector<std::vector<int>> chains{
        {0, 1, 2},     // along the square
        {3, 4, 5},     // along the cancelled segment, then at one point
        {2, 3},        // a jump no segment makes
        {6, 8},        // the open segment
        {4, 7, 6, 8},  // a jump, then the open segment
    };
    RegionTriangulator::DropTracedChains(segments, traced, points, chains);
    EXPECT_EQ(chains, (std::vector<std::vector<int>>{{6, 8}, {4, 7, 6, 8}}));
}

}  // namespace
}  // namespace Engine
