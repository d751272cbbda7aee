#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "core/data/PlayerPreferences.h"
#include "core/helpers/SimulateTouchWithMouse.h"
#include "core/movement/RotateByFaces.h"
#include "engine/analytics/AnalyticsReporter.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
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

    // Throws (the test fails and reports it) when there is no such object.
    Engine::GameObject& Find(const char* name) {
        Engine::GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error(std::string("no object named \"") + name + "\" in the level");
        }
        return *object;
    }
    // The child of the stone holder with this tag, or nullptr.
    Engine::GameObject* Staged(const char* tag) {
        for (Engine::Transform* child : Find("Stone Holder").transform().children()) {
            if (child->gameObject().CompareTag(tag)) {
                return &child->gameObject();
            }
        }
        return nullptr;
    }
    // One stroke as a player makes it: waits for the knife's cool-down, grabs it and pushes it up at full
    // speed until it entered the green zone (or `steps` physics steps passed), runs `beforeLift`, then
    // lifts the finger.
    template <class BeforeLift>
    void Stroke(int steps, BeforeLift beforeLift) {
        Engine::GameObject& knife = Find("Knife");
        auto& drag = *knife.GetComponent<Game::Controls::KnifeTouchDrag>();
        for (int i = 0; i < 400 && drag.IsCoolingDown(); ++i) {
            PhysicsSteps(1);
        }
        const Engine::Vector3 screen =
            Engine::Camera::main()->WorldToScreenPoint(knife.transform().position());
        auto& input = Engine::Input::State();
        input.PushMousePosition({screen.x, screen.y});
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
        for (int i = 0; i < steps && !drag.EnteredGreenZone() && !drag.IsCoolingDown(); ++i) {
            input.PushMousePosition({screen.x, screen.y + 4.0f * static_cast<float>(i + 1)});
            PhysicsSteps(1);
        }
        beforeLift();
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }
    void Stroke(int steps = 400) {
        Stroke(steps, [] {});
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
    Engine::GameObject* stone = Staged("Gem");
    Engine::GameObject* projection = Staged("GemShape");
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
    const std::string faceCount = " / " + std::to_string(faces.GetFacesAmount());
    EXPECT_EQ(Find("Faces").GetComponent<Engine::Text>()->text, "1" + faceCount);
    Core::Data::PlayerPreferences::SetVibrationEnabled(true);
    auto& vibrator = dynamic_cast<Engine::RecordingVibrator&>(Engine::Platform::Vibration());
    const int vibrations = vibrator.count;
    world.SendContactBegin(knife, With(Find("Top Stopper")));
    EXPECT_EQ(faces.GetCurrentFace(), 1) << "a finished stroke turns the stone to its next face";
    EXPECT_EQ(vibrator.count, vibrations + 1) << "and the phone buzzes";
    EXPECT_EQ(Find("Faces").GetComponent<Engine::Text>()->text, "2" + faceCount);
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
    EXPECT_EQ(Find("Scoring").GetComponent<Engine::AudioSource>()->PlayRequests(), 1) << "the chime";
    EXPECT_EQ(Find("Prize Percentage").GetComponent<Engine::Text>()->text, "20%")
        << "the prize bar has moved to the first of five orders";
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
    auto& sparks = *Find("Sparks").GetComponent<Engine::ParticleSystem>();
    EXPECT_EQ(sparks.ParticleCount(), 0) << "no sparks before the blade meets the stone";
    int mostSparks = 0;
    for (int i = 0; i < 150; ++i) {
        input.PushMousePosition({screen.x, screen.y + 4.0f * static_cast<float>(i + 1)});
        PhysicsSteps(1);
        mostSparks = std::max(mostSparks, sparks.ParticleCount());
    }
    EXPECT_GT(knife.GetComponent<Game::MeshCutterV2>()->CutsMade(), 0);
    EXPECT_GT(mostSparks, 10) << "the grinding blade throws sparks";
}

TEST_F(LevelSceneTest, EveryTurnToTheNextFaceSettlesWithinHalfASecond) {
    Engine::Transform& holder = Find("Stone Holder").transform();
    auto& faces = *holder.gameObject().GetComponent<Core::Movement::RotateByFaces>();
    PhysicsSteps(50);
    const int steps = static_cast<int>(0.5 / Engine::Clock::kPhysicsStep);
    for (int face = 1; face < faces.GetFacesAmount(); ++face) {
        faces.RotateNext();
        const float turn = Engine::Quaternion::Angle(holder.rotation(), faces.TargetRotation());
        PhysicsSteps(steps);
        EXPECT_LT(Engine::Quaternion::Angle(holder.rotation(), faces.TargetRotation()), 0.5f)
            << "face " << face << ": a turn of " << turn << " degrees";
    }
}

