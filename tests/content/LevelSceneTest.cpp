/*
 * Tests the "Level" scene end to end, from the knife's strokes through scoring to the completion
 * screen. The base fixture stores one order, loads the scene and offers helpers that find objects,
 * fake a finger's stroke, reshape the stone for a wanted accuracy and end the face cycle. Tests
 * then advance the world with PhysicsSteps or Frames and read the result from scene objects, saved
 * orders, preferences and the analytics file. The parameterized fixtures repeat this for several
 * screen sizes or grades. The order must be saved before the scene loads, and a stone must be
 * reshaped before its last face turns, since that turn starts the scoring.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "core/data/PlayerPreferences.h"
#include "core/helpers/SimulateTouchWithMouse.h"
#include "core/meshes/MeshVolume.h"
#include "core/movement/RotateByFaces.h"
#include "engine/analytics/AnalyticsReporter.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/MeshCutterV2.h"
#include "game/action_chain/CalculateCutAccuracy.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/fx/CutIntoGemFlash.h"
#include "management/OrderFactory.h"
#include "tests/support/DataTest.h"

namespace {

class LevelSceneTest : public TestSupport::DataTest {
protected:
    // The steps depend on their order: the catalogues are registered before the order looks up its
    // materials and shapes, and the order is saved before the scene is loaded, so that the level
    // has an order to stage. The two frames at the end let the new scene run before a test body
    // looks at it.
    LevelSceneTest() {
        // The simulated touch and the order factory hold state outside the world, so they are
        // reset here; otherwise one test's finger or run could leak into the next.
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
        // A constructor cannot use the ASSERT macros, which return a value-less result, so a
        // failed load is recorded and the test body still runs.
        EXPECT_TRUE(world.LoadSceneNow("Level"));
        Frames(2);
    }
    ~LevelSceneTest() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    // Throws (the test fails and reports it) when there is no such object.
    Engine::GameObject& Find(const char* name) {
        // The tests rely on this lookup skipping hidden objects: Shown() treats a null result as
        // "not shown". Asking for a panel before it appears therefore throws here.
        Engine::GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error(std::string("no object named \"") + name + "\" in the level");
        }
        return *object;
    }
    // The child of the stone holder with this tag, or nullptr.
    Engine::GameObject* Staged(const char* tag) {
        // Looks at direct children and ignores whether they are active, which is why the
        // completion test can still fetch the "GemShape" ghost after it has been hidden. The first
        // match wins.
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
        // The wait is capped at 400 steps so that a knife stuck in its cool-down cannot hang the
        // test. In that case the push loop below ends at once, as it also checks the cool-down.
        for (int i = 0; i < 400 && drag.IsCoolingDown(); ++i) {
            PhysicsSteps(1);
        }
        // Taken after the wait, because the knife may still be moving during its cool-down and the
        // press has to land where it is now.
        const Engine::Vector3 screen =
            Engine::Camera::main()->WorldToScreenPoint(knife.transform().position());
        auto& input = Engine::Input::State();
        // The position is pushed before the button, so that the press begins on the knife; the
        // step that follows lets the game see the press before the finger moves.
        input.PushMousePosition({screen.x, screen.y});
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
        for (int i = 0; i < steps && !drag.EnteredGreenZone() && !drag.IsCoolingDown(); ++i) {
            // The offset is counted from the starting point, not added to the last position: step
            // 0 puts the finger 4 pixels up and step 29 puts it 120 pixels up.
            input.PushMousePosition({screen.x, screen.y + 4.0f * static_cast<float>(i + 1)});
            PhysicsSteps(1);
        }
        // Runs while the button is still down, so a caller can inject contacts that belong to the
        // end of this stroke.
        beforeLift();
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }
    void Stroke(int steps = 400) {
        Stroke(steps, [] {});
    }
    // Fills in nothing but the other object, which is what the contact messages sent by these
    // tests carry; the remaining fields keep their defaults.
    Engine::Collision With(Engine::GameObject& other) {
        Engine::Collision c;
        c.gameObject = &other;
        return c;
    }

    // Gives the stone the gem's shape scaled so that scoring it gives `accuracy` percent (at most 100).
    void ShapeStoneFor(float accuracy) {
        // accuracy = 2k / (1 + k) for a stone of k times the gem's volume (k <= 1).
        const float k = accuracy / (200 - accuracy);
        // Volume grows with the cube of the scale, hence the cube root. For 95 percent, k is 95 /
        // 105 = 0.905 and s is about 0.967; scoring gives 2 * 0.905 / 1.905 = 0.95 again. At 100
        // percent both are 1 and the stone equals the gem.
        const float s = std::cbrt(k);
        // A copy by value: the ordered gem's own mesh must keep its size, as it is what the stone
        // is measured against. The vertices are scaled about the mesh's local origin.
        Engine::Mesh mesh = *Staged("GemShape")->GetComponent<Engine::MeshFilter>()->sharedMesh;
        std::vector<Engine::Vector3> vertices = mesh.vertices();
        for (Engine::Vector3& v : vertices) {
            v = v * s;
        }
        mesh.SetVertices(std::move(vertices));
        Staged("Gem")->GetComponent<Engine::MeshFilter>()->SetMesh(
            std::make_shared<Engine::Mesh>(std::move(mesh)));
    }
    // Turns the stone through its last face: the scoring chain begins.
    void FinishTheFaces() {
        // Faces count from 0, so with 8 faces seven turns reach face 7 and the extra turn after
        // the loop wraps to face 0, which ends the cycle. No physics runs between the turns, so
        // the stone's visible rotation lags behind until the caller steps the world.
        auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
        while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
            faces.RotateNext();
        }
        faces.RotateNext();
    }
    bool Shown(const char* name) const { return world.Find(name) != nullptr; }
    // Matches by name among the root objects, since slices are not children of the stone. The
    // pointers go stale once a slice is destroyed, so take a new list after stepping the world.
    std::vector<Engine::GameObject*> Slices() const {
        std::vector<Engine::GameObject*> slices;
        for (Engine::GameObject* object : world.RootObjects()) {
            if (object->name == "Falling Slice") {
                slices.push_back(object);
            }
        }
        return slices;
    }
    const std::string& TextOf(const char* name) { return Find(name).GetComponent<Engine::Text>()->text; }
    // Gathers the sources on "Scoring" itself and on its direct children, because a clip may sit
    // on either. A source counts when it holds this clip and is playing at this moment, so a sound
    // that has already ended gives false.
    bool Playing(const char* clip) {
        std::vector<Engine::AudioSource*> sources = Find("Scoring").GetComponents<Engine::AudioSource>();
        for (Engine::Transform* child : Find("Scoring").transform().children()) {
            for (Engine::AudioSource* source : child->gameObject().GetComponents<Engine::AudioSource>()) {
                sources.push_back(source);
            }
        }
        return std::any_of(sources.begin(), sources.end(), [clip](const Engine::AudioSource* s) {
            return s->clip == clip && s->isPlaying();
        });
    }

    // Initialized before the constructor's body runs, so AcceptedOrders() is called ahead of
    // Catalogues::Register(). Tests call Load() on it before reading results, to pick up what the
    // game has saved.
    std::shared_ptr<Models::AcceptedOrdersModel> orders = Content::Catalogues::AcceptedOrders();
};

// Sends contact messages straight to the knife instead of moving it, so the wiring is tested apart
// from the physics: contact with the stone arms a cut, and contact with the top stopper ends the
// stroke.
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
    // The label counts from 1 while GetCurrentFace() counts from 0, so face 0 reads "1 / N" and
    // face 1 reads "2 / N".
    const std::string faceCount = " / " + std::to_string(faces.GetFacesAmount());
    EXPECT_EQ(Find("Faces").GetComponent<Engine::Text>()->text, "1" + faceCount);
    // Switched on before the stroke ends, since the buzz is expected with the preference enabled.
    // The count is then compared with its earlier value, so buzzes from before do not matter.
    Core::Data::PlayerPreferences::SetVibrationEnabled(true);
    auto& vibrator = dynamic_cast<Engine::RecordingVibrator&>(Engine::Platform::Vibration());
    const int vibrations = vibrator.count;
    world.SendContactBegin(knife, With(Find("Top Stopper")));
    EXPECT_EQ(faces.GetCurrentFace(), 1) << "a finished stroke turns the stone to its next face";
    EXPECT_EQ(vibrator.count, vibrations + 1) << "and the phone buzzes";
    EXPECT_EQ(Find("Faces").GetComponent<Engine::Text>()->text, "2" + faceCount);
}

// Follows one order through the whole scoring chain and checks its traces: the saved order, the
// cash, the panel, the confetti, the chime, the prize bar and the analytics events.
TEST_F(LevelSceneTest, AfterTheLastFaceTheOrderIsScoredPaidAndReported) {
    ShapeStoneFor(95);  // a Great cut: confetti and the chime
    auto& faces = *Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>();
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    faces.RotateNext();  // wraps: the scoring chain begins
    PhysicsSteps(200);
    // Reads the orders back from storage, so the checks below cover what was saved and not just
    // what was held in memory.
    orders->Load();
    const auto& order = *orders->GetLast();
    EXPECT_TRUE(order.completed);
    EXPECT_GT(order.accuracy, 0.0f);
    // Cash equals the revenue exactly because this test sets no balance beforehand; compare the
    // prize cycle test, which starts from 100.
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), static_cast<float>(order.revenue));
    EXPECT_TRUE(Find("Finish Panel").activeSelf());
    EXPECT_TRUE(world.Find("Confetti") != nullptr);
    EXPECT_EQ(Find("Scoring").GetComponent<Engine::AudioSource>()->PlayRequests(), 1) << "the chime";
    EXPECT_EQ(Find("Prize Percentage").GetComponent<Engine::Text>()->text, "20%")
        << "the prize bar has moved to the first of five orders";
    // A missing file becomes an empty string, so the checks below fail with a readable message
    // instead of throwing.
    const std::string analytics = files.Read("analytics.jsonl").value_or("");
    EXPECT_THAT(analytics, ::testing::HasSubstr("\"event\":\"level_start\",\"params\":{\"level\":1}"));
    EXPECT_THAT(analytics, ::testing::HasSubstr(
                               "\"event\":\"level_finish\",\"params\":{\"level\":1,\"result\":\"win\""));
}

// Uses real input and physics with no injected contacts, so it covers the whole path from the
// finger over the drag and the collision to the cutter and its sparks.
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
    // Sparks die out again, so the peak over the drag is kept; the count at the end could be low
    // even though the blade threw plenty.
    int mostSparks = 0;
    for (int i = 0; i < 150; ++i) {
        // Moves the finger 4 pixels further up per physics step, reaching 600 pixels after 150
        // steps. The loop does not stop at the green zone, unlike Stroke().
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
    // Half a second in physics steps; the cast drops a fraction, so the turn never gets more time
    // than that.
    const int steps = static_cast<int>(0.5 / Engine::Clock::kPhysicsStep);
    // Starts at 1 and stops before the face count, so the stone visits the remaining faces without
    // the wrapping turn that would start the scoring and disturb the holder.
    for (int face = 1; face < faces.GetFacesAmount(); ++face) {
        faces.RotateNext();
        // Measured right after the request, before any step, so it is the full angle the stone has
        // to cover. It serves the failure message, where it shows whether a large turn was the
        // slow one.
        const float turn = Engine::Quaternion::Angle(holder.rotation(), faces.TargetRotation());
        PhysicsSteps(steps);
        EXPECT_LT(Engine::Quaternion::Angle(holder.rotation(), faces.TargetRotation()), 0.5f)
            << "face " << face << ": a turn of " << turn << " degrees";
    }
}

TEST_F(LevelSceneTest, TheCelebrationThrowsConfettiThatStopsAndFallsAway) {
    ShapeStoneFor(95);
    FinishTheFaces();
    Engine::GameObject* confetti = nullptr;
    // Steps one at a time so that the confetti is caught as it appears; a longer jump could miss
    // the start of the burst and upset the timings below.
    for (int i = 0; i < 500 && confetti == nullptr; ++i) {
        PhysicsSteps(1);
        confetti = world.Find("Confetti");  // found once shown
    }
    ASSERT_NE(confetti, nullptr) << "the celebration never began";
    // The confetti object's own system goes in before those of its children, so systems[0] below
    // is the one on the object itself.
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
    // Stopping and dying are checked apart: isPlaying() turns false when emission ends, while
    // IsAlive() stays true as long as pieces remain in the air.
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
    // Stops on the last face without wrapping, so that the stroke below is what ends the cycle.
    while (faces.GetCurrentFace() != faces.GetFacesAmount() - 1) {
        faces.RotateNext();
    }
    std::vector<Engine::Vector3> atCycle;
    // Starts at -1, so the check for more than 0 cuts also fails when the listener was never
    // called.
    int cutsAtCycle = -1;
    faces.onCicle.AddListener([&] {
        // Copies the vertices at the moment the cycle ends. Holding the mesh pointer instead would
        // follow later changes and make the final comparison meaningless.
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
    // Face 0 shows that the stroke itself wrapped the cycle; without this the rest of the test
    // would pass without testing anything.
    ASSERT_EQ(faces.GetCurrentFace(), 0);
    ASSERT_GT(cutsAtCycle, 0) << "the last stroke cut the stone";
    orders->Load();
    // These values are the baseline for the end of the test, which works because the score is
    // already saved when the stroke returns.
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
    // Six short strokes of at most 30 pushing steps, plus their cool-down waits, span the scoring.
    // The panel check afterwards proves that it finished, so the long stroke that follows tests
    // the completion screen.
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

// The gem is staged with the scene and merely hidden, so its materials can be checked before any
// cut. Slot 0 takes the front material and slot 1 the back one.
TEST_F(LevelSceneTest, ResultGemIsStagedHiddenInTheOrderedGemsMaterials) {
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
}

struct ScreenSize {
    int width;
    int height;
};

// The fixture has already loaded the scene by the time a test body runs, so each test must set its
// resolution and refit the cameras before it measures anything on the screen.
class CompletionScreenTest : public LevelSceneTest, public ::testing::WithParamInterface<ScreenSize> {};

// The screen's bounds of an object's mesh as the main camera sees it.
Engine::Rect ScreenBounds(const Engine::GameObject& object) {
    const Engine::Camera& camera = *Engine::Camera::main();
    // Starts inside out, so that the first vertex replaces all four values. A mesh without
    // vertices would leave them inverted. The result is not clipped to the screen, so parts
    // outside it give values below 0 or beyond its size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Engine::Vector3& v : object.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(object.transform().TransformPoint(v));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// The comparisons are strict, so rectangles that merely touch do not overlap: spans of 0 to 10 and
// 10 to 20 fail on 10 < 10. Stacked cards may therefore share an edge.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// One hero: the cut stone in its gem material, turning in the middle, clear of the cards; the ordered gem
// small in its card beside it; the cards stacked without overlap on the screen.
TEST_P(CompletionScreenTest, ShowsTheCutStoneAloneWithTheOrderedGemBesideIt) {
    const ScreenSize size = GetParam();
    Engine::Screen::SetResolution(size.width, size.height);
    Engine::RenderSystem::FitCameras(world, size.width, size.height);
    ShapeStoneFor(93);
    FinishTheFaces();
    PhysicsSteps(200);
    ASSERT_TRUE(Shown("Finish Panel"));
    // Lets the panel's layout and the cameras run for two frames before any rectangle is read.
    Frames(2);

    Engine::GameObject& stone = *Staged("Gem");
    const auto ruby = Content::Catalogues::GemMaterials()->Get("Ruby");
    const auto& materials = stone.GetComponent<Engine::MeshRenderer>()->materials;
    // The last slot holds the back material and those before it the front one. With two slots,
    // slot 0 is front and slot 1 is back.
    for (std::size_t i = 0; i < materials.size(); ++i) {
        EXPECT_EQ(materials[i], i + 1 < materials.size() ? ruby->cutFrontMaterial : ruby->cutBackMaterial)
            << i;
    }
    EXPECT_FALSE(Staged("GemShape")->activeInHierarchy()) << "no ghost on the completion screen";
    EXPECT_FALSE(Shown("Turntable"));
    EXPECT_FALSE(Shown("Holder"));

    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const Engine::Rect hero = ScreenBounds(stone);
    // The tolerance scales with the screen: 5 percent is 27 pixels at a width of 540 and 19.5 at
    // 390.
    EXPECT_NEAR(hero.Center().x, w / 2, w * 0.05f) << "centred";
    EXPECT_GT(hero.width, w * 0.3f) << "the hero of the screen";

    Engine::GameObject& ordered = Find("Result Gem").transform().GetChild(0)->gameObject();
    ASSERT_TRUE(ordered.activeInHierarchy());
    const Engine::Rect small = ScreenBounds(ordered);
    EXPECT_LT(small.width, hero.width * 0.6f) << "the reference is small";
    // Tests the centre of the small gem and not its whole outline, so a corner may reach past the
    // card while the gem turns.
    EXPECT_TRUE(
        Find("Ordered Card").GetComponent<Engine::RectTransform>()->ScreenRect().Contains(small.Center()));
    EXPECT_FALSE(Overlap(small, hero))
        << "gem " << small.x << "," << small.y << " " << small.width << "x" << small.height << " hero "
        << hero.x << "," << hero.y << " " << hero.width << "x" << hero.height;

    // A new card on this screen should be added here, or its position goes unchecked. The names
    // must match the scene's objects, as Find() throws for an unknown one.
    const char* cards[] = {"Cash Panel",   "Finish Title Card", "Ordered Card",   "Accuracy Panel",
                           "Revenue Card", "Prize Card",        "Continue Button"};
    std::vector<Engine::Rect> rects;
    for (const char* card : cards) {
        const Engine::Rect r = Find(card).GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
            << card << " on screen";
        rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Starting at i + 1 compares each pair once and no card with itself, which makes 21 pairs
        // for 7 cards.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << cards[i] << " and " << cards[j];
        }
        // The ordered card is exempt, because the ordered gem inside it has already been checked
        // against the stone.
        if (std::string(cards[i]) != "Ordered Card") {
            EXPECT_FALSE(Overlap(rects[i], hero)) << cards[i] << " covers the stone";
        }
    }

    // Copies of the rotations before the frames run; references would follow the objects and give
    // an angle of 0.
    const Engine::Quaternion turned = Find("Stone Holder").transform().rotation();
    const Engine::Quaternion gemTurned = Find("Result Gem").transform().rotation();
    Frames(10);
    EXPECT_GT(Engine::Quaternion::Angle(turned, Find("Stone Holder").transform().rotation()), 1.0f)
        << "it turns";
    EXPECT_GT(Engine::Quaternion::Angle(gemTurned, Find("Result Gem").transform().rotation()), 1.0f);
}

// GoogleTest allows just letters, digits and underscores in these names, so the sizes are joined
// with an "x", as in "540x960".
INSTANTIATE_TEST_SUITE_P(Screens, CompletionScreenTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{390, 844}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class BladeAwayTest : public LevelSceneTest, public ::testing::WithParamInterface<ScreenSize> {};

// Once the stone is final, the blade sinks out of view, eased, and is gone before the completion screen:
// never drawn beside the accuracy panel or through the completion panel as it fades in.
TEST_P(BladeAwayTest, TheBladeSinksOutOfViewOnceTheStoneIsFinal) {
    const ScreenSize size = GetParam();
    Engine::Screen::SetResolution(size.width, size.height);
    Engine::RenderSystem::FitCameras(world, size.width, size.height);
    PhysicsSteps(300);  // the knife slides in to its rest point
    Engine::GameObject& blade = Find("Knife Blade");
    // The lower edge of the blade, with y growing upwards from the bottom of the screen; above 0
    // means that the whole blade stands clear of the bottom while it rests.
    const float rest = ScreenBounds(blade).y;
    ASSERT_GT(rest, 0) << "on screen while cutting";
    ShapeStoneFor(93);
    FinishTheFaces();
    std::vector<float> tops;  // the highest point of the blade and its edges on the screen, per frame
    // Measures while the blade is active, since Find() below throws for a part that is gone. The
    // limit of 120 frames keeps a blade that never hides from looping forever; the check after the
    // loop then fails.
    for (int i = 0; i < 120 && blade.activeInHierarchy(); ++i) {
        EXPECT_FALSE(Shown("Finish Panel")) << "gone before the completion screen";
        float top = -1e9f;
        for (const Engine::GameObject* part :
             {&blade, &Find("Knife Bevel"), &Find("Knife Edge"), &Find("Knife Spine")}) {
            const Engine::Rect r = ScreenBounds(*part);
            top = std::max(top, r.y + r.height);
        }
        tops.push_back(top);
        Frames(1);
    }
    EXPECT_FALSE(blade.activeInHierarchy());
    ASSERT_GT(tops.size(), 10u) << "eased, not snapped away";
    // Reading backwards turns "never rises" into an ascending order: tops of 30, 12 and -4 read as
    // -4, 12, 30. Equal neighbours are allowed, so a slow start of the easing passes.
    EXPECT_TRUE(std::is_sorted(tops.rbegin(), tops.rend())) << "sinking all the way";
    // The last value was taken on the final frame the blade was still active, so a blade hidden
    // while partly visible fails here.
    EXPECT_LT(tops.back(), 0) << "below the screen's bottom before it is hidden";
    for (int i = 0; i < 200 && !Shown("Finish Panel"); ++i) {
        PhysicsSteps(1);
    }
    ASSERT_TRUE(Shown("Finish Panel"));
    EXPECT_FALSE(blade.activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Screens, BladeAwayTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{960, 540}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class ConfettiTest : public LevelSceneTest, public ::testing::WithParamInterface<ScreenSize> {};

// The cannons fire from just beside the screen's sides, portrait or wide; the shower and the cannons'
// pieces stay behind the finished stone.
TEST_P(ConfettiTest, TheCannonsFireFromBesideTheScreenBehindTheStone) {
    const ScreenSize size = GetParam();
    Engine::Screen::SetResolution(size.width, size.height);
    Engine::RenderSystem::FitCameras(world, size.width, size.height);
    ShapeStoneFor(95);
    FinishTheFaces();
    for (int i = 0; i < 500 && !Shown("Confetti"); ++i) {
        PhysicsSteps(1);
    }
    ASSERT_TRUE(Shown("Confetti"));
    Frames(1);
    const Engine::Camera& camera = *Engine::Camera::main();
    const float w = static_cast<float>(size.width);
    // The z of a screen point is its distance from the camera, so a larger value lies further
    // back. The stone's depth is the limit for the confetti below.
    const float stone = camera.WorldToScreenPoint(Staged("Gem")->transform().position()).z;
    for (const char* name : {"Confetti Left", "Confetti Right"}) {
        const Engine::Vector3 at = camera.WorldToScreenPoint(Find(name).transform().position());
        if (std::string(name) == "Confetti Left") {
            EXPECT_LT(at.x, 0) << name;
            // Allows up to half a screen width outside: at 540 wide, the left cannon lies between
            // -270 and 0 and the right one between 540 and 810.
            EXPECT_GT(at.x, -w * 0.5f) << name << " near the side";
        } else {
            EXPECT_GT(at.x, w) << name;
            EXPECT_LT(at.x, w * 1.5f) << name << " near the side";
        }
        EXPECT_GT(at.z, stone) << name << " behind the stone";
    }
    EXPECT_GT(camera.WorldToScreenPoint(Find("Confetti").transform().position()).z, stone);
}

INSTANTIATE_TEST_SUITE_P(Screens, ConfettiTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{960, 540},
                                           ScreenSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// When both sizes are equal the screen stays as it was; when they differ the case tests a turn in
// mid-flight.
struct CoinsCase {
    ScreenSize size;
    ScreenSize turnedTo;  ///< The screen as the first coin flies: the device may be turned.
};

class CoinsTest : public LevelSceneTest, public ::testing::WithParamInterface<CoinsCase> {};

// Every coin lands in the cash pill's coin, not on the amount counting up, at any screen shape and when
// the screen turns while they fly.
TEST_P(CoinsTest, TheCoinsLandInTheCashPillsCoin) {
    const CoinsCase c = GetParam();
    Engine::Screen::SetResolution(c.size.width, c.size.height);
    Engine::RenderSystem::FitCameras(world, c.size.width, c.size.height);
    ShapeStoneFor(93);
    FinishTheFaces();
    for (int i = 0; i < 400 && !Shown("Finish Panel"); ++i) {
        PhysicsSteps(1);
    }
    ASSERT_TRUE(Shown("Finish Panel"));
    Engine::Transform& layer = Find("Coins").transform();
    std::vector<Engine::Vector2> last;  // each coin's centre on the screen the last frame it flew
    std::vector<bool> flew;
    bool turned = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const auto& coins = layer.children();
        // Coins may be added to the layer while the loop runs, so both lists grow with it; a new
        // entry counts as not yet flown.
        last.resize(coins.size());
        flew.resize(coins.size());
        for (std::size_t k = 0; k < coins.size(); ++k) {
            // An inactive coin is skipped, so its last position on the screen stays in the list.
            // After the loop this holds where each coin ended.
            if (coins[k]->gameObject().activeSelf()) {
                last[k] = coins[k]->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
                // The first sight of a coin is its launch, checked before the screen turns, so the
                // coin and the revenue label are measured on the same layout.
                if (!flew[k]) {
                    flew[k] = true;
                    EXPECT_FALSE(
                        Find("Revenue").GetComponent<Engine::RectTransform>()->ScreenRect().Contains(last[k]))
                        << "launched beside the amount, not over it";
                }
                // Turns the screen once, when the first coin is seen, so that the coins' flight
                // has to follow the cash pill to its new place.
                if (!turned) {
                    turned = true;
                    Engine::Screen::SetResolution(c.turnedTo.width, c.turnedTo.height);
                    Engine::RenderSystem::FitCameras(world, c.turnedTo.width, c.turnedTo.height);
                }
            }
        }
    }
    ASSERT_TRUE(turned) << "no coin flew";
    // Read after the flight, so that the target is the pill's place on the turned screen, the same
    // layout in which the coins landed.
    const Engine::Rect coin = Find("Coin").GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect amount = Find("Cash Amount").GetComponent<Engine::RectTransform>()->ScreenRect();
    ASSERT_EQ(last.size(), 8u);
    for (const Engine::Vector2& at : last) {
        EXPECT_TRUE(coin.Contains(at)) << at.x << "," << at.y << " outside the coin at " << coin.x << ","
                                       << coin.y << " " << coin.width << "x" << coin.height;
        EXPECT_LT(at.x, amount.Center().x) << "clear of the amount";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CoinsTest,
                         ::testing::Values(CoinsCase{{540, 960}, {540, 960}},
                                           CoinsCase{{960, 540}, {960, 540}},
                                           CoinsCase{{540, 960}, {960, 540}}),
                         [](const auto& info) {
                             const CoinsCase& c = info.param;
                             return std::to_string(c.size.width) + "x" + std::to_string(c.size.height) +
                                    "to" + std::to_string(c.turnedTo.width) + "x" +
                                    std::to_string(c.turnedTo.height);
                         });

// One expected outcome per accuracy. The accuracy is reached by scaling the stone, so it must lie
// above 0 and at most at 100.
struct GradeCase {
    const char* name;
    float accuracy;
    const char* grade;
    const char* title;
    bool confetti;
    const char* sound;  ///< The clip playing as the cards show, or nullptr for none.
};

class GradeTest : public LevelSceneTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(GradeTest, TheGradeDecidesTheTitleTheConfettiAndTheSound) {
    const GradeCase& c = GetParam();
    ShapeStoneFor(c.accuracy);
    FinishTheFaces();
    // The wrap has already set the current face back to 0, so a label that followed it would read
    // "1 / N"; it has to stay at "N / N" instead.
    const int total = Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>()->GetFacesAmount();
    EXPECT_EQ(TextOf("Faces"), std::to_string(total) + " / " + std::to_string(total)) << "never 1 / N";
    // The grade stays blank while the accuracy counts up, then pops in once, at the accuracy it names.
    const std::string counted = std::to_string(Engine::Mathf::RoundToInt(c.accuracy)) + "%";
    Engine::Transform& grade = Find("Grade").transform();
    std::vector<std::string> grades;
    std::vector<float> scales;
    for (int i = 0; i < 400 && !Shown("Finish Panel"); ++i) {
        PhysicsSteps(1);
        const std::string& shown = TextOf("Grade");
        // The list is still empty on the first step with a grade, so this check runs once, at the
        // moment the grade appears. On a later step it would miss a grade shown too early.
        if (!shown.empty() && grades.empty()) {
            EXPECT_EQ(TextOf("Accuracy"), counted) << "the grade shows once the count-up is over";
        }
        // Records changes of text and not every step, so a grade that switched from one name to
        // another would leave two entries and fail the comparison below.
        if (!shown.empty() && (grades.empty() || grades.back() != shown)) {
            grades.push_back(shown);
        }
        if (!shown.empty()) {
            scales.push_back(grade.localScale().x);
        }
    }
    ASSERT_TRUE(Shown("Finish Panel"));
    EXPECT_THAT(grades, ::testing::ElementsAre(c.grade));
    // The panel may appear before the pop-in has finished, so 30 more frames are sampled to catch
    // the overshoot and the final scale of 1.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        scales.push_back(grade.localScale().x);
    }
    EXPECT_LT(scales.front(), 1.0f) << "it pops in";
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.05f) << "overshooting";
    EXPECT_FLOAT_EQ(scales.back(), 1.0f) << "and settles";
    EXPECT_EQ(TextOf("Finish Title"), c.title);
    EXPECT_EQ(world.Find("Confetti") != nullptr, c.confetti);
    for (const char* clip : {Content::Sounds::kChime, Content::Sounds::kSoftChime}) {
        // Checks both clips in every case, so a wrong chime fails as well as a missing one. The
        // null test must come first, because a std::string cannot be built from a null pointer; a
        // null sound expects both to be silent.
        EXPECT_EQ(Playing(clip), c.sound != nullptr && std::string(c.sound) == clip) << clip;
    }
}

// The accuracies become stone volumes through ShapeStoneFor(): 20 percent gives k = 20 / 180 =
// 0.111 and a scale of about 0.48, while 99.5 leaves the stone almost at the gem's size.
INSTANTIATE_TEST_SUITE_P(
    Grades, GradeTest,
    ::testing::Values(GradeCase{"Perfect", 99.5f, "Perfect", "Order complete!", true,
                                Content::Sounds::kChime},
                      GradeCase{"Great", 92, "Great", "Order complete!", true, Content::Sounds::kChime},
                      GradeCase{"Good", 80, "Good", "Order complete!", false, Content::Sounds::kSoftChime},
                      GradeCase{"Rough", 50, "Rough", "Order complete!", false, Content::Sounds::kSoftChime},
                      GradeCase{"Ruined", 20, "Ruined", "Stone ruined", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The order closing a prize cycle: the bar fills, the popup names the prize, the bar starts again at 0;
// the revenue and the cash count up as the coins land.
TEST_F(LevelSceneTest, TheOrderClosingACycleShowsItsPrizeAndTheCashCountsUp) {
    orders->Load();
    auto current = orders->GetLast();
    // Takes the open order out and puts it back behind the completed ones, because the game scores
    // the last order in the list. It then becomes number kOrdersToPrize and closes the cycle.
    orders->All().pop_back();
    for (int i = 0; i < Content::kOrdersToPrize - 1; ++i) {
        // A copy of the order itself and not of its pointer; otherwise marking it completed would
        // also complete the order being cut.
        auto done = std::make_shared<Models::Items::Order>(*current);
        done->completed = true;
        orders->Add(done);
    }
    orders->Add(current);
    orders->Save();
    // A balance other than 0 tells the old amount apart from the revenue: the pill has to start at
    // 100 and end at 100 plus the revenue.
    Core::Data::PlayerPreferences::SetCashAmount(100);
    ShapeStoneFor(93);
    FinishTheFaces();
    for (int i = 0; i < 400 && !Shown("Finish Panel"); ++i) {
        PhysicsSteps(1);
    }
    ASSERT_TRUE(Shown("Finish Panel"));
    orders->Load();
    const int revenue = orders->GetLast()->revenue;
    ASSERT_GT(revenue, 0);
    EXPECT_EQ(TextOf("Cash Amount"), "100$") << "the balance before this order";
    // The count-up has to be in its first half when the panel appears, which a label set straight
    // to the full revenue would fail.
    EXPECT_LT(std::stoi(TextOf("Revenue")), revenue / 2) << "the revenue counts up";

    std::vector<int> revenueShown;
    bool popupSeenAtFull = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        revenueShown.push_back(std::stoi(TextOf("Revenue")));
        // Checks the bar on the first frame with the popup, since it goes back to 0 afterwards.
        // The flag also proves that the popup was seen at all.
        if (Shown("Prize Popup") && !popupSeenAtFull) {
            popupSeenAtFull = true;
            EXPECT_EQ(TextOf("Prize Percentage"), "100%");
        }
    }
    EXPECT_TRUE(std::is_sorted(revenueShown.begin(), revenueShown.end()));
    EXPECT_EQ(revenueShown.back(), revenue);
    // More than 10 frames with a value strictly between 0 and the revenue rule out a jump, which
    // the sorted check alone would accept.
    EXPECT_GT(
        std::count_if(revenueShown.begin(), revenueShown.end(), [&](int v) { return v > 0 && v < revenue; }),
        10);
    EXPECT_EQ(TextOf("Cash Amount"), std::to_string(100 + revenue) + "$");
    ASSERT_TRUE(popupSeenAtFull);
    // Named as the order recorded it (Prize::Choose's choice is tested on its own).
    EXPECT_FALSE(orders->GetLast()->prize.empty());
    // Keeps the text after the first ": ", skipping those two characters, so that "A: B" compares
    // as "B" with the prize saved in the order.
    EXPECT_EQ(TextOf("Prize Popup Text").substr(TextOf("Prize Popup Text").find(": ") + 2),
              orders->GetLast()->prize);
    EXPECT_EQ(TextOf("Prize Percentage"), "0%") << "the new cycle starts at 0";
}

// A stroke that cuts: every piece cut off falls away for show and fades out, apart from the stone; the
// live match follows the stone.
TEST_F(LevelSceneTest, CutOffPiecesFallAwayAndTheMatchFollowsTheStone) {
    Engine::GameObject& knife = Find("Knife");
    PhysicsSteps(300);  // the knife slides in to its rest point
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(knife.transform().position());
    auto& input = Engine::Input::State();
    input.PushMousePosition({screen.x, screen.y});
    input.PushMouseButton(0, true);
    PhysicsSteps(1);
    // Holds addresses for comparison, so that each slice is checked once. Some of these slices may
    // be gone later, so the entries must not be dereferenced.
    std::vector<Engine::GameObject*> seen;
    for (int i = 0; i < 150; ++i) {
        input.PushMousePosition({screen.x, screen.y + 4.0f * static_cast<float>(i + 1)});
        PhysicsSteps(1);
        for (Engine::GameObject* slice : Slices()) {
            if (std::find(seen.begin(), seen.end(), slice) == seen.end()) {
                seen.push_back(slice);
                // Without a collider or the stone's tag, a falling slice can neither meet the
                // blade nor be taken for the stone.
                EXPECT_EQ(slice->GetComponent<Engine::Collider>(), nullptr);
                EXPECT_FALSE(slice->CompareTag("Gem"));
            }
        }
    }
    const int cuts = knife.GetComponent<Game::MeshCutterV2>()->CutsMade();
    ASSERT_GT(cuts, 0);
    EXPECT_GT(seen.size(), 0u);
    EXPECT_TRUE(Find("Match Panel").activeSelf());
    // Works out the match from the current meshes with the scoring's own formula, so the live
    // panel has to agree with what the final score would be for this stone.
    const float expected = Game::ActionChain::CalculateCutAccuracy::AccuracyOf(
        Core::Meshes::MeshVolume::VolumeOfMesh(
            *Staged("Gem")->GetComponent<Engine::MeshFilter>()->sharedMesh),
        Core::Meshes::MeshVolume::VolumeOfMesh(
            *Staged("GemShape")->GetComponent<Engine::MeshFilter>()->sharedMesh));
    EXPECT_EQ(TextOf("Match"), std::to_string(Engine::Mathf::RoundToInt(expected)) + "%");
    input.PushMouseButton(0, false);
    PhysicsSteps(1);
    Frames(95);  // 1.5 s after the last cut
    EXPECT_TRUE(Slices().empty()) << "faded out and gone";
    EXPECT_EQ(knife.GetComponent<Game::MeshCutterV2>()->CutsMade(), cuts) << "the slices cut nothing";
}

// A cut into the gem flashes the part cut into, once per depth on a face; cuts short of it do not.
TEST_F(LevelSceneTest, ACutIntoTheGemFlashesThePartCutInto) {
    Engine::GameObject& knife = Find("Knife");
    Engine::GameObject& stone = *Staged("Gem");
    auto& flash = *knife.GetComponent<Game::FX::CutIntoGemFlash>();
    Engine::GameObject& ghost = *Staged("GemShape");
    // The gem's lowest point once the stone has settled on its face.
    auto settledLowest = [&] {
        // The stone turns over several steps, so its height is read after 60 of them; measured at
        // once, it would belong to a pose in mid-turn.
        PhysicsSteps(60);
        float low = 1e9f;
        for (const Engine::Vector3& v : ghost.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
            low = std::min(low, ghost.transform().TransformPoint(v).y);
        }
        return low;
    };
    float lowest = settledLowest();
    // The cutting plane sits at this offset from the knife, so cutAt() subtracts it: for a plane
    // at 1.0 and an offset of 0.2 the knife goes to 0.8.
    const float planeOffset = Find("Knife Plane").transform().localPosition().y;
    auto cutAt = [&](float planeHeight) {
        // Held where it is: no finger, no rollback.
        knife.GetComponent<Game::Controls::KnifeTouchDrag>()->rollbackSpeed = 0;
        // A kinematic body is not moved by forces or contacts, so the plane stays at the exact
        // height the expected counts depend on.
        knife.GetComponent<Engine::Rigidbody>()->SetKinematic(true);
        knife.transform().SetPosition({0, planeHeight - planeOffset, 0});
        // Five contacts arm the cutter, as the first test shows, and the frame after them lets the
        // armed cut happen at this height.
        for (int i = 0; i < 5; ++i) {
            world.SendContactStay(knife, With(stone));
        }
        Frames(1);
    };
    struct Step {
        float height;  ///< Of the cut, from the gem's lowest point.
        int warnings;
    };
    // The warnings are running totals. A cut below the gem and one just 0.01 into it give none;
    // 0.05 gives the first. Repeating 0.05 or going to 0.06 adds nothing, being no real step
    // deeper, while 0.1 gives the second.
    for (const Step step :
         {Step{-0.1f, 0}, Step{0.01f, 0}, Step{0.05f, 1}, Step{0.05f, 1}, Step{0.06f, 1}, Step{0.1f, 2}}) {
        cutAt(lowest + step.height);
        EXPECT_EQ(flash.Warnings(), step.warnings) << "cut at " << step.height;
    }
    ASSERT_NE(flash.Flash(), nullptr);
    EXPECT_TRUE(flash.Flash()->activeSelf());
    Frames(60);
    EXPECT_FALSE(flash.Flash()->activeSelf()) << "the flash fades";
    Find("Stone Holder").GetComponent<Core::Movement::RotateByFaces>()->RotateNext();
    // The gem rests on another face now, so its lowest point is measured again; the old value
    // would put the cut at a wrong depth.
    lowest = settledLowest();
    cutAt(lowest + 0.1f);
    // The height of 0.1 was already reported on the previous face, so a third warning shows that
    // the remembered depth was cleared by the turn.
    EXPECT_EQ(flash.Warnings(), 3) << "a new face warns afresh";
}

}  // namespace
