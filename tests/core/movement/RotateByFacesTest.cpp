/*
 * Checks a component that turns its object from one face of a stone to the next. Init collects the
 * distinct vertex normals of the stone's mesh as faces and sets a target rotation for the current
 * index; RotateNext moves the index on, wraps at the end and sets the next target. Physics steps
 * then ease the object's world rotation towards that target. Tests build small meshes from chosen
 * normals, record the hooks in a journal, and read faces, index, target and rotation. Much of the
 * suite covers states with no usable target: before Init, with no normals, or with an index
 * outside the faces.
 */
#include "core/movement/RotateByFaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::Movement::RotateByFaces;
using Engine::Quaternion;
using Engine::Vector3;
using ::testing::ElementsAre;

class RotateByFacesTest : public TestSupport::WorldTest {
protected:
    // A stone child of the rotator whose mesh carries these vertex normals (positions are irrelevant).
    Engine::GameObject& Stone(const std::vector<Vector3>& normals) {
        // The stone hangs under the object that turns, so it is carried along by the rotation
        // under test.
        Engine::GameObject& stone = world.CreateObject("Stone", &rotatorObject.transform());
        Engine::Mesh mesh;
        // Gives the mesh as many vertices as normals, all default positions, before the normals
        // are set.
        mesh.SetVertices(std::vector<Vector3>(normals.size()));
        mesh.SetNormals(normals);
        stone.AddComponent<Engine::MeshFilter>().SetMesh(std::make_shared<Engine::Mesh>(std::move(mesh)));
        return stone;
    }

    // Records the hooks as "init:<n>", "next:<i>" and "cycle".
    void Record() {
        // The listeners hear only what happens after this call. Tests that call it after Init
        // therefore have no init entry in the journal.
        rotator.onInit.AddListener([this](int n) { journal.push_back("init:" + std::to_string(n)); });
        rotator.onRotateNext.AddListener([this](int i) { journal.push_back("next:" + std::to_string(i)); });
        rotator.onCicle.AddListener([this] { journal.push_back("cycle"); });
    }

    // Degrees still to turn, measured in world space, which is the space the target is given in.
    static float AngleToTarget(const Engine::Transform& t, const RotateByFaces& r) {
        return Quaternion::Angle(t.rotation(), r.TargetRotation());
    }

    Engine::GameObject& rotatorObject = world.CreateObject("Rotator");
    RotateByFaces& rotator = rotatorObject.AddComponent<RotateByFaces>();
    std::vector<std::string> journal;
};

TEST_F(RotateByFacesTest, KeepsEachExactlyDistinctNormalOnceInOrderOfFirstAppearance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The largest float below 1, the smallest difference that can make another face.
    const Vector3 almostUp(0, std::nextafter(1.0f, 0.0f), 0);
    Record();
    // Nine normals go in. Two repeats of Up, one of Right and the NaN entry drop out, which leaves
    // five.
    rotator.Init(&Stone({Vector3::Up, Vector3::Up, Vector3::Right, almostUp, Vector3(nan, 0, 0), Vector3::Up,
                         Vector3::Down, Vector3::Right, Vector3(0, 0, 0)}));
    // A NaN component names no direction; the zero normal is a face of its own (Identity target).
    EXPECT_THAT(rotator.facesNormals,
                ElementsAre(Vector3::Up, Vector3::Right, almostUp, Vector3::Down, Vector3(0, 0, 0)));
    EXPECT_TRUE(rotator.facesNormals[2].ExactlyEquals(almostUp)) << "one bit off counts as another face";
    EXPECT_THAT(journal, ElementsAre("init:5"));
    EXPECT_EQ(rotator.GetFacesAmount(), 5);
}

TEST_F(RotateByFacesTest, FlatShadedBoxHasSixFaces) {
    Engine::GameObject& stone = world.CreateObject("Box", &rotatorObject.transform());
    stone.AddComponent<Engine::MeshFilter>().SetMesh(
        std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box()));
    rotator.Init(&stone);
    EXPECT_THAT(rotator.facesNormals,
                ::testing::UnorderedElementsAre(Vector3::Up, Vector3::Down, Vector3::Left, Vector3::Right,
                                                Vector3::Forward, Vector3::Back));
}

TEST_F(RotateByFacesTest, InitReplacesTheFacesOfAnEarlierInit) {
    rotator.Init(&Stone({Vector3::Up, Vector3::Down, Vector3::Left}));
    // If faces were appended, the list would hold four entries here.
    rotator.Init(&Stone({Vector3::Right}));
    EXPECT_THAT(rotator.facesNormals, ElementsAre(Vector3::Right));
}

