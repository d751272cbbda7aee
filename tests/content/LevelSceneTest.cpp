#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "core/data/PlayerPreferences.h"
#include "core/helpers/SimulateTouchWithMouse.h"
#include "core/movement/RotateByFaces.h"
#include "engine/analytics/AnalyticsReporter.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Text.h"
#include "game/MeshCutterV2.h"
#include "game/controls/KnifeTouchDrag.h"
#include "management/OrderFactory.h"
#include "tests/support/DataTest.h"

namespace {

class LevelSceneTest : public TestSupport::DataTest {
protected:
    LevelSceneTest() {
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
        order->cost = 300;
        orders->Load();
        orders->Add(order);
        orders->Save();
        EXPECT_TRUE(world.LoadSceneNow("Level"));
        Frames(2);
    }
    ~LevelSceneTest() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    Engine::GameObject& Find(const char* name) {
        Engine::GameObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    Engine::Collision With(Engine::GameObject& other) {
        Engine::Collision c;
        c.gameObject = &other;
        return c;
    }

    std::shared_ptr<Models::AcceptedOrdersModel> orders = Content::Catalogues::AcceptedOrders();
};

TEST_F(LevelSceneTest, StagesTheOrderAndWiresTheKnifeToCutterAndRotation) {
    Engine::GameObject& holder = Find("Stone Holder");
    Engine::GameObject* stone = nullptr;
    Engine::GameObject* projection = nullptr;
    for (Engine::Transform* child : holder.transform().children()) {
        if (child->gameObject().CompareTag("Gem")) {
            stone = &child->gameObject();
        } else if (child->gameObject().CompareTag("GemShape")) {
            projection = &child->gameObject();
        }
    }
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(projection->layer, Engine::Layers::NameToLayer("GemShape"));
    auto& faces = *holder.GetComponent<Core::Movement::RotateByFaces>();
    EXPECT_GE(faces.GetFacesAmount(), 8);

    Engine::GameObject& knife = Find("Knife");
    auto& cutter = *knife.GetComponent<Game::MeshCutterV2>();
    for (int i = 0; i < 5; ++i) {
        world.SendContactStay(knife, With(*stone));
    }
    EXPECT_TRUE(cutter.CanSlice()) << "five contact steps with the stone arm a cut";
    world.SendContactBegin(knife, With(Find("Top Stopper")));
    EXPECT_EQ(faces.GetCurrentFace(), 1) << "a finished stroke turns the stone to its next face";
}

TEST_F(LevelSceneTest, AfterTheLastFaceTheOrderIsScoredPaidAndReported) {
    auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    faces.RotateNext();  // wraps: the scoring chain begins
    PhysicsSteps(200);
    orders->Load();
    const auto& order = *orders->GetLast();
    EXPECT_TRUE(order.completed);
    EXPECT_GT(order.accuracy, 0.0f);
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), static_cast<float>(order.revenue));
    EXPECT_TRUE(Find("Finish Panel").activeSelf());
    EXPECT_TRUE(world.Find("Confetti") != nullptr);
    const std::string analytics = files.Read("analytics.jsonl").value_or("");
    EXPECT_THAT(analytics, ::testing::HasSubstr("\"event\":\"level_start\",\"params\":{\"level\":1}"));
    EXPECT_THAT(analytics, ::testing::HasSubstr(
                               "\"event\":\"level_finish\",\"params\":{\"level\":1,\"result\":\"win\""));
}

TEST_F(LevelSceneTest, AFingerDraggingTheKnifeUpCutsTheStone) {
    Engine::GameObject& knife = Find("Knife");
    PhysicsSteps(300);  // the knife slides in to its rest point
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(knife.transform().position());
    auto& input = Engine::Input::State();
    input.PushMousePosition({screen.x, screen.y});
    input.PushMouseButton(0, true);
    PhysicsSteps(1);
    ASSERT_TRUE(knife.GetComponent<Game::Controls::KnifeTouchDrag>()->IsDragged());
    for (int i = 0; i < 150; ++i) {
        input.PushMousePosition({screen.x, screen.y + 4.0f * static_cast<float>(i + 1)});
        PhysicsSteps(1);
    }
    EXPECT_GT(knife.GetComponent<Game::MeshCutterV2>()->CutsMade(), 0);
}

}  // namespace
