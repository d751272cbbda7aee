/*
 * Checks the confirm step: Accept takes the index selected on the carousel, stores the raw stone
 * shape at that index in the last accepted order and saves the orders. Each test first runs a
 * frame to build the wheel, then moves the selection with Down and Up and calls Accept. Results
 * are mostly read back from the saved data through SavedRawStones. The failing cases expect an
 * exception and unchanged orders.
 */
#include "game/ui/AcceptRawStoneShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "game/controls/CarouselRotate.h"
#include "tests/game/instantiating/RawStoneWheelTest.h"

namespace {

using Models::AcceptedOrdersModel;

// The wheel with its carousel and the confirm button's component, over the same catalogues.
class AcceptRawStoneShapeTest : public TestSupport::RawStoneWheelTest {
protected:
    AcceptRawStoneShapeTest() {
        // The confirm component is given only the carousel, which in turn knows the spawner and
        // its pieces.
        carousel.circleSpawner = &spawner;
        accept.carouselRotate = &carousel;
        accept.acceptedOrders = orders;
        accept.rawStoneShapes = shapes;
    }

    // The raw stone shape name of each saved accepted order ("" for none).
    std::vector<std::string> SavedRawStones() const {
        // Loads into a model of its own, so a change made only to the list in memory does not
        // count as saved.
        AcceptedOrdersModel saved("AcceptedOrders");
        saved.Load();
        std::vector<std::string> names;
        for (const auto& order : saved.All()) {
            names.push_back(order->rawStoneShape ? order->rawStoneShape->name : "");
        }
        return names;
    }

    Game::Controls::CarouselRotate& carousel = wheel.AddComponent<Game::Controls::CarouselRotate>();
    UI::AcceptRawStoneShape& accept = world.CreateObject("Confirm").AddComponent<UI::AcceptRawStoneShape>();
};

TEST_F(AcceptRawStoneShapeTest, StoresTheSelectedShapeInTheLastOrderAndSaves) {
    AddShapes(4);
    AddOrder("first");
    AddOrder("second");
    Frames(1);
    carousel.Down();
    carousel.Down();
    ASSERT_EQ(carousel.GetSelectedIndex(), 2);
    accept.Accept();
    EXPECT_EQ(orders->GetLast()->rawStoneShape, shapes->Get(2));
    EXPECT_EQ(SavedRawStones(), (std::vector<std::string>{"", "Stone 2"}));
    // The earlier order keeps its empty shape, as only the last one is being worked on.
    EXPECT_EQ(orders->Get(0)->rawStoneShape, nullptr);

    // From index 2 three steps up give 1, 0 and then 3, because the selection wraps around the
    // four pieces.
    carousel.Up();
    carousel.Up();
    carousel.Up();
    accept.Accept();
    EXPECT_EQ(SavedRawStones(), (std::vector<std::string>{"", "Stone 3"})) << "confirming again replaces it";
}

TEST_F(AcceptRawStoneShapeTest, WorksOnTheSavedOrdersNotAStaleList) {
    AddShapes(3);
    AddOrder("first");
    Frames(1);
    // Another scene appended an order since the wheel was built.
    AcceptedOrdersModel elsewhere("AcceptedOrders");
    // This model ends up with "first" and "newer" and saves both, while the fixture's orders still
    // hold only "first".
    elsewhere.Load();
    auto newer = std::make_shared<Models::Items::Order>();
    newer->name = "newer";
    elsewhere.Add(newer);
    elsewhere.Save();

    carousel.Down();
    accept.Accept();
    EXPECT_EQ(SavedRawStones(), (std::vector<std::string>{"", "Stone 1"}));
    // Accept has also refreshed the shared model, whose last order is now the one added elsewhere.
    EXPECT_EQ(orders->GetLast()->name, "newer");
}

TEST_F(AcceptRawStoneShapeTest, TakesTheShapeFromTheSavedCatalogue) {
    AddShapes(3);
    AddOrder("first");
    Frames(1);
    // The saved catalogue is the one the wheel was built from; the list in memory went stale since.
    shapes->Save();
    // In memory every index now leads to "Stone 0", so "Stone 1" can only come from the saved
    // catalogue. The new list is built before Fill replaces the old one.
    shapes->Fill(Models::RawStoneShapesModel::List{shapes->Get(0), shapes->Get(0), shapes->Get(0)});
    carousel.Down();
    ASSERT_EQ(carousel.GetSelectedIndex(), 1);
    accept.Accept();
    EXPECT_EQ(SavedRawStones(), (std::vector<std::string>{"Stone 1"}));
}

TEST_F(AcceptRawStoneShapeTest, NoAcceptedOrderThrowsAndChangesNothing) {
    AddShapes(2);
    AddOrder("first");
    Frames(1);
    const std::string empty = R"({"useForSaveResourcesOnly":false,"list":[]})";
    // Written after the frame, because the wheel itself needs an order to be built.
    files.Write("AcceptedOrders.json", empty);
    // A try block instead of EXPECT_THROW, so that the message can be checked as well.
    try {
        accept.Accept();
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("no accepted order"), std::string::npos) << e.what();
    }
    // Compares the complete text, so a file saved again with other content would be noticed.
    EXPECT_EQ(files.Read("AcceptedOrders.json"), std::optional<std::string>(empty));
}

TEST_F(AcceptRawStoneShapeTest, IndexOutsideTheShapesThrowsAndChangesNothing) {
    AddShapes(4);
    const auto order = AddOrder("first");
    Frames(1);
    // The confirm button looks at a smaller catalogue than the wheel was built from.
    auto few = std::make_shared<Models::RawStoneShapesModel>("FewStones");
    few->Add(shapes->Get(0));
    few->Add(shapes->Get(1));
    Engine::Assets::Register<Core::Data::Model<Models::Items::RawStoneShape>>("FewStones", few);
    accept.rawStoneShapes = few;
    // One step up from 0 wraps to 3, which is valid on the wheel of four but beyond the indices 0
    // and 1 of the smaller catalogue.
    carousel.Up();
    ASSERT_EQ(carousel.GetSelectedIndex(), 3);
    try {
        accept.Accept();
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("selected index 3 is outside the 2 raw stone shapes"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(order->rawStoneShape, nullptr);
    // The test itself has saved no orders, so a file here would mean that Accept saved before it
    // checked the index.
    EXPECT_FALSE(files.Exists("AcceptedOrders.json"));

    carousel.Down();  // back to 0, which the smaller catalogue has
    // The same component succeeds after the exception, so a failed attempt must leave nothing
    // behind that blocks the next one.
    accept.Accept();
    EXPECT_EQ(SavedRawStones(), (std::vector<std::string>{"Stone 0"}));
}

}  // namespace
