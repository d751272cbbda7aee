/*
 * Checks that the gem turns by itself about the world's vertical, at an angle set by speed and
 * elapsed frame time.
 */
#include "game/controls/MainScreenGemRotation.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/support/MathExpect.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

using TestSupport::ExpectSameRotation;

class MainScreenGemRotationTest : public TestSupport::WorldTest {
protected:
    Engine::GameObject& gem = world.CreateObject("Gem");
    Game::Controls::MainScreenGemRotation& rotation =
        gem.AddComponent<Game::Controls::MainScreenGemRotation>();
};

TEST_F(MainScreenGemRotationTest, TurnsAboutTheWorldVerticalByTheFrameTime) {
    const Quaternion start = Quaternion::Euler(40, 0, 0);  // tipped: its own up is not the world's
    gem.transform().SetRotation(start);
    Frames(1, 0.25);
    // A quarter of a second yields 0.75 degrees, so the default speed is 3 degrees per second.
    const Quaternion expected = Quaternion::AngleAxis(0.75f, Vector3::Up) * start;
    ExpectSameRotation(gem.transform().rotation(), expected);

    rotation.rotationSpeed = 90;
    // Four frames of 0.25 s at 90 degrees per second add up to 90 degrees, on top of the turn
    // already made.
    Frames(4, 0.25);
    const Quaternion later = Quaternion::AngleAxis(90, Vector3::Up) * expected;
    ExpectSameRotation(gem.transform().rotation(), later);
}

}  // namespace
