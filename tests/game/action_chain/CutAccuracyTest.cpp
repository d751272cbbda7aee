/*
 * Checks the step that scores a finished cut. Begin compares the volumes of the gem shape and the
 * raw stone, puts accuracy and revenue into the last accepted order, saves the list and shows the
 * panel. Physics steps then run the fill and the label up from zero and fire next once at the end.
 * The score table covers the arithmetic and its limits, and the single tests cover the timing and
 * missing references.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/data/JsonFields.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/action_chain/CalculateCutAccuracy.h"
#include "models/AcceptedOrdersModel.h"
#include "tests/support/DataTest.h"

namespace {

using Game::ActionChain::CalculateCutAccuracy;
using Models::Items::Order;

// Puts the list, the panel and the step together; a test still has to accept an order and set both
// instances before Begin.
class CutAccuracyTest : public TestSupport::DataTest {
protected:
    CutAccuracyTest() {
        Engine::Assets::Register<Core::Data::Model<Order>>("AcceptedOrders", orders);
        // Hidden at the start, so that finding it active after Begin proves that the step showed
        // it.
        panel.SetActive(false);
        step.acceptedOrders = orders;
        step.accuracyPanel = panel;
        step.percentageText = panel.AddComponent<Engine::Text>();
        step.percentageAnimate = panel.AddComponent<Engine::Image>();
    }

    // Adds the order in memory only. The file that Saved reads has to come from the step itself.
    std::shared_ptr<Order> Accept(int cost) {
        auto order = std::make_shared<Order>();
        order->name = "Order";
        order->cost = cost;
        orders->Add(order);
        return order;
    }

    // An object whose mesh is a box of this volume (1 x 1 x volume); volume 0 gives an empty mesh.
    Engine::GameObject* Instance(float volume) {
        Engine::GameObject& object = world.CreateObject("Instance");
        auto& filter = object.AddComponent<Engine::MeshFilter>();
        // With volume 0 the filter is there but gets no mesh, which is a different case from an
        // object without a filter.
        if (volume != 0) {
            filter.SetMesh(std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box({1, 1, volume})));
        }
        return &object;
    }

    // accuracy and revenue of the last order in the saved file.
    std::pair<float, int> Saved() const {
        // Reads the file rather than the model, so a step that changed the order and did not save
        // it fails here: value() throws when there is no file.
        const auto file =
            Core::Data::Json::parse(Engine::Platform::Files().Read("AcceptedOrders.json").value());
        const auto& last = file.at("list").back();
        return {last.at("accuracy").get<float>(), last.at("revenue").get<int>()};
    }

    float Fill() const { return step.percentageAnimate->fillAmount(); }
    const std::string& Label() const { return step.percentageText->text; }

    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::GameObject& panel = world.CreateObject("AccuracyPanel");
    CalculateCutAccuracy& step = world.CreateObject("Chain").AddComponent<CalculateCutAccuracy>();
};

struct ScoreCase {
    float gem;
    float stone;
    int cost;
    float revenueDivideBy;
    float accuracy;
    int revenue;
    const char* label;
};

// Joins the fixture with a ScoreCase parameter, so each row of the table runs as a test on a fresh
// world.
class CutScoreTest : public CutAccuracyTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(CutScoreTest, StoresAccuracyAndRevenueInTheLastOrderAndSavesThem) {
    const ScoreCase& c = GetParam();
    // An earlier order with a high cost shows that only the last one is scored: its revenue has to
    // stay 0.
    auto earlier = Accept(1000);
    auto last = Accept(c.cost);
    step.revenueDivideBy = c.revenueDivideBy;
    step.SetGemShapeInstance(Instance(c.gem));
    step.SetRawStoneInstance(Instance(c.stone));
    step.Begin();

    EXPECT_FLOAT_EQ(last->accuracy, c.accuracy);
    EXPECT_EQ(last->revenue, c.revenue);
    EXPECT_EQ(earlier->revenue, 0);
    const auto [savedAccuracy, savedRevenue] = Saved();
    EXPECT_FLOAT_EQ(savedAccuracy, c.accuracy);
    EXPECT_EQ(savedRevenue, c.revenue);

    // 200 steps of 0.02 s are 4 s, twice the length of the animation, so label and fill have
    // reached their final values.
    PhysicsSteps(200);
    EXPECT_EQ(Label(), c.label);
    EXPECT_FLOAT_EQ(Fill(), c.accuracy / 100);
}

// The accuracy is 100 * (1 - |gem - stone| / (gem + stone)): 10 and 12 give 1 - 2/22, or 90.9, and
// 1 and 3 give 1 - 2/4, or 50. The revenue is cost * accuracy / 100 / revenueDivideBy, rounded:
// cost 5 at 50 gives 2.5 and becomes 2, cost 7 gives 3.5 and becomes 4, and cost 10 divided by 2
// gives 2.5 and becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Volumes, CutScoreTest,
    ::testing::Values(ScoreCase{10, 12, 100, 1, 100.0f * (1 - 2.0f / 22), 91, "91%"},
                      // Accuracy 50: revenue halves round to the even neighbour.
                      ScoreCase{1, 3, 5, 1, 50, 2, "50%"}, ScoreCase{1, 3, 7, 1, 50, 4, "50%"},
                      ScoreCase{1, 3, 10, 2, 50, 2, "50%"},
                      // Symmetric in the two volumes: twice or half the gem both give 66.67.
                      ScoreCase{1, 2, 300, 1, 200.0f / 3, 200, "67%"},
                      ScoreCase{2, 1, 300, 1, 200.0f / 3, 200, "67%"}, ScoreCase{4, 4, 9, 2, 100, 4, "100%"},
                      ScoreCase{4, 4, -9, 1, 100, -9, "100%"},
                      // Nothing to divide by: stored as 0 instead.
                      ScoreCase{0, 0, 100, 1, 0, 0, "0%"}, ScoreCase{1, 3, 10, 0, 50, 0, "50%"},
                      // A stone with no volume left.
                      ScoreCase{5, 0, 100, 1, 0, 0, "0%"},
                      // Revenue beyond the int range saturates; an infinite one is stored as 0.
                      ScoreCase{1, 1, INT_MAX, 0.5f, 100, INT_MAX, "100%"},
                      ScoreCase{1, 1, INT_MAX, 1e-38f, 100, 0, "100%"},
                      // An infinitely long stone measures no finite volume: stored as 0.
                      ScoreCase{1, Engine::Mathf::Infinity, 100, 1, 0, 0, "0%"}));

TEST_F(CutAccuracyTest, BeginShowsThePanelAndAnimatesFromZeroForTwoSecondsOfPhysicsTime) {
    Accept(100);
    step.SetGemShapeInstance(Instance(10));
    step.SetRawStoneInstance(Instance(12));
    int finished = 0;
    step.next.AddListener([&finished] { ++finished; });

    step.Begin();
    EXPECT_TRUE(panel.activeSelf());
    // The animation has not moved yet: Begin sets the start, and the physics steps do the rest.
    EXPECT_EQ(Fill(), 0.0f);

    PhysicsSteps(50);
    // 50 steps are 1 s, half of the animation, so the fill is half of 0.909.
    EXPECT_NEAR(Fill(), 0.4545f, 1e-3f);
    EXPECT_EQ(Label(), "45%");
    // 100 additions of 0.01 in single precision stay just below 1.
    PhysicsSteps(50);
    EXPECT_EQ(finished, 0);
    // Step 101 carries the sum past 1 and finishes. The ten steps after it show that next is not
    // fired again.
    PhysicsSteps(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Label(), "91%");
    PhysicsSteps(10);
    EXPECT_EQ(finished, 1);
}

// With no accuracy to count up to, the step does not wait two seconds, but it does not finish
// inside Begin either: next comes with the first physics step, so a listener added before that
// step is still called.
TEST_F(CutAccuracyTest, ZeroAccuracyFinishesAtTheFirstPhysicsStep) {
    Accept(100);
    step.SetGemShapeInstance(Instance(0));
    step.SetRawStoneInstance(Instance(0));
    int finished = 0;
    step.next.AddListener([&finished] { ++finished; });
    step.Begin();
    EXPECT_EQ(finished, 0);
    PhysicsSteps(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Label(), "0%");
}

TEST_F(CutAccuracyTest, InstancesWithoutMeshFilterAreAMissingReference) {
    Accept(100);
    step.SetGemShapeInstance(Instance(1));
    EXPECT_THROW(step.Begin(), Engine::MissingReferenceError) << "no stone";
    // The second way to fail: the stone is set now, but the object has no mesh filter. Both ways
    // must give the same error type.
    step.SetRawStoneInstance(&world.CreateObject("Bare"));
    EXPECT_THROW(step.Begin(), Engine::MissingReferenceError);
}

}  // namespace
