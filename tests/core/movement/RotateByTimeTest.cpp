/*
 * Runs whole frames of a given length and compares the spinner's rotation with one built from the
 * rates in degrees per second times that length. World space puts the turn on the left of the old
 * rotation, local space on the right; the tilted start makes the two differ.
 */
#include "core/movement/RotateByTime.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/support/MathExpect.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::Movement::RotateByTime;
using Engine::Quaternion;
using Engine::Vector3;

using TestSupport::ExpectSameRotation;

class RotateByTimeTest : public TestSupport::WorldTest, public ::testing::WithParamInterface<double> {
protected:
    RotateByTimeTest() { spinner.transform().SetRotation(start); }

    const Quaternion start = Quaternion::Euler(20, 0, 40);
    Engine::GameObject& spinner = world.CreateObject("Spinner");
    RotateByTime& rotate = spinner.AddComponent<RotateByTime>();
};

// The turn follows the frame time, not the physics steps within it.
TEST_P(RotateByTimeTest, DefaultRatesTurnAboutTheWorldAxesByTheFrameTime) {
    const float dt = static_cast<float>(GetParam());
    Frames(1, GetParam());
    ExpectSameRotation(spinner.transform().rotation(), Quaternion::Euler(13 * dt, 7 * dt, 1 * dt) * start);
    Frames(1, GetParam());
    const Quaternion step = Quaternion::Euler(13 * dt, 7 * dt, 1 * dt);
    // The second turn is applied to the result of the first, so the steps multiply instead of
    // being measured again from the start.
    ExpectSameRotation(spinner.transform().rotation(), step * step * start);
}

TEST_P(RotateByTimeTest, LocalSpaceTurnsAboutTheObjectsOwnAxes) {
    const float dt = static_cast<float>(GetParam());
    rotate.localSpace = true;
    rotate.rotateX = -30;
    rotate.rotateY = 0;
    rotate.rotateZ = 90;
    Frames(1, GetParam());
    ExpectSameRotation(spinner.transform().rotation(), start * Quaternion::Euler(-30 * dt, 0, 90 * dt));
}

// The long frame spans several physics steps, yet has to turn once by 0.25 of the rates, 13 giving
// 3.25 degrees.
INSTANTIATE_TEST_SUITE_P(FrameTimes, RotateByTimeTest, ::testing::Values(1.0 / 60.0, 0.25));

}  // namespace
