/*
 * Runs the background colour component frame by frame in a test world and checks its timer, its
 * position on the gradient and the colour it gives the camera. Tests set fields first and then
 * advance frames. The first frame resets timer and position, so only the change interval set
 * beforehand stays in effect.
 */
#include "mesh_slicer/BackgroundColorChange.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Color;
using MeshSlicer::BackgroundColorChange;

// Black at 0 to white at 1: the grey level of the background is the sampling position, clamped.
class BackgroundColorChangeTest : public TestSupport::WorldTest {
protected:
    BackgroundColorChangeTest() {
        change.camera = &camera;
        change.gradient.SetKeys({{Color::Black, 0.0f}, {Color::White, 1.0f}});
        // Red is not on the gradient, so a background that is still red shows that no colour was
        // written.
        camera.backgroundColor = Color::Red;
    }

    float Grey() const { return camera.backgroundColor.r; }

    // Members are initialised in this order, and both components need the object to exist first.
    Engine::GameObject& object = world.CreateObject("Camera");
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
    BackgroundColorChange& change = object.AddComponent<BackgroundColorChange>();
};

TEST_F(BackgroundColorChangeTest, StartResetsTheTimerAndThePosition) {
    change.currentTime = 5;
    change.currentColorValue = 0.7f;
    change.timeUntilChange = 100;
    // The reset is followed by a normal step in the same frame, hence 0.01 and one frame time
    // rather than 0.71 and 5 plus a frame.
    Frames(1);
    EXPECT_FLOAT_EQ(change.currentColorValue, 0.01f);
    EXPECT_FLOAT_EQ(change.currentTime, static_cast<float>(kFrame));
    EXPECT_EQ(camera.backgroundColor, Color::Red) << "no update before timeUntilChange";
}

TEST_F(BackgroundColorChangeTest, OneSweepTakesOneHundredAndOneFramesWith32BitFloats) {
    change.timeUntilChange = 0;  // an update every frame
    Frames(1);
    EXPECT_FLOAT_EQ(Grey(), 0.01f) << "sampled at the position just increased";

    Frames(99);
    // 100 additions of 0.01f stay just below 1.
    EXPECT_LT(change.currentColorValue, 1.0f);
    EXPECT_GT(change.currentColorValue, 0.9999f);
    EXPECT_EQ(Grey(), change.currentColorValue);

    Frames(1);  // the 101st passes 1: sampled there (white, clamped), then back to 0
    EXPECT_EQ(change.currentColorValue, 0.0f);
    // Resetting the position before sampling would leave black here.
    EXPECT_EQ(camera.backgroundColor, Color::White);

    Frames(1);
    EXPECT_FLOAT_EQ(change.currentColorValue, 0.01f);
    EXPECT_FLOAT_EQ(Grey(), 0.01f);
}

TEST_F(BackgroundColorChangeTest, TheColourChangesEveryTimeUntilChangeSeconds) {
    change.timeUntilChange = 0.5f;
    // 0.25 and 0.5 are exact in binary, so two frames reach the interval without rounding, and
    // reaching it exactly is enough for an update.
    Frames(1, 0.25);
    EXPECT_EQ(camera.backgroundColor, Color::Red);
    EXPECT_FLOAT_EQ(change.currentTime, 0.25f);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(Grey(), 0.02f) << "the position moves every frame, updated or not";
    EXPECT_EQ(change.currentTime, 0.0f);
    // The position is now about 0.03, but the camera keeps the last sample until the fourth frame.
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(Grey(), 0.02f);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(Grey(), 0.04f);
}

TEST_F(BackgroundColorChangeTest, APositionPastOneWithoutAnUpdateIsResetAllTheSame) {
    change.timeUntilChange = 1000;
    // The 101st step passes 1 while the timer is still short of the interval, so the wrap depends
    // on the position alone.
    Frames(101);
    EXPECT_EQ(change.currentColorValue, 0.0f);
    EXPECT_EQ(camera.backgroundColor, Color::Red);
}

}  // namespace
