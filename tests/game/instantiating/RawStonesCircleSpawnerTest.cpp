/*
 * Checks the wheel of raw stones: where the pieces stand, what each one carries, and what happens
 * when shapes, orders or templates are lacking. Tests fill the shared catalogues and set the
 * spawner's fields first, then run a frame to build the wheel, and read the result from the
 * wheel's children. The layout cases feed one parameterised test with expected offsets.
 */
#include "game/instantiating/RawStonesCircleSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/movement/RotateByTime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/instantiating/RawStoneWheelTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

class RawStonesCircleSpawnerTest : public TestSupport::RawStoneWheelTest {
protected:
    // The wheel stands away from the origin, so a layout that ignored its position would miss the
    // expected offsets.
    RawStonesCircleSpawnerTest() { wheel.transform().SetPosition(centre); }

    GameObject& Piece(int i) const { return wheel.transform().GetChild(i)->gameObject(); }

    const Vector3 centre{1, 5, 2};
};

// The spacing is 360 degrees divided by the count, and offsets must hold one entry per piece
// because the test indexes it by piece.
struct LayoutCase {
    const char* name;
    int count;
    float radius;
    float startRotationOffset;
    float spacing;
    std::vector<Vector3> offsets;  ///< Of each piece from the wheel's centre.
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class RawStonesCircleLayoutTest : public RawStonesCircleSpawnerTest,
                                  public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RawStonesCircleLayoutTest, LaysThePiecesOnAVerticalCircle) {
    const LayoutCase& c = GetParam();
    AddShapes(c.count);
    AddOrder("only");
    spawner.radius = c.radius;
    spawner.startRotationOffset = c.startRotationOffset;
    Frames(1);

    EXPECT_EQ(spawner.GetPieceCount(), c.count);
    EXPECT_FLOAT_EQ(spawner.GetAngleBetweenPieces(), c.spacing);
    // A fatal check, since Piece(i) below would otherwise ask for children that do not exist.
    ASSERT_EQ(wheel.transform().childCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
        const Vector3 offset = Piece(i).transform().position() - centre;
        EXPECT_NEAR(offset.x, c.offsets[i].x, 1e-4f) << "piece " << i;
        EXPECT_NEAR(offset.y, c.offsets[i].y, 1e-4f) << "piece " << i;
        EXPECT_NEAR(offset.z, c.offsets[i].z, 1e-4f) << "piece " << i;
    }
}

// The cosine of 30 degrees. Piece i stands at angle a = offset + i * spacing, with y = radius *
// sin a and z = radius * cos a. For three pieces from 90 with radius 4, piece 1 is at 210 degrees:
// y = -2 and z = -4 * kHalfRoot3.
const float kHalfRoot3 = std::sqrt(3.0f) / 2.0f;

