#include "ui/IdlePulse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WorldTest.h"

namespace {

// A button-sized image on a canvas with its event system: the pulse rests, then brightens towards
// white and back on game time, and a press puts it back to rest.
class IdlePulseTest : public TestSupport::WorldTest {
protected:
    IdlePulseTest() {
        world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::RectTransform& canvas = Engine::RectTransform::Create(world, "Canvas");
        canvas.gameObject().AddComponent<Engine::Canvas>();
        Engine::RectTransform& rect = Engine::RectTransform::Create(world, "Play", &canvas.transform());
        rect.sizeDelta = Engine::Vector2(400, 150);
        image = &rect.gameObject().AddComponent<Engine::Image>();
        image->color = Engine::Color(0.5f, 0.25f, 0, 1);
        pulse = &rect.gameObject().AddComponent<UI::IdlePulse>();
        pulse->delay = 0.5f;
        pulse->period = 1;
        pulse->strength = 0.2f;
        centre = rect.ScreenRect().Center();
    }

    Engine::Image* image = nullptr;
    UI::IdlePulse* pulse = nullptr;
    Engine::Vector2 centre;
};

TEST_F(IdlePulseTest, RestsThenBreathesAndAPressPutsItBack) {
    float brightest = 0;
    for (int i = 0; i < 40; ++i) {  // 2 s of 0.05 s frames
        Frames(1, 0.05);
        if (i < 6) {
            EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "resting at frame " << i;
        }
        EXPECT_LE(image->color.r, 0.6f + 1e-5f);
        EXPECT_FLOAT_EQ(image->color.a, 1);
        brightest = std::max(brightest, image->color.r);
    }
    // A fifth of the way to white at the peak.
    EXPECT_NEAR(brightest, 0.5f + 0.5f * 0.2f, 0.005f);

    Engine::InputState& input = Engine::Input::State();
    input.PushMousePosition(centre);
    input.PushMouseButton(0, true);
    Frames(1, 0.05);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "pressed: at rest";
    input.PushMouseButton(0, false);
    Frames(6, 0.05);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "waits the delay again";
}

}  // namespace
