/*
 * Exercises how orders are drawn, priced, offered again and cleared, using small catalogues built
 * in code. Activating a factory object stands for entering the order scene, and the order on offer
 * and the count of cleared orders live in static state that outlasts that object. Tests therefore
 * create several factories in a row to play successive visits, and the fixture resets the static
 * state before and after. Tests that save and load go through the model's file to imitate changes
 * made in another scene.
 */
#include "management/OrderFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/platform/Random.h"
#include "engine/scene/Assets.h"
#include "management/PutOrderToFactoryCurrentOrder.h"
#include "management/facades/OrderFactoryFacade.h"
#include "tests/support/DataTest.h"

namespace {

using Management::OrderFactory;
using namespace Models::Items;

// Builds a catalogue of numbered records sharing one price and marks the first `owned` of them as
// bought, so "GemShapes 0" is owned and "GemShapes 1" is not. It is registered under its base
// model type, the type passed explicitly to Register.
template <class ModelT, class Record>
std::shared_ptr<ModelT> Catalogue(const std::string& name, int count, int owned, int cost) {
    typename ModelT::List list;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<Record>();
        r->name = name + " " + std::to_string(i);
        r->cost = cost;
        r->buyed = i < owned;
        list.push_back(r);
    }
    auto model = std::make_shared<ModelT>(name, std::move(list));
    Engine::Assets::Register<Core::Data::Model<Record>>(name, model);
    return model;
}

class OrderFactoryTest : public TestSupport::DataTest {
protected:
    // The catalogue members are initialised before this body runs. The fixed seed makes the draws
    // repeat from run to run, so limits on chance results stay stable.
    OrderFactoryTest() {
        OrderFactory::ResetRunState();
        Engine::Random::Shared().Seed(11);
    }
    ~OrderFactoryTest() override { OrderFactory::ResetRunState(); }

    // One of ten materials and one of ten shapes owned: a plain draw is rarely acceptable.
    std::shared_ptr<Models::GemMaterialsModel> materials =
        Catalogue<Models::GemMaterialsModel, GemMaterial>("GemMaterials", 10, 1, 100);
    std::shared_ptr<Models::GemShapesModel> shapes =
        Catalogue<Models::GemShapesModel, GemShape>("GemShapes", 10, 1, 20);
    std::shared_ptr<Models::JewelryMaterialsModel> jewelryMaterials =
        Catalogue<Models::JewelryMaterialsModel, JewelryMaterial>("JewelryMaterials", 2, 2, 3);
    std::shared_ptr<Models::JewelryShapesModel> jewelryShapes =
        Catalogue<Models::JewelryShapesModel, JewelryShape>("JewelryShapes", 2, 2, 4000);
    std::shared_ptr<Models::RawStoneShapesModel> rawStones =
        Catalogue<Models::RawStoneShapesModel, RawStoneShape>("RawStoneShapes", 3, 3, 100000);

    // An order scene: the factory draws when its object is created.
    OrderFactory& EnterOrderScene(int successEvery) {
        auto& object = world.CreateObject("Order Factory");
        // The object stays inactive while the fields are filled in. Activating it makes the
        // factory draw, so the models and successEvery must be set by then.
        object.SetActive(false);
        auto& factory = object.AddComponent<OrderFactory>();
        factory.gemShapesModel = shapes;
        factory.gemMaterialsModel = materials;
        factory.jewelryShapesModel = jewelryShapes;
        factory.jewelryMaterialsModel = jewelryMaterials;
        factory.rawStoneShapesModel = rawStones;
        factory.successEvery = successEvery;
        object.SetActive(true);
        return factory;
    }

    static bool Acceptable(const OrderFactory::OrderPtr& order) {
        return order->gemMaterial->buyed && order->gemShape->buyed;
    }

    // Which of `rounds` successive orders (each cleared after it was offered) were acceptable.
    std::vector<bool> PlayRounds(int successEvery, int rounds) {
        std::vector<bool> acceptable;
        for (int i = 0; i < rounds; ++i) {
            OrderFactory& factory = EnterOrderScene(successEvery);
            // Judged before clearing, while the order is still the one offered. Clearing raises
            // the static count that the next factory starts from, so round i is entered with i
            // orders cleared.
            acceptable.push_back(Acceptable(factory.currentOrder));
            OrderFactory::ClearOrder();
        }
        return acceptable;
    }
};

