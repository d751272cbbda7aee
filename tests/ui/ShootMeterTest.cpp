/*
 * Checks a pointer that swings as a sine of running time. The meter's value is sin(time * speed),
 * and the pointer's world rotation about Z is angle times that value. SetInactive stops both where
 * they stand. The pointer hangs under a tilted dial, so a meter that wrote the local rotation
 * instead of the world one would be caught.
 */
#include "ui/ShootMeter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Mathf;
using Engine::Quaternion;

class ShootMeterTest : public TestSupport::WorldTest {
protected:
    // The pointer sits under a turned dial, so its world and local rotations differ.
    ShootMeterTest() {
        dial.transform().SetRotation(Quaternion::Euler(10, 20, 30));
        meter.pointerPlaceholder = pointer;
        meter.angle = 40;
    }

    Engine::GameObject& dial = world.CreateObject("Dial");
    Engine::GameObject& pointer = world.CreateObject("Pointer", &dial.transform());
    UI::ShootMeter& meter = world.CreateObject("Meter").AddComponent<UI::ShootMeter>();
};

TEST_F(ShootMeterTest, ValueIsTheSineOfSpeedTimesRunningTime) {
    struct Case {
        float speed;
        int frames;
    };
    const Case cases[] = {{1, 1}, {1, 30}, {1, 200}, {2.5f, 45}, {-0.5f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", frames " << c.frames);
        // Each case gets its own pointer and meter, so its running time starts at zero and the
        // fixture's meter does not move the same pointer.
        Engine::GameObject& own = world.CreateObject("Own Pointer", &dial.transform());
        UI::ShootMeter& fresh = world.CreateObject("Meter").AddComponent<UI::ShootMeter>();
        fresh.pointerPlaceholder = own;
        fresh.angle = 40;
        fresh.speed = c.speed;
        Frames(c.frames);
        // Stopping first must not change the value or the pointer, which are compared only
        // afterwards.
        fresh.SetInactive();
        const float expected = std::sin(static_cast<float>(c.frames * kFrame) * c.speed);
        EXPECT_NEAR(fresh.GetCurrentValue(), expected, 1e-4f);
        EXPECT_LT(Quaternion::Angle(own.transform().rotation(),
                                    Quaternion::Euler(0, 0, 40 * fresh.GetCurrentValue())),
                  0.01f);
    }
}

TEST_F(ShootMeterTest, AfterAQuarterPeriodThePointerStandsAtTheFullAngle) {
    meter.speed = 1;
    // An eighth of pi/2 per frame at speed 1 brings the sine to its peak of 1 after eight frames,
    // and so the pointer to the full 40 degrees.
    const double quarter = Mathf::Pi / 2 / 8;
    Frames(8, quarter);
    EXPECT_NEAR(meter.GetCurrentValue(), 1.0f, 1e-5f);
    EXPECT_LT(Quaternion::Angle(pointer.transform().rotation(), Quaternion::Euler(0, 0, 40)), 0.05f);
}

TEST_F(ShootMeterTest, SetInactiveFreezesValueAndPointer) {
    Frames(20);
    const float value = meter.GetCurrentValue();
    // Makes sure the meter has clearly left zero, so that the frozen value is not simply the
    // resting one.
    ASSERT_GT(value, 0.2f);
    const Quaternion stance = pointer.transform().rotation();
    meter.SetInactive();
    Frames(50);
    EXPECT_EQ(meter.GetCurrentValue(), value);
    EXPECT_EQ(Quaternion::Angle(pointer.transform().rotation(), stance), 0.0f);
}

}  // namespace
