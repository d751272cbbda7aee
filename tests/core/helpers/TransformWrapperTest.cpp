/*
 * Checks two readings of an object's world rotation, EulerTo360 and EulerTo180, against known
 * turns. In the cases here they differ in pitch only: the first runs from 0 up to 360, the second
 * from -180 to 180, while yaw and roll agree and stay within half a turn either way. A table
 * covers combined turns, a sweep covers a whole turn about X degree by degree, and the last test
 * covers a child under a turned parent.
 */
#include "core/helpers/TransformWrapper.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::Helpers::TransformWrapper;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

constexpr float kTolerance = 1e-3f;

class TransformWrapperTest : public TestSupport::WorldTest {
protected:
    // Sets the rotation on the one fixture object and returns its transform, so a later call
    // changes what an earlier reference reads.
    Engine::Transform& Turned(const Quaternion& rotation) {
        object.transform().SetRotation(rotation);
        return object.transform();
    }

    Engine::GameObject& object = world.CreateObject("Object");
};

// One rotation with the angles expected from both readings, in degrees.
struct EulerCase {
    const char* name;
    Vector3 euler;  ///< Set with Quaternion::Euler.
    Vector3 to360;
    Vector3 to180;
};

// GoogleTest finds this by argument lookup and prints the case name in failures in place of the
// raw bytes of the struct.
void PrintTo(const EulerCase& c, std::ostream* out) {
    *out << c.name;
}

class TransformWrapperCasesTest : public TransformWrapperTest,
                                  public ::testing::WithParamInterface<EulerCase> {};

// Traced for Forward200: the engine reports x = 340 with the object upside down, so the pitch is
// 180 - 340 = -160, which EulerTo180 keeps and EulerTo360 raises to 200. For YawAndRollFold the
// roll of 190 turns the object over, so 30 becomes 180 - 30 = 150, while 250 and 190 fold to -110
// and -170.
TEST_P(TransformWrapperCasesTest, ReadsContinuousAngles) {
    const EulerCase& c = GetParam();
    const Engine::Transform& t = Turned(Quaternion::Euler(c.euler));
    const Vector3 a = TransformWrapper::EulerTo360(t);
    const Vector3 b = TransformWrapper::EulerTo180(t);
    EXPECT_NEAR(a.x, c.to360.x, kTolerance) << "engine angles " << t.eulerAngles();
    EXPECT_NEAR(a.y, c.to360.y, kTolerance);
    EXPECT_NEAR(a.z, c.to360.z, kTolerance);
    EXPECT_NEAR(b.x, c.to180.x, kTolerance) << "engine angles " << t.eulerAngles();
    EXPECT_NEAR(b.y, c.to180.y, kTolerance);
    EXPECT_NEAR(b.z, c.to180.z, kTolerance);
}

// A pitch past the vertical is reported by the engine as x = 180 - pitch with yaw and roll 180.
INSTANTIATE_TEST_SUITE_P(
    Pitches, TransformWrapperCasesTest,
    ::testing::Values(EulerCase{"Level", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                      EulerCase{"Forward45", {45, 0, 0}, {45, 0, 0}, {45, 0, 0}},
                      // Engine x = 60, upside down.
                      EulerCase{"Forward120", {120, 0, 0}, {120, 180, 180}, {120, 180, 180}},
                      EulerCase{"HalfTurn", {180, 0, 0}, {180, 180, 180}, {180, 180, 180}},
                      // Engine x = 340, upside down.
                      EulerCase{"Forward200", {200, 0, 0}, {200, 180, 180}, {-160, 180, 180}},
                      // Engine x = 300, upright.
                      EulerCase{"Forward300", {300, 0, 0}, {300, 0, 0}, {-60, 0, 0}},
                      EulerCase{"Back30", {-30, 0, 0}, {330, 0, 0}, {-30, 0, 0}},
                      EulerCase{"YawAndRollFold", {30, 250, 190}, {150, -110, -170}, {150, -110, -170}},
                      EulerCase{"YawPastHalf", {0, 180.5f, 0}, {0, -179.5f, 0}, {0, -179.5f, 0}},
                      EulerCase{"YawAndRollKept", {10, 179.5f, 89}, {10, 179.5f, 89}, {10, 179.5f, 89}},
                      // Upside down by roll alone still flips the pitch: only the up direction decides.
                      EulerCase{"RolledOver", {20, 0, 200}, {160, 0, -160}, {160, 0, -160}}),
    [](const ::testing::TestParamInfo<EulerCase>& info) { return std::string(info.param.name); });

TEST_F(TransformWrapperTest, PitchIsContinuousThroughAWholeTurnAboutX) {
    for (int degrees = 0; degrees < 360; ++degrees) {
        const float alpha = static_cast<float>(degrees);
        const Engine::Transform& t = Turned(Quaternion::AngleAxis(alpha, Vector3::Right));
        const float to360 = TransformWrapper::EulerTo360(t).x;
        const float to180 = TransformWrapper::EulerTo180(t).x;
        // DeltaAngle compares modulo a full turn, so -160 matches 200 in the second reading. The
        // range checks below are what tell the two readings apart.
        EXPECT_NEAR(Mathf::DeltaAngle(to360, alpha), 0.0f, kTolerance) << degrees;
        EXPECT_NEAR(Mathf::DeltaAngle(to180, alpha), 0.0f, kTolerance) << degrees;
        EXPECT_GE(to360, 0.0f);
        EXPECT_LT(to360, 360.0f);
        // The tolerance lets a half turn land slightly past 180 on either side through rounding.
        EXPECT_GT(to180, -180.0f - kTolerance);
        EXPECT_LE(to180, 180.0f + kTolerance);
        if (degrees < 359) {
            // Compares the plain numbers, because DeltaAngle would also accept a result that is
            // off by 360.
            EXPECT_NEAR(to360, alpha, kTolerance) << "no jump before the seam at 360: " << degrees;
        }
    }
}

TEST_F(TransformWrapperTest, ReadsTheWorldRotationThroughParents) {
    Engine::GameObject& child = world.CreateObject("Child", &object.transform());
    // Both turns are about X, so they add up: 100 + 50 = 150. A reading of the local rotation
    // would give 50.
    object.transform().SetRotation(Quaternion::AngleAxis(100, Vector3::Right));
    child.transform().SetLocalRotation(Quaternion::AngleAxis(50, Vector3::Right));
    EXPECT_NEAR(TransformWrapper::EulerTo360(child.transform()).x, 150.0f, kTolerance);
    EXPECT_NEAR(TransformWrapper::EulerTo180(child.transform()).x, 150.0f, kTolerance);
    // Now 100 + 120 = 220, which passes the half turn, so the second reading becomes 220 - 360 =
    // -140.
    child.transform().SetLocalRotation(Quaternion::AngleAxis(120, Vector3::Right));
    EXPECT_NEAR(TransformWrapper::EulerTo360(child.transform()).x, 220.0f, kTolerance);
    EXPECT_NEAR(TransformWrapper::EulerTo180(child.transform()).x, -140.0f, kTolerance);
}

}  // namespace