TEST_F(OrderFactoryTest, EveryNthOrderIsAcceptable) {
    const std::vector<bool> acceptable = PlayRounds(3, 30);
    int plainAcceptable = 0;
    for (std::size_t i = 0; i < acceptable.size(); ++i) {
        // With a divisor of 3, rounds 0, 3, 6 and so on are guaranteed, ten of the thirty.
        if (i % 3 == 0) {
            EXPECT_TRUE(acceptable[i]) << "order " << i;
        } else {
            plainAcceptable += acceptable[i] ? 1 : 0;
        }
    }
    // An even draw hits the owned pair once in 100, so about 0.2 of the 20 other orders should be
    // acceptable. Five or more would point to a draw that favours owned items.
    EXPECT_LT(plainAcceptable, 5) << "the others are drawn without regard to ownership";
}

TEST_F(OrderFactoryTest, DivisorEdgeCasesNeverFail) {
    struct Case {
        int successEvery;
        std::vector<int> guaranteed;  ///< Rounds (of 6) whose order must be acceptable.
    };
    // Round 0 is guaranteed throughout because no order has been cleared yet. A divisor of 0 must
    // not be divided by, a negative one acts like its positive counterpart, and INT_MIN has no
    // positive counterpart in int.
    const Case cases[] = {
        {0, {0}}, {1, {0, 1, 2, 3, 4, 5}}, {-1, {0, 1, 2, 3, 4, 5}}, {-2, {0, 2, 4}}, {INT_MIN, {0}}};
    for (const Case& c : cases) {
        // Puts the cleared count back to 0, so that round numbers start afresh for this divisor.
        OrderFactory::ResetRunState();
        const std::vector<bool> acceptable = PlayRounds(c.successEvery, 6);
        // Rounds outside the list are left unchecked, as they may be acceptable by luck.
        for (int round : c.guaranteed) {
            EXPECT_TRUE(acceptable[static_cast<std::size_t>(round)])
                << "successEvery " << c.successEvery << ", round " << round;
        }
    }
}

TEST_F(OrderFactoryTest, CostSumsTheFourPricesWithoutTheRawStone) {
    const OrderFactory& factory = EnterOrderScene(1);
    // The sum is 4123; the raw stone's 100000 would stand out at once if it were included.
    EXPECT_EQ(factory.currentOrder->cost, 100 + 20 + 3 + 4000);
    EXPECT_EQ(factory.currentOrder->name, "");
    EXPECT_GE(factory.currentOrder->hash, 0);
}

TEST_F(OrderFactoryTest, CostOfFourTopPricesSaturatesInsteadOfWrapping) {
    const int top = Core::Data::JsonFields::maxCost;
    // The records are shared with the models the factory will use, so prices are raised before it
    // draws and adds them up.
    for (const auto& m : materials->All())
        m->cost = top;
    for (const auto& s : shapes->All())
        s->cost = top;
    for (const auto& m : jewelryMaterials->All())
        m->cost = top;
    for (const auto& s : jewelryShapes->All())
        s->cost = top;
    const OrderFactory& factory = EnterOrderScene(1);
    EXPECT_EQ(factory.currentOrder->cost, INT_MAX);
}

TEST_F(OrderFactoryTest, OrdersOfARunGetDistinctNonNegativeNumbers) {
    OrderFactory& factory = EnterOrderScene(0);
    std::set<int> numbers;
    for (int i = 0; i < 500; ++i) {
        // Orders are generated without being cleared, so distinct numbers cannot depend on the
        // cleared count. A repeated number would leave the set smaller than 500.
        const int hash = factory.GenerateOrder()->hash;
        EXPECT_GE(hash, 0);
        numbers.insert(hash);
    }
    EXPECT_EQ(numbers.size(), 500u);
}

TEST_F(OrderFactoryTest, ReenteringOffersTheSameOrderWithFreshOwnership) {
    const OrderFactory::OrderPtr first = EnterOrderScene(0).currentOrder;
    // Offer a material the player does not own yet.
    first->gemMaterial = materials->Get(5);
    ASSERT_FALSE(first->gemMaterial->buyed);
    // A purchase in the shop: load, change, save; the factory's records are now stale copies.
    materials->Save();
    // Loading replaces the records in the model, while the order still points at the old
    // "GemMaterials 5", which stays unowned when the new ones are marked.
    materials->Load();
    const std::string wanted = first->gemMaterial->name;
    for (const auto& m : materials->All()) {
        m->buyed = true;
    }
    materials->Save();
    // The new factory must keep the offer and find its parts again by name in the reloaded
    // catalogue, which is how the material becomes owned.
    const OrderFactory::OrderPtr again = EnterOrderScene(0).currentOrder;
    EXPECT_EQ(again->hash, first->hash);
    EXPECT_EQ(again->gemShape->name, first->gemShape->name);
    EXPECT_EQ(again->gemMaterial->name, wanted);
    EXPECT_TRUE(again->gemMaterial->buyed);
    // Coming back to the scene is not a clear, so the guaranteed rounds do not shift.
    EXPECT_EQ(OrderFactory::ClearedOrderCount(), 0);
}