// With the default offset piece 0 is in front (towards -z) and the next ones go down, to the back, up.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RawStonesCircleLayoutTest,
    ::testing::Values(
        LayoutCase{"FourByDefault", 4, 2, 180, 90, {{0, 0, -2}, {0, -2, 0}, {0, 0, 2}, {0, 2, 0}}},
        LayoutCase{"OnePiece", 1, 2, 180, 360, {{0, 0, -2}}},
        LayoutCase{
            "ThreeFromTheTop", 3, 4, 90, 120, {{0, 4, 0}, {0, -2, -4 * kHalfRoot3}, {0, -2, 4 * kHalfRoot3}}},
        LayoutCase{"NoOffset", 2, 1, 0, 180, {{0, 0, 1}, {0, 0, -1}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(RawStonesCircleSpawnerTest, EveryPieceIsItsTemplateInTheRawMaterialOfTheLastOrderAndSpins) {
    AddShapes(4);
    AddOrder("older");
    const auto last = AddOrder("last");
    // With offsets taken in the wheel's own axes, this quarter turn would move piece 0 from the z
    // axis to the x axis.
    wheel.transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    // The zero time step adds no spin, which is what lets the local rotation be compared exactly
    // below.
    Frames(1, 0.0);  // built, but not spun yet

    ASSERT_EQ(wheel.transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        GameObject& piece = Piece(i);
        EXPECT_EQ(piece.name, "Stone " + std::to_string(i));
        ASSERT_EQ(piece.transform().childCount(), 1) << "the whole template is built";
        EXPECT_EQ(piece.transform().localRotation(), TemplateRotation()) << "the template's rotation is kept";
        const auto& materials = piece.GetComponent<Engine::MeshRenderer>()->materials;
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_EQ(materials[0], last->gemMaterial->rawMaterial);
        const auto* spin = piece.GetComponent<Core::Movement::RotateByTime>();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->rotateX, 13);
        EXPECT_FALSE(spin->localSpace);
        const auto* collider = piece.GetComponent<Engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled) << "no physics body on the wheel";
    }
    // The offsets are along the world axes, whatever the wheel's own rotation.
    EXPECT_EQ(Piece(0).transform().position() - centre, Vector3(0, 0, -2));
    EXPECT_EQ(Piece(1).transform().position() - centre, Vector3(0, -2, 0));

    // Taken before time advances, so the angle measured after 30 frames comes from the spin alone.
    const Engine::Quaternion before = Piece(0).transform().rotation();
    Frames(30);
    EXPECT_GT(Engine::Quaternion::Angle(before, Piece(0).transform().rotation()), 1.0f) << "the pieces spin";
}

TEST_F(RawStonesCircleSpawnerTest, BuildsOnlyWhenFirstEnabled) {
    AddShapes(2);
    AddOrder("only");
    EXPECT_EQ(wheel.transform().childCount(), 0);
    // Three frames rather than one: building anew in each frame would leave six children.
    Frames(3);
    EXPECT_EQ(wheel.transform().childCount(), 2) << "built once";
}

TEST_F(RawStonesCircleSpawnerTest, EmptyCatalogueBuildsNothingAndNeedsNoOrder) {
    Frames(1);
    EXPECT_EQ(spawner.GetPieceCount(), 0);
    // 360 divided by a count of zero is infinite in floating point; the next check tells plus
    // infinity from minus.
    EXPECT_TRUE(std::isinf(spawner.GetAngleBetweenPieces()));
    EXPECT_GT(spawner.GetAngleBetweenPieces(), 0.0f);
    EXPECT_EQ(wheel.transform().childCount(), 0);
    // Asking for the last order would have logged an error, as in the next test, so an empty log
    // shows it was not asked for.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(RawStonesCircleSpawnerTest, MissingOrderBuildsNoPieceAndIsLogged) {
    AddShapes(2);
    Frames(1);
    EXPECT_TRUE(log.Contains("GetLast on an empty catalogue")) << "no accepted order";
    EXPECT_EQ(wheel.transform().childCount(), 0);
    EXPECT_EQ(spawner.GetPieceCount(), 0);
}

TEST_F(RawStonesCircleSpawnerTest, ShapeWithoutTemplateBuildsNoPiece) {
    AddShapes(2);
    // Shape 0 is still valid, yet no piece is built for it either: one bad shape stops the whole
    // wheel. The index in the message counts from zero.
    shapes->Get(1)->shapeModel = nullptr;
    AddOrder("only");
    Frames(1);
    EXPECT_TRUE(log.Contains("raw stone shape 1 has no template"));
    EXPECT_EQ(wheel.transform().childCount(), 0);
    EXPECT_EQ(spawner.GetPieceCount(), 0);
}

TEST_F(RawStonesCircleSpawnerTest, TemplateWithoutRendererIsReported) {
    AddShapes(1);
    // The shape keeps its name "Stone 0", so finding "Bare" in the log shows that the message
    // names the template.
    shapes->Get(0)->shapeModel = StoneTemplate("Bare", false);
    AddOrder("only");
    Frames(1);
    EXPECT_TRUE(log.Contains("raw stone template \"Bare\" has no mesh renderer"));
}

}  // namespace
