/*
 * Tests the screen that shows the revenue of the last accepted order and saves the orders when the
 * reward is taken. Orders reach the screen through the saved file: SaveOrders writes it, then
 * OpenScreen runs a frame in which the panel loads it into the shared acceptedOrders model.
 * SaveOrders must therefore come before OpenScreen. The tests then compare the label, the model in
 * memory and the file.
 */
#include "ui/CompleteOrderPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data/JsonFields.h"
#include "engine/scene/Assets.h"
#include "tests/support/DataTest.h"

namespace {

using Models::Items::Order;

class CompleteOrderPanelTest : public TestSupport::DataTest {
protected:
    // The template argument names the base Model<Order> rather than the derived class, so the
    // entry is registered under the base type together with the name "AcceptedOrders".
    CompleteOrderPanelTest() {
        Engine::Assets::Register<Core::Data::Model<Order>>(
            "AcceptedOrders", std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders"));
    }

    // Saves accepted orders with these revenues, oldest first.
    void SaveOrders(std::initializer_list<int> revenues) {
        // A model separate from the fixture's acceptedOrders, so saving changes the file but not
        // what a screen already holds in memory.
        Models::AcceptedOrdersModel saved("AcceptedOrders");
        for (int revenue : revenues) {
            auto order = std::make_shared<Order>();
            order->revenue = revenue;
            saved.Add(order);
        }
        saved.Save();
    }

    // The fields must be set before the frame, because the panel starts during it. On return the
    // label is either filled or, if the start failed, still "authored".
    UI::CompleteOrderPanel& OpenScreen() {
        Engine::GameObject& screen = world.CreateObject("Complete Panel");
        auto& panel = screen.AddComponent<UI::CompleteOrderPanel>();
        panel.acceptedOrders = acceptedOrders;
        panel.revenueText = screen.AddComponent<Engine::Text>();
        panel.revenueText->text = "authored";
        Frames(1);
        return panel;
    }

    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
};

TEST_F(CompleteOrderPanelTest, ShowsTheRevenueOfTheLastOrder) {
    struct Case {
        std::initializer_list<int> revenues;
        const char* text;
    };
    // With 300 and 120 the last revenue is neither the sum nor the largest. 2147483647 is the
    // largest 32-bit int and must come out without rounding or an exponent.
    const Case cases[] = {{{300, 120}, "120$"}, {{0}, "0$"}, {{55, 2147483647}, "2147483647$"}};
    for (const Case& c : cases) {
        SaveOrders(c.revenues);
        UI::CompleteOrderPanel& panel = OpenScreen();
        EXPECT_EQ(panel.revenueText->text, c.text);
        // Checked first, because two null pointers would pass the identity comparison that
        // follows.
        ASSERT_NE(panel.ShownOrder(), nullptr);
        EXPECT_EQ(panel.ShownOrder(), acceptedOrders->GetLast());
    }
}

TEST_F(CompleteOrderPanelTest, NoAcceptedOrderFailsWithoutShowingAnything) {
    UI::CompleteOrderPanel& panel = OpenScreen();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Complete Panel: OnStart failed"));
    EXPECT_EQ(panel.revenueText->text, "authored");
    EXPECT_EQ(panel.ShownOrder(), nullptr);
}

TEST_F(CompleteOrderPanelTest, GetRewardSavesTheOrdersAsTheyAreInMemory) {
    SaveOrders({10, 20});
    UI::CompleteOrderPanel& panel = OpenScreen();
    // A change made in memory after the screen loaded, and one made to the file behind its back.
    acceptedOrders->GetLast()->completed = true;
    // The file now holds a single order of 99, so finding two orders with revenue 20 last proves
    // that GetReward wrote the memory state without reloading.
    SaveOrders({99});
    panel.GetReward();
    const auto saved = Core::Data::Json::parse(*files.Read("AcceptedOrders.json")).at("list");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].at("revenue").get<int>(), 20);
    EXPECT_TRUE(saved[1].at("completed").get<bool>());
}

}  // namespace
