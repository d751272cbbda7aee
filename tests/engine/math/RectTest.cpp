/*
 * Checks a rectangle built from a minimum corner and a size: its derived corners and centre, which
 * points it contains, and its printed form. A table of points runs through one parameterised
 * containment test, and separate tests add shared edges, empty or inverted sizes and NaN. Each
 * test builds its own rectangles, so they can run in any order.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace Engine {
namespace {

TEST(RectTest, CornersCentreAndSize) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.Min().ExactlyEquals({10, 20}));
    EXPECT_TRUE(r.Max().ExactlyEquals({40, 60}));
    // The centre is the minimum corner plus half the size: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_TRUE(r.Center().ExactlyEquals({25, 40}));
    EXPECT_TRUE(r.Size().ExactlyEquals({30, 40}));
    EXPECT_TRUE(r.Position().ExactlyEquals({10, 20}));
    EXPECT_TRUE(Rect(Vector2{10, 20}, Vector2{30, 40}).ExactlyEquals(r));
    EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60).ExactlyEquals(r));
    EXPECT_TRUE(Rect().ExactlyEquals({0, 0, 0, 0}));
    EXPECT_FALSE(r.ExactlyEquals({10, 20, 30, 41}));
}

struct ContainsCase {
    Vector2 point;
    bool inside;
};

class RectContainsTest : public testing::TestWithParam<ContainsCase> {};

// Half-open: min edges inside, max edges outside.
TEST_P(RectContainsTest, MinEdgesInsideMaxEdgesOutside) {
    const Rect r(10, 20, 30, 40);  // [10, 40) x [20, 60)
    EXPECT_EQ(r.Contains(GetParam().point), GetParam().inside) << GetParam().point;
}

INSTANTIATE_TEST_SUITE_P(Points, RectContainsTest,
                         testing::Values(ContainsCase{{25, 40}, true}, ContainsCase{{10, 20}, true},
                                         ContainsCase{{10, 59.999f}, true}, ContainsCase{{39.999f, 20}, true},
                                         ContainsCase{{40, 40}, false}, ContainsCase{{25, 60}, false},
                                         ContainsCase{{40, 60}, false}, ContainsCase{{9.999f, 40}, false},
                                         ContainsCase{{25, 19.999f}, false},
                                         ContainsCase{{-25, -40}, false}));

TEST(RectTest, AdjacentRectsShareNoPoint) {
    const Rect left(0, 0, 50, 100);
    const Rect right(50, 0, 50, 100);
    for (const float y : {0.0f, 50.0f, 99.0f}) {
        EXPECT_FALSE(left.Contains({50, y}));
        EXPECT_TRUE(right.Contains({50, y}));
    }
}

TEST(RectTest, EmptyOrInvertedRectContainsNothing) {
    EXPECT_FALSE(Rect(5, 5, 0, 10).Contains({5, 6}));
    EXPECT_FALSE(Rect(5, 5, 10, 0).Contains({6, 5}));
    // A negative width puts the maximum edge at 5 - 10 = -5, so no x is both at least 5 and below
    // -5. The point's x = 0 lies between the two edges and must still count as outside.
    EXPECT_FALSE(Rect(5, 5, -10, 10).Contains({0, 6}));
    EXPECT_FALSE(Rect(5, 5, 10, -10).Contains({6, 0}));
}

TEST(RectTest, NaNPointIsOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect r(0, 0, 10, 10);
    // Comparisons with NaN are false, so Contains has to require that its bounds hold; rejecting
    // only points found beyond an edge would let NaN in.
    EXPECT_FALSE(r.Contains({nan, 5}));
    EXPECT_FALSE(r.Contains({5, nan}));
}

TEST(RectTest, Prints) {
    std::ostringstream out;
    out << Rect(1, 2.5f, 3, 4);
    EXPECT_EQ(out.str(), "(x:1.00, y:2.50, width:3.00, height:4.00)");
}

}  // namespace
}  // namespace Engine