TEST_F(OrderFactoryTest, ClearingAlwaysCountsOne) {
    OrderFactory& factory = EnterOrderScene(1);
    factory.ClearCurrentOrder();
    EXPECT_EQ(OrderFactory::OrderOnOffer(), nullptr);
    OrderFactory::ClearOrder();  // nothing on offer: still counted
    EXPECT_EQ(OrderFactory::ClearedOrderCount(), 2);
}

TEST_F(OrderFactoryTest, NothingOwnedGivesAPlainOrderInsteadOfHanging) {
    // With successEvery 1 every order should be acceptable, which no draw can satisfy once no
    // material is owned. Retrying until one fits would not end, so a warning and a plain order are
    // expected.
    for (const auto& m : materials->All()) {
        m->buyed = false;
    }
    const OrderFactory& factory = EnterOrderScene(1);
    ASSERT_TRUE(factory.currentOrder);
    EXPECT_FALSE(Acceptable(factory.currentOrder));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No gem material is owned"));
}

TEST_F(OrderFactoryTest, PutOrderAppendsTheAuthoredOrderAndOffersIt) {
    auto accepted = std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::Assets::Register<Core::Data::Model<Order>>("AcceptedOrders", accepted);
    auto& feeder = world.CreateObject("Feeder").AddComponent<Management::PutOrderToFactoryCurrentOrder>();
    feeder.acceptedOrders = accepted;
    feeder.order = std::make_shared<Order>();
    feeder.order->gemMaterial = materials->Get(0);
    feeder.order->gemShape = shapes->Get(0);
    feeder.order->hash = 777;
    feeder.PutOrder();
    // The same object is appended, not a copy, and the file shows that the list was also saved.
    EXPECT_EQ(accepted->GetLast(), feeder.order);
    EXPECT_TRUE(files.Exists("AcceptedOrders.json"));
    // An order already on offer is kept by the next factory, so no draw replaces number 777.
    EXPECT_EQ(EnterOrderScene(5).currentOrder->hash, 777);
}

TEST_F(OrderFactoryTest, PutOrderAppendsToTheSavedOrdersNotAStaleList) {
    auto accepted = std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::Assets::Register<Core::Data::Model<Order>>("AcceptedOrders", accepted);
    // Another scene saved two orders since this catalogue was last loaded.
    Models::AcceptedOrdersModel elsewhere("AcceptedOrders");
    for (int hash : {1, 2}) {
        auto order = std::make_shared<Order>();
        order->hash = hash;
        elsewhere.Add(order);
    }
    elsewhere.Save();
    auto& feeder = world.CreateObject("Feeder").AddComponent<Management::PutOrderToFactoryCurrentOrder>();
    feeder.acceptedOrders = accepted;
    feeder.order = std::make_shared<Order>();
    feeder.order->hash = 3;
    // Must load before appending. Saving the stale list would leave order 3 alone in the file,
    // where 1, 2, 3 is expected.
    feeder.PutOrder();
    // A fresh model reads the result, so the check rests on the file and not on the feeder's list.
    Models::AcceptedOrdersModel saved("AcceptedOrders");
    saved.Load();
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved.Get(0)->hash, 1);
    EXPECT_EQ(saved.Get(2)->hash, 3);
}

TEST_F(OrderFactoryTest, FacadeFindsTheFactoryByName) {
    OrderFactory& factory = EnterOrderScene(1);
    EXPECT_EQ(&Management::Facades::OrderFactoryFacade::GetInstance(), &factory);
    // An inactive factory does not count as found, and the lookup reports that by throwing.
    factory.gameObject().SetActive(false);
    EXPECT_THROW(Management::Facades::OrderFactoryFacade::GetInstance(), std::runtime_error);
}

}  // namespace
