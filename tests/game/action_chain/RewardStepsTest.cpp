/*
 * Runs two steps that follow a finished order: GetReward pays the last accepted order and may
 * grant a prize, and CalculatePrizePercentage drops uncompleted orders and sets the progress
 * towards the next prize. The fixture registers one shared order list; a test fills it, hands it
 * to a step, calls Begin and then compares cash, granted prize, bar values or the saved files.
 * Where both steps run, the reward has to begin first, since the percentage step keeps only
 * completed orders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/JsonFields.h"
#include "core/data/PlayerPreferences.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/action_chain/CalculatePrizePercentage.h"
#include "game/action_chain/GetReward.h"
#include "management/OrderFactory.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "tests/support/WorldTest.h"
#include "ui/ProgressBar.h"

namespace {

using namespace Game::ActionChain;
using Core::Data::PlayerPreferences;
using Models::Items::Order;

class RewardStepsTest : public TestSupport::WorldTest {
protected:
    RewardStepsTest() { Engine::Assets::Register<Core::Data::Model<Order>>("AcceptedOrders", orders); }
    // OrderFactory is used through static calls, so an order left on offer would otherwise carry
    // over into the next test.
    ~RewardStepsTest() override { Management::OrderFactory::ResetRunState(); }

    // Adds to the list in memory only; nothing reaches the file until a step or the test saves.
    std::shared_ptr<Order> Accept(int hash, bool completed, int revenue = 0) {
        auto order = std::make_shared<Order>();
        order->name = "Order";
        order->hash = hash;
        order->completed = completed;
        order->revenue = revenue;
        orders->Add(order);
        return order;
    }

    // (hash, completed) of every order in the saved file.
    std::vector<std::pair<int, bool>> SavedOrders() const {
        // Parsed straight from the JSON so the check does not lean on the model's own loading.
        // With no file yet, the result is empty.
        std::vector<std::pair<int, bool>> saved;
        if (const auto text = Engine::Platform::Files().Read("AcceptedOrders.json")) {
            const auto file = Core::Data::Json::parse(*text);
            for (const auto& order : file.at("list")) {
                saved.emplace_back(order.at("hash").get<int>(), order.at("completed").get<bool>());
            }
        }
        return saved;
    }

    // Wires up the text and image the bar works on, as components of the same object. Each call
    // creates another object and bar.
    UI::ProgressBar& PrizeBar() {
        Engine::GameObject& object = world.CreateObject("PrizeBar");
        auto& bar = object.AddComponent<UI::ProgressBar>();
        bar.percentageText = object.AddComponent<Engine::Text>();
        bar.percentageAnimate = object.AddComponent<Engine::Image>();
        return bar;
    }

    // The name matters: it is also the asset key used above and the stem of AcceptedOrders.json,
    // so another model built with the same name reads and writes the same file.
    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::GameObject& holder = world.CreateObject("Chain");
};

// Order 1 is already completed, so its 500 must not be paid again: 12.5 + 37 = 49.5, a sum float
// holds exactly, which allows the plain equality.
TEST_F(RewardStepsTest, GetRewardPaysTheLastOrderAndSavesItCompleted) {
    Accept(1, true, 500);
    Accept(2, false, 37);
    PlayerPreferences::SetCashAmount(12.5f);
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.Begin();
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 49.5f);
    EXPECT_THAT(SavedOrders(), ::testing::ElementsAre(std::pair(1, true), std::pair(2, true)));
}

// A catalogue entry for the prize tables: (name, cost, owned).
struct CatalogueEntry {
    const char* name;
    int cost;
    bool owned;
};

struct RewardPrizeCase {
    const char* name;
    int completedBefore;  ///< Completed orders saved before this one.
    int ordersToPrize;
    std::vector<CatalogueEntry> shapes;
    std::vector<CatalogueEntry> materials;
    Prize::Kind kind;
    const char* prize;  ///< The entry won, or "" for cash and none.
    float cash;         ///< After the reward of 40$, from 10$.
};

class GetRewardPrizeTest : public RewardStepsTest, public ::testing::WithParamInterface<RewardPrizeCase> {};

TEST_P(GetRewardPrizeTest, GrantsThePrizeOfACompletedCycleInTheSameSave) {
    const RewardPrizeCase& c = GetParam();
    auto shapes = std::make_shared<Models::GemShapesModel>("GemShapes");
    auto materials = std::make_shared<Models::GemMaterialsModel>("GemMaterials");
    // A shape names its model; saved and read back, it must be a registered template.
    auto model = std::make_shared<Engine::Prefab>(Engine::Prefab{"Gem Test", nullptr});
    Engine::Assets::Register<Engine::Prefab>("Gem Test", model);
    for (const CatalogueEntry& e : c.shapes) {
        auto shape = std::make_shared<Models::Items::GemShape>();
        shape->shapeModel = model;
        shape->name = e.name;
        shape->cost = e.cost;
        shape->buyed = e.owned;
        shapes->Add(shape);
    }
    for (const CatalogueEntry& e : c.materials) {
        auto material = std::make_shared<Models::Items::GemMaterial>();
        material->name = e.name;
        material->cost = e.cost;
        material->buyed = e.owned;
        materials->Add(material);
    }
    Engine::Assets::Register<Core::Data::Model<Models::Items::GemShape>>("GemShapes", shapes);
    Engine::Assets::Register<Core::Data::Model<Models::Items::GemMaterial>>("GemMaterials", materials);
    for (int i = 0; i < c.completedBefore; ++i) {
        Accept(i + 1, true, 5);
    }
    Accept(-1, false);  // dropped by the prize step, never counted
    // Must be added last, as GetReward pays the last order; its 40 takes the cash from 10 to 50,
    // or to 90 when the prize is the revenue a second time.
    Accept(99, false, 40);
    PlayerPreferences::SetCashAmount(10);
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.gemShapes = shapes;
    reward.gemMaterials = materials;
    reward.ordersToPrize = c.ordersToPrize;
    reward.Begin();

    EXPECT_EQ(reward.GrantedPrize().kind, c.kind);
    EXPECT_EQ(reward.GrantedPrize().name, c.prize);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.cash);
    // As saved: the order names its prize and the catalogue owns it.
    Models::AcceptedOrdersModel savedOrders("AcceptedOrders");
    // A fresh model loaded from the file shows what was written, whereas `orders` could hold
    // changes that never got saved.
    savedOrders.Load();
    EXPECT_EQ(savedOrders.GetLast()->prize, c.prize);
    EXPECT_EQ(savedOrders.GetLast()->prizeCash, c.kind == Prize::Kind::Cash ? 40 : 0);
    Models::GemShapesModel savedShapes("GemShapes");
    Models::GemMaterialsModel savedMaterials("GemMaterials");
    savedShapes.Load();
    savedMaterials.Load();
    // Lists the entries owned now but not at the start. Entries are matched by index, so the saved
    // list must keep the authored order and be no longer than it.
    auto owned = [&](const auto& list, const std::vector<CatalogueEntry>& authored) {
        std::vector<std::string> won;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->buyed && !authored[i].owned) {
                won.emplace_back(list[i]->name);
            }
        }
        return won;
    };
    // Both catalogues go into one list, so a second entry granted by mistake, in either of them,
    // fails the check as well.
    std::vector<std::string> won = owned(savedShapes.All(), c.shapes);
    for (const std::string& name : owned(savedMaterials.All(), c.materials)) {
        won.push_back(name);
    }
    if (*c.prize != 0) {
        EXPECT_THAT(won, ::testing::ElementsAre(c.prize));
    } else {
        EXPECT_THAT(won, ::testing::IsEmpty());
    }
}

// The paid order closes a cycle when the completed count, itself included, is a multiple of
// ordersToPrize: 3 + 1 = 4 of 5 does not, 4 + 1 = 5 and 9 + 1 = 10 do. The cheapest entry not yet
// owned wins across both catalogues, so Oval at 30 beats Topaz at 40, and Round at 0 is skipped as
// owned. A shape wins a tie, -2 works like 2, and 0 gives no prize. With everything owned the
// revenue is paid twice: 10 + 40 + 40 = 90.
INSTANTIATE_TEST_SUITE_P(
    Cycles, GetRewardPrizeTest,
    ::testing::Values(
        RewardPrizeCase{"MidCycle", 3, 5, {{"Heart", 60, false}}, {}, Prize::Kind::None, "", 50},
        RewardPrizeCase{"CheapestShape",
                        4,
                        5,
                        {{"Heart", 60, false}, {"Oval", 30, false}, {"Round", 0, true}},
                        {{"Topaz", 40, false}},
                        Prize::Kind::GemShape,
                        "Oval",
                        50},
        RewardPrizeCase{"CheapestMaterial",
                        9,
                        5,
                        {{"Heart", 60, false}},
                        {{"Ruby", 0, true}, {"Topaz", 40, false}},
                        Prize::Kind::GemMaterial,
                        "Topaz",
                        50},
        RewardPrizeCase{"TieGoesToTheShape",
                        2,
                        3,
                        {{"Heart", 40, false}},
                        {{"Topaz", 40, false}},
                        Prize::Kind::GemShape,
                        "Heart",
                        50},
        RewardPrizeCase{"EverythingOwnedPaysTheRevenueAgain",
                        0,
                        1,
                        {{"Heart", 60, true}},
                        {{"Topaz", 40, true}},
                        Prize::Kind::Cash,
                        "",
                        90},
        RewardPrizeCase{
            "NegativeCountsAsItsSize", 1, -2, {{"Heart", 60, false}}, {}, Prize::Kind::GemShape, "Heart", 50},
        RewardPrizeCase{"NoPrizeWithZero", 4, 0, {{"Heart", 60, false}}, {}, Prize::Kind::None, "", 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Only an uncompleted last order is paid: a level played again after its payment, or the step run twice,
// mints nothing.
TEST_F(RewardStepsTest, GetRewardPaysAnOrderOnce) {
    Accept(1, false, 40);
    PlayerPreferences::SetCashAmount(10);
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.Begin();
    reward.Begin();
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 50);
    EXPECT_THAT(SavedOrders(), ::testing::ElementsAre(std::pair(1, true)));
}

TEST_F(RewardStepsTest, GetRewardPaysNothingWithoutAnOrderInProgress) {
    PlayerPreferences::SetCashAmount(10);
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.Begin();
    Accept(1, true, 40);
    // Puts the completed order on file too, since GetReward goes by the saved list where there is
    // one.
    orders->Save();
    reward.Begin();
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 10);
}

TEST_F(RewardStepsTest, GetRewardPaysTheSavedLastOrderNotAStaleList) {
    Accept(1, false, 500);  // in memory from an earlier load
    // Since then the level saved a newer order with its revenue.
    Models::AcceptedOrdersModel elsewhere("AcceptedOrders");
    for (int hash : {1, 2}) {
        auto order = std::make_shared<Order>();
        order->hash = hash;
        order->revenue = hash == 2 ? 37 : 500;
        elsewhere.Add(order);
    }
    // From here the file ends with order 2 at 37 while `orders` still ends with order 1 at 500, so
    // the cash tells which list was paid.
    elsewhere.Save();
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.Begin();
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 37.0f);
    EXPECT_THAT(SavedOrders(), ::testing::ElementsAre(std::pair(1, false), std::pair(2, true)));
}

TEST_F(RewardStepsTest, GetRewardTakesTheOrderOffOffer) {
    Accept(1, false, 10);
    Management::OrderFactory::SetCurrentOrder(orders->GetLast());
    const int cleared = Management::OrderFactory::ClearedOrderCount();
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    reward.Begin();
    EXPECT_EQ(Management::OrderFactory::OrderOnOffer(), nullptr);
    EXPECT_EQ(Management::OrderFactory::ClearedOrderCount(), cleared + 1);
}

// Begin does the work, but `next` fires in a later physics step. Two steps bring the clock to
// 0.04, Begin follows, and both events come in the third step, at 0.06; the three further steps
// check that they do not fire again.
TEST_F(RewardStepsTest, StepsFinishAtTheFirstPhysicsStepAfterBegin) {
    Accept(1, false, 10);
    auto& reward = holder.AddComponent<GetReward>();
    reward.acceptedOrders = orders;
    auto& prize = holder.AddComponent<CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    prize.progressBar = PrizeBar();
    prize.ordersToPrize = 4;
    std::vector<float> rewardDone, prizeDone;
    reward.next.AddListener([&] { rewardDone.push_back(Engine::Time::time()); });
    prize.next.AddListener([&] { prizeDone.push_back(Engine::Time::time()); });

    PhysicsSteps(2);
    // The reward goes first so that order 1 is completed when the prize step purges; the other way
    // round it would be dropped and the count below would be 0.
    reward.Begin();
    prize.Begin();
    EXPECT_TRUE(rewardDone.empty());
    EXPECT_TRUE(prizeDone.empty());
    PhysicsSteps(1);
    EXPECT_THAT(rewardDone, ::testing::ElementsAre(0.06f));
    EXPECT_THAT(prizeDone, ::testing::ElementsAre(0.06f));
    PhysicsSteps(3);
    EXPECT_EQ(rewardDone.size(), 1u);
    EXPECT_EQ(prizeDone.size(), 1u);
    EXPECT_EQ(prize.CurrentOrderCount(), 1);
    EXPECT_TRUE(log.lines.empty());
}

// Dropping orders 2 and 4 leaves 2 completed of the 5 a prize takes, so the bar runs from one
// fifth to two fifths, 20 to 40.
TEST_F(RewardStepsTest, CalculatePrizePercentagePurgesOrdersNeverCompleted) {
    Accept(1, true);
    Accept(2, false);
    Accept(3, true);
    Accept(4, false);
    auto& prize = holder.AddComponent<CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    prize.progressBar = PrizeBar();
    prize.ordersToPrize = 5;
    prize.Begin();
    EXPECT_THAT(SavedOrders(), ::testing::ElementsAre(std::pair(1, true), std::pair(3, true)));
    EXPECT_EQ(prize.CurrentOrderCount(), 2);
    EXPECT_EQ(prize.progressBar->startValue, 20.0f);
    EXPECT_EQ(prize.progressBar->endValue, 40.0f);
}

TEST_F(RewardStepsTest, CalculatePrizePercentageLeavesTheBarStopped) {
    Accept(1, true);
    auto& prize = holder.AddComponent<CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    UI::ProgressBar& bar = PrizeBar();
    // With no animation time, a bar set running should have ended within the five frames below, so
    // zero end events mean the step did not start it.
    bar.animationTime = 0;
    prize.progressBar = bar;
    prize.ordersToPrize = 4;
    int ends = 0;
    bar.onEndAnimation.AddListener([&ends] { ++ends; });
    prize.Begin();
    Frames(5);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(bar.percentageText->text, "0%");
}

struct PrizeCase {
    int completed;
    int ordersToPrize;
    float start;
    float end;
};

class PrizePercentageTest : public RewardStepsTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizePercentageTest, SetsTheStepOfThisOrderTowardsThePrize) {
    const PrizeCase& c = GetParam();
    for (int i = 0; i < c.completed; ++i) {
        Accept(i, true);
    }
    // Uncompleted, so it must be purged before counting; were it counted, the row {1, 4} would
    // give 25 to 50 instead of 0 to 25.
    Accept(-1, false);
    auto& prize = holder.AddComponent<CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    prize.progressBar = PrizeBar();
    prize.ordersToPrize = c.ordersToPrize;
    prize.Begin();
    EXPECT_EQ(prize.progressBar->startValue, c.start);
    EXPECT_EQ(prize.progressBar->endValue, c.end);
}

// The end is the place in the cycle, ((completed - 1) mod n) + 1, as a whole percentage rounded
// down, and the start is the place before it. For {7, 5} the place is 2, giving 20 to 40; for {4,
// 4} it is 4, so the bar fills to 100 rather than falling back to 0. No completed orders or n = 0
// gives 0 to 0, and -3 works like 3. INT_MIN has no positive counterpart in int, and with INT_MAX
// 3 orders round down to 0.
INSTANTIATE_TEST_SUITE_P(CompletedAndOrdersToPrize, PrizePercentageTest,
                         ::testing::Values(PrizeCase{7, 5, 20, 40}, PrizeCase{1, 4, 0, 25},
                                           PrizeCase{2, 4, 25, 50}, PrizeCase{3, 4, 50, 75},
                                           PrizeCase{4, 4, 75, 100}, PrizeCase{3, 3, 66, 100},
                                           PrizeCase{1, 3, 0, 33}, PrizeCase{2, 3, 33, 66},
                                           PrizeCase{0, 4, 0, 0}, PrizeCase{5, 0, 0, 0},
                                           PrizeCase{2, -3, 33, 66}, PrizeCase{1, 1, 0, 100},
                                           PrizeCase{3, INT_MIN, 0, 0}, PrizeCase{3, INT_MAX, 0, 0}));

}  // namespace