TEST_F(RotateByFacesTest, CyclesThroughTheFacesAndReportsTheWrapBeforeFaceZero) {
    rotator.Init(&Stone({Vector3::Up, Vector3::Right, Vector3::Forward}));
    Record();
    // Starting from face 0 with three faces, the third call wraps: the cycle hook fires first,
    // then next reports 0.
    for (int i = 0; i < 4; ++i) {
        rotator.RotateNext();
    }
    EXPECT_THAT(journal, ElementsAre("next:1", "next:2", "cycle", "next:0", "next:1"));
    EXPECT_EQ(rotator.GetCurrentFace(), 1);
}

TEST_F(RotateByFacesTest, TargetCarriesWorldUpOntoTheFaceNormal) {
    // Down is opposite to up, so the cross product vanishes and gives no axis; the test only asks
    // that up lands on the normal. The last two normals are not of unit length, so the comparison
    // below uses the normalized direction.
    const std::vector<Vector3> normals{Vector3::Up,   Vector3::Right,   Vector3::Back,
                                       Vector3::Down, Vector3(1, 1, 0), Vector3(0, 0, -3)};
    rotator.Init(&Stone(normals));
    for (std::size_t i = 0; i < normals.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rotator.GetCurrentFace(), static_cast<int>(i));
        const Quaternion target = rotator.TargetRotation();
        // Rules out the all-zero quaternion, which stands for no target, and also any unnormalized
        // result.
        EXPECT_NEAR(std::abs(Quaternion::Dot(target, target)), 1.0f, 1e-5f);
        EXPECT_EQ(target * Vector3::Up, normals[i].Normalized());
        rotator.RotateNext();
    }
}

TEST_F(RotateByFacesTest, TargetIsTheShortestArcAboutUpCrossNormal) {
    // 90 degrees about up x right = (0, 0, -1); a normal along up is no turn at all.
    EXPECT_TRUE(RotateByFaces::FaceRotation(Vector3::Up).ExactlyEquals(Quaternion::Identity));
    EXPECT_EQ(RotateByFaces::FaceRotation(Vector3::Right), Quaternion::AngleAxis(90, Vector3(0, 0, -1)));
    // The normal (1, 1, 0) leans halfway between up and right, hence 45 degrees about the same
    // axis.
    EXPECT_EQ(RotateByFaces::FaceRotation(Vector3(1, 1, 0)), Quaternion::AngleAxis(45, Vector3(0, 0, -1)));
}

TEST_F(RotateByFacesTest, PresetIndexSelectsTheFirstTarget) {
    // Set before Init, which must keep the preset and aim at face 2 straight away.
    rotator.currentFaces = 2;
    rotator.Init(&Stone({Vector3::Up, Vector3::Right, Vector3::Forward}));
    EXPECT_EQ(rotator.TargetRotation(), RotateByFaces::FaceRotation(Vector3::Forward));
    rotator.currentFaces = 0;
    // Sets the target again from the current index without collecting the faces anew. Face 0 is
    // Up, which needs no turn.
    rotator.InitFirstAngle();
    EXPECT_EQ(rotator.TargetRotation(), Quaternion::Identity);
}

// A start index outside three faces, the index after one RotateNext, and whether that call reports
// a cycle.
struct OutOfRangeCase {
    int preset;
    int afterRotateNext;
    bool cycles;
};

class RotateByFacesIndexTest : public RotateByFacesTest,
                               public ::testing::WithParamInterface<OutOfRangeCase> {};