TEST_F(LevelSceneTest, TheCelebrationThrowsConfettiThatStopsAndFallsAway) {
    auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    faces.RotateNext();  // wraps: the scoring chain begins
    Engine::GameObject* confetti = nullptr;
    for (int i = 0; i < 500 && confetti == nullptr; ++i) {
        PhysicsSteps(1);
        confetti = world.Find("Confetti");  // found once shown
    }
    ASSERT_NE(confetti, nullptr) << "the celebration never began";
    std::vector<Engine::ParticleSystem*> systems = confetti->GetComponents<Engine::ParticleSystem>();
    for (Engine::Transform* child : confetti->transform().children()) {
        for (Engine::ParticleSystem* system : child->gameObject().GetComponents<Engine::ParticleSystem>()) {
            systems.push_back(system);
        }
    }
    ASSERT_EQ(systems.size(), 3u) << "a shower and two cannons";
    PhysicsSteps(1);
    for (const Engine::ParticleSystem* system : systems) {
        EXPECT_GT(system->ParticleCount(), 0) << system->gameObject().name << " plays as it is shown";
    }
    PhysicsSteps(150);  // past the celebration's length
    for (const Engine::ParticleSystem* system : systems) {
        EXPECT_FALSE(system->isPlaying()) << system->gameObject().name;
    }
    EXPECT_TRUE(systems[0]->IsAlive()) << "the pieces in the air finish their fall";
    PhysicsSteps(200);  // past the longest lifetime
    for (const Engine::ParticleSystem* system : systems) {
        EXPECT_FALSE(system->IsAlive()) << system->gameObject().name;
    }
}

TEST_F(LevelSceneTest, AfterTheLastFaceTheFingerChangesNeitherTheStoneNorTheScore) {
    auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
    auto& cutter = *Find("Knife").GetComponent<Game::MeshCutterV2>();
    auto& filter = *Staged("Gem")->GetComponent<Engine::MeshFilter>();
    PhysicsSteps(300);  // the knife slides in
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    std::vector<Engine::Vector3> atCycle;
    int cutsAtCycle = -1;
    faces.onCicle.AddListener([&] {
        atCycle = filter.sharedMesh->vertices();
        cutsAtCycle = cutter.CutsMade();
    });
    Engine::GameObject& knife = Find("Knife");
    Engine::GameObject& stone = *Staged("Gem");
    // The last face: its stroke cuts and ends the cycle, with one more cut armed as it ends.
    Stroke(400, [&] {
        for (int i = 0; i < 5; ++i) {
            world.SendContactStay(knife, With(stone));
        }
    });
    ASSERT_EQ(faces.GetCurrentFace(), 0);
    ASSERT_GT(cutsAtCycle, 0) << "the last stroke cut the stone";
    orders->Load();
    const float accuracy = orders->GetLast()->accuracy;
    const int revenue = orders->GetLast()->revenue;

    // Strokes during the scoring (it takes about 3 s) and after the knife left, grinding the stone and
    // reaching the green zone each time (the knife would not get through the stone by itself).
    const auto grindAndReachTheGreenZone = [&] {
        for (int i = 0; i < 5; ++i) {
            world.SendContactStay(knife, With(stone));
        }
        world.SendTriggerEnter(knife, Find("Green Zone"));
    };
    for (int i = 0; i < 6; ++i) {
        Stroke(30, grindAndReachTheGreenZone);
    }
    ASSERT_TRUE(Find("Finish Panel").activeSelf());
    Stroke(300, grindAndReachTheGreenZone);
    EXPECT_EQ(cutter.CutsMade(), cutsAtCycle);
    EXPECT_EQ(filter.sharedMesh->vertices(), atCycle);
    EXPECT_EQ(faces.GetCurrentFace(), 0) << "no further stroke turned the stone";
    orders->Load();
    EXPECT_EQ(orders->GetLast()->accuracy, accuracy);
    EXPECT_EQ(orders->GetLast()->revenue, revenue);
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), static_cast<float>(revenue)) << "paid once";
}

TEST_F(LevelSceneTest, ResultGemIsStagedHiddenAndTurnsBesideTheRevenueAtTheEnd) {
    Engine::GameObject& stand = Find("Result Gem");
    ASSERT_EQ(stand.transform().childCount(), 1);
    Engine::GameObject& gem = stand.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(gem.activeSelf()) << "hidden while cutting";
    EXPECT_TRUE(gem.CompareTag("GemShape"));
    const auto& materials = gem.GetComponent<Engine::MeshRenderer>()->materials;
    const auto ruby = Content::Catalogues::GemMaterials()->Get("Ruby");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], ruby->cutFrontMaterial);
    EXPECT_EQ(materials[1], ruby->cutBackMaterial);

    auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    faces.RotateNext();
    PhysicsSteps(200);
    ASSERT_TRUE(Find("Finish Panel").activeSelf());
    EXPECT_TRUE(gem.activeInHierarchy());
    // On the completion panel, left of the revenue and at its height.
    const Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(gem.transform().position());
    const Engine::Rect panel = Find("Finish Panel").GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect revenue = Find("Revenue").GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(panel.Contains({at.x, at.y})) << at;
    EXPECT_LT(at.x, revenue.Min().x);
    EXPECT_GT(at.y, revenue.Min().y);
    EXPECT_LT(at.y, revenue.Max().y);
    const Engine::Quaternion before = stand.transform().rotation();
    Frames(10);
    EXPECT_GT(Engine::Quaternion::Angle(before, stand.transform().rotation()), 1.0f) << "it turns";
}

}  // namespace
