#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "core/helpers/SimulateTouchWithMouse.h"
#include "core/movement/RotateByFaces.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "game/controls/KnifeTouchDrag.h"
#include "management/OrderFactory.h"
#include "tests/support/DataTest.h"

namespace {

// The level's knife under a scripted finger, at a screen size and a frame rate.
class KnifeFeel : public TestSupport::DataTest {
protected:
    void Stage(int width, int height, double hz, bool touchDevice) {
        Core::Helpers::SimulateTouchWithMouse::ResetInstance();
        Management::OrderFactory::ResetRunState();
        Content::Catalogues::Register();
        Content::RegisterScenes(world.Scenes());
        auto order = std::make_shared<Models::Items::Order>();
        order->gemMaterial = Content::Catalogues::GemMaterials()->Get("Ruby");
        order->gemShape = Content::Catalogues::GemShapes()->Get("Princess");
        order->jewelryMaterial = Content::Catalogues::JewelryMaterials()->Get("Silver");
        order->jewelryShape = Content::Catalogues::JewelryShapes()->Get("Ring");
        order->rawStoneShape = Content::Catalogues::RawStoneShapes()->Get("Pebble");
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        orders->Add(order);
        orders->Save();
        ASSERT_TRUE(Engine::Screen::SetResolution(width, height));
        ASSERT_TRUE(world.LoadSceneNow("Level"));
        Engine::RenderSystem::FitCameras(world, width, height);
        input.SetTouchSupported(touchDevice);
        _dt = 1.0 / hz;
        _touchDevice = touchDevice;
        knife = world.Find("Knife");
        ASSERT_NE(knife, nullptr);
        drag = knife->GetComponent<Game::Controls::KnifeTouchDrag>();
        // The knife slides in to its rest point and the stone turns to its first face.
        Frames(static_cast<int>(3 * hz), _dt);
        ASSERT_TRUE(drag->AtRest());
    }
    ~KnifeFeel() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    float KnifeScreenY() const {
        return Engine::Camera::main()->WorldToScreenPoint(knife->transform().position()).y;
    }
    void Press(Engine::Vector2 at) {
        finger = at;
        if (_touchDevice) {
            input.PushTouchBegin(0, at);
        } else {
            input.PushMousePosition(at);
            input.PushMouseButton(0, true);
        }
        // The grab is seen at the next physics step, which a frame at a high rate may not run.
        for (int i = 0; i < 3 && !drag->IsDragged(); ++i) {
            Frame();
        }
    }
    void MoveTo(Engine::Vector2 at) {
        finger = at;
        if (_touchDevice) {
            input.PushTouchMove(0, at);
        } else {
            input.PushMousePosition(at);
        }
        Frame();
    }
    void Release() {
        if (_touchDevice) {
            input.PushTouchEnd(0, finger);
        } else {
            input.PushMouseButton(0, false);
        }
        Frame();
    }
    void Frame() { Frames(1, _dt); }
    // The finger moves vertically by `distance` pixels at `pixelsPerSecond`, one report per frame.
    void Drag(float distance, float pixelsPerSecond) {
        const float step = pixelsPerSecond * static_cast<float>(_dt) * (distance < 0 ? -1.0f : 1.0f);
        const float end = finger.y + distance;
        const int frames = static_cast<int>(std::ceil(std::abs(distance / step)));
        for (int i = 1; i <= frames; ++i) {
            MoveTo({finger.x, i == frames ? end : finger.y + step});
        }
    }
    double Dt() const { return _dt; }

    Engine::InputState& input = Engine::Input::State();
    Engine::GameObject* knife = nullptr;
    Game::Controls::KnifeTouchDrag* drag = nullptr;
    Engine::Vector2 finger;

private:
    double _dt = kFrame;
    bool _touchDevice = false;
};

struct FeelCase {
    int width;
    int height;
    double hz;
    float screensPerSecond;  ///< The finger's speed, in screen heights per second.
    bool touchDevice;
};

void PrintTo(const FeelCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " " << c.hz << "Hz " << c.screensPerSecond << "/s"
        << (c.touchDevice ? " touch" : " mouse");
}

class KnifeTravelTest : public KnifeFeel, public testing::WithParamInterface<FeelCase> {};

// The finger pulls the knife down from its rest point (nothing in the way there) and stops: the knife
// has covered on the screen what the finger did, whatever the pixel density, frame rate or speed.
TEST_P(KnifeTravelTest, TheKnifeTravelsOnTheScreenAsFarAsTheFinger) {
    const FeelCase& c = GetParam();
    Stage(c.width, c.height, c.hz, c.touchDevice);
    const float start = KnifeScreenY();
    Press({static_cast<float>(c.width) * 0.5f, start});
    ASSERT_TRUE(drag->IsDragged());
    const float distance = -0.2f * static_cast<float>(c.height);
    Drag(distance, c.screensPerSecond * static_cast<float>(c.height));
    for (int i = 0; i < 4; ++i) {
        Frame();  // the finger holds still; the last step's movement lands
    }
    const float ratio = (KnifeScreenY() - start) / distance;
    EXPECT_GE(ratio, 0.9f);
    EXPECT_LE(ratio, 1.1f);
    Release();
}

// Every screen, rate and speed; the finger alternately a touch and the mouse.
std::vector<FeelCase> TravelCases() {
    std::vector<FeelCase> cases;
    const int screens[][2] = {{360, 640}, {540, 960}, {1080, 1920}};
    for (const auto& screen : screens) {
        for (const double hz : {60.0, 120.0}) {
            for (const float speed : {0.2f, 0.5f, 1.0f, 2.0f}) {
                cases.push_back({screen[0], screen[1], hz, speed, cases.size() % 2 == 1});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScreensRatesSpeeds, KnifeTravelTest, testing::ValuesIn(TravelCases()));

class KnifeFlickTest : public KnifeFeel, public testing::WithParamInterface<FeelCase> {};

// A quick swipe from the knife's rest point to past the green zone, lifted at once: one stroke, and the
// stone turns to its next face.
TEST_P(KnifeFlickTest, AFlickPastTheGreenZoneCompletesAStroke) {
    const FeelCase& c = GetParam();
    Stage(c.width, c.height, c.hz, c.touchDevice);
    auto& faces = *world.Find("Stone Holder")->GetComponent<Core::Movement::RotateByFaces>();
    int strokes = 0;
    drag->onStopperTouch.AddListener([&strokes] { ++strokes; });
    Engine::GameObject* zone = world.Find("Green Zone");
    ASSERT_NE(zone, nullptr);
    const float zoneY = Engine::Camera::main()->WorldToScreenPoint(zone->transform().position()).y;
    const float start = KnifeScreenY();
    Press({static_cast<float>(c.width) * 0.5f, start});
    const float distance = zoneY + 0.05f * static_cast<float>(c.height) - start;
    Drag(distance, distance / 0.3f);
    Release();
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(strokes, 1);
    EXPECT_EQ(faces.GetCurrentFace(), 1);
}

INSTANTIATE_TEST_SUITE_P(ScreensRates, KnifeFlickTest,
                         testing::Values(FeelCase{540, 960, 60, 0, false}, FeelCase{540, 960, 120, 0, true},
                                         FeelCase{1080, 1920, 60, 0, true},
                                         FeelCase{360, 640, 120, 0, false}));

}  // namespace