// An index that names no face sets no target; RotateNext from past the end wraps to face 0.
TEST_P(RotateByFacesIndexTest, IndexOutsideTheFacesReadsNothing) {
    const OutOfRangeCase& c = GetParam();
    rotatorObject.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    rotator.currentFaces = c.preset;
    // Three faces make 0 to 2 the valid indices. Index 3 and INT_MAX both wrap to 0 with a cycle,
    // and INT_MAX must do so without overflowing. Negative ones just count up: -5 becomes -4, and
    // -1 reaches face 0 without a cycle.
    rotator.Init(&Stone({Vector3::Right, Vector3::Forward, Vector3::Left}));
    // Four zeros are not a rotation; the component uses them to mark that there is nothing to turn
    // to.
    EXPECT_TRUE(rotator.TargetRotation().ExactlyEquals(Quaternion(0, 0, 0, 0)));
    PhysicsSteps(3);
    EXPECT_EQ(rotatorObject.transform().rotation(), Quaternion::Euler(10, 20, 30)) << "no target, no turn";

    int cycles = 0;
    rotator.onCicle.AddListener([&cycles] { ++cycles; });
    rotator.RotateNext();
    EXPECT_EQ(rotator.GetCurrentFace(), c.afterRotateNext);
    EXPECT_EQ(cycles, c.cycles ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Presets, RotateByFacesIndexTest,
                         ::testing::Values(OutOfRangeCase{3, 0, true}, OutOfRangeCase{INT_MAX, 0, true},
                                           OutOfRangeCase{-1, 0, false}, OutOfRangeCase{-5, -4, false}));

TEST_F(RotateByFacesTest, MeshWithoutNormalsHasNoFacesAndEveryStrokeWraps) {
    rotatorObject.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    Record();
    // With no faces, index 0 is already at the end, so each of the two calls below wraps and
    // reports face 0 again.
    rotator.Init(&Stone({}));
    rotator.RotateNext();
    rotator.RotateNext();
    PhysicsSteps(2);
    EXPECT_THAT(journal, ElementsAre("init:0", "cycle", "next:0", "cycle", "next:0"));
    EXPECT_EQ(rotatorObject.transform().rotation(), Quaternion::Euler(0, 45, 0));
}

TEST_F(RotateByFacesTest, InitNeedsAnObjectWithAMeshFilter) {
    EXPECT_THROW(rotator.Init(nullptr), Engine::MissingReferenceError);
    // The object exists but has no mesh to read normals from, which must raise the same error as a
    // null object.
    EXPECT_THROW(rotator.Init(&world.CreateObject("Bare")), Engine::MissingReferenceError);
}

TEST_F(RotateByFacesTest, LeavesTheObjectAloneBeforeInit) {
    rotatorObject.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    const Quaternion before = rotatorObject.transform().rotation();
    PhysicsSteps(5);
    // Compared exactly, since even a blend towards the same rotation could change the last bits.
    EXPECT_TRUE(rotatorObject.transform().rotation().ExactlyEquals(before));
}

TEST_F(RotateByFacesTest, EasesTheWorldRotationTowardsTheTargetWithoutOvershooting) {
    // The rotator's parent is turned, so only a world-space approach reaches the target.
    Engine::GameObject& parent = world.CreateObject("Turntable");
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    rotatorObject.transform().SetParent(&parent.transform(), false);
    // Read after the new parent is set, because the parent's 90 degrees are part of the world
    // rotation that the first step blends from.
    const Quaternion start = rotatorObject.transform().rotation();
    rotator.Init(&Stone({Vector3::Right}));

    PhysicsSteps(1);
    // rotationSpeed 3 and a 0.02 s step: factor 0.06.
    EXPECT_EQ(rotatorObject.transform().rotation(), Quaternion::Lerp(start, rotator.TargetRotation(), 0.06f));
    float previous = AngleToTarget(rotatorObject.transform(), rotator);
    // A step leaves about 0.94 of the remaining turn, and 0.94 to the power of 200 is roughly
    // 0.000004, so the target is reached within the comparison's tolerance.
    for (int i = 0; i < 200; ++i) {
        PhysicsSteps(1);
        const float angle = AngleToTarget(rotatorObject.transform(), rotator);
        // Equality is allowed because close to the target a step may be too small to change the
        // float values.
        ASSERT_LE(angle, previous) << "step " << i;
        previous = angle;
    }
    EXPECT_EQ(rotatorObject.transform().rotation(), rotator.TargetRotation());
}

TEST_F(RotateByFacesTest, NonPositiveOrNaNSpeedDoesNotTurn) {
    rotator.Init(&Stone({Vector3::Right}));
    // The target is 90 degrees away, so any factor above zero would show. NaN is listed because it
    // fails ordinary comparisons and would otherwise spread into the rotation.
    for (float speed : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        rotator.rotationSpeed = speed;
        PhysicsSteps(2);
        EXPECT_TRUE(rotatorObject.transform().rotation().ExactlyEquals(Quaternion::Identity)) << speed;
    }
    // Infinity times the step length is still infinity; clamped to 1, it lands on the target in
    // one step.
    rotator.rotationSpeed = std::numeric_limits<float>::infinity();
    PhysicsSteps(1);
    EXPECT_EQ(rotatorObject.transform().rotation(), rotator.TargetRotation()) << "factor clamped to 1";
}

TEST_F(RotateByFacesTest, DisabledRotationFreezesTheTurnButNotTheFaceIndex) {
    rotator.Init(&Stone({Vector3::Up, Vector3::Right}));
    Record();
    rotator.DisableRotation();
    // The index and the hook move on while turning is off, so the new target is already waiting
    // when rotation is enabled again.
    rotator.RotateNext();
    PhysicsSteps(10);
    EXPECT_THAT(journal, ElementsAre("next:1"));
    EXPECT_TRUE(rotatorObject.transform().rotation().ExactlyEquals(Quaternion::Identity));

    rotator.EnableRotation();
    PhysicsSteps(1);
    EXPECT_GT(Quaternion::Angle(rotatorObject.transform().rotation(), Quaternion::Identity), 0.0f);
}

}  // namespace
