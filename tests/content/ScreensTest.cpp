#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "core/common/PersistAcrossScenes.h"
#include "core/data/PlayerPreferences.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/CarouselRotate.h"
#include "management/OrderFactory.h"
#include "models/items/Order.h"
#include "tests/support/DataTest.h"
#include "ui/OrderPanel.h"

namespace {

using Core::Data::PlayerPreferences;
using Management::OrderFactory;

// The authored screens, driven the way a player drives them: by pointer presses on their elements.
class ScreensTest : public TestSupport::DataTest {
protected:
    ScreensTest() {
        Content::Catalogues::Register();
        Content::RegisterScenes(world.Scenes());
        OrderFactory::ResetRunState();
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    }
    ~ScreensTest() override { OrderFactory::ResetRunState(); }

    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error("no active object " + name);
        }
        return *object;
    }

    // Press and release over the centre of the element, one physics step each.
    void Tap(Engine::GameObject& element) {
        const Engine::Vector2 centre = element.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::InputState& input = Engine::Input::State();
        input.PushMousePosition(centre);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }
    void Tap(const std::string& name) { Tap(Object(name)); }

    // Moves the finger from `from` by `by` pixels over `steps` physics steps, then lifts it.
    void Swipe(Engine::Vector2 from, Engine::Vector2 by, int steps) {
        Engine::InputState& input = Engine::Input::State();
        input.PushMousePosition(from);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
        for (int i = 1; i <= steps; ++i) {
            input.PushMousePosition(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            PhysicsSteps(1);
        }
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }

    std::string Label(const std::string& name) { return Object(name).GetComponent<Engine::Text>()->text; }

    // An order for the named gem material and shape, offered by the next order screen.
    std::shared_ptr<Models::Items::Order> Offer(const std::string& material, const std::string& shape) {
        auto order = std::make_shared<Models::Items::Order>();
        order->name = "Test Order";
        order->hash = 4242;
        order->gemMaterial = Content::Catalogues::GemMaterials()->Get(material);
        order->gemShape = Content::Catalogues::GemShapes()->Get(shape);
        order->jewelryMaterial = Content::Catalogues::JewelryMaterials()->Get(0);
        order->jewelryShape = Content::Catalogues::JewelryShapes()->Get(0);
        order->rawStoneShape = Content::Catalogues::RawStoneShapes()->Get(0);
        OrderFactory::SetCurrentOrder(order);
        return order;
    }

    void Enter(const char* scene) {
        ASSERT_TRUE(world.LoadSceneNow(scene));
        PhysicsSteps(2);
    }

    int SavedOrders() {
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        return orders->Count();
    }
};

TEST_F(ScreensTest, StartChoosesWelcomeOnTheFirstLaunchAndTheOrdersAfterwards) {
    Enter(Content::kStartScene);
    PhysicsSteps(2);
    EXPECT_EQ(world.ActiveSceneName(), Content::kWelcomeScene);
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    Tap("Play Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);

    Enter(Content::kStartScene);
    PhysicsSteps(2);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
    int music = 0;
    for (Engine::GameObject* root : world.RootObjects()) {
        music += root->name == Content::kPersistentObject ? 1 : 0;
    }
    EXPECT_EQ(music, 1) << "the music object of the first start lives on alone";
}

TEST_F(ScreensTest, AcceptingAnOwnedOrderSavesItAndGoesToTheWheel) {
    Offer("Ruby", "Princess");
    Enter(Content::kOrdersScene);
    EXPECT_EQ(Label("Order Number"), "4242");
    EXPECT_EQ(Label("Gem Material"), "Ruby");
    Tap("Accept Button");
    PhysicsSteps(1);
    EXPECT_EQ(SavedOrders(), 1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kRawStonesScene);
}

TEST_F(ScreensTest, AnOrderNeedingTheShopCannotBeAccepted) {
    Offer("Diamond", "Princess");
    Enter(Content::kOrdersScene);
    EXPECT_EQ(Label("Gem Material"), "Diamond (buy this in shop)");
    Tap("Accept Button");
    PhysicsSteps(1);
    EXPECT_EQ(SavedOrders(), 0);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, DecliningSlidesTheCardAwayAndOffersAnotherOrder) {
    const auto declined = Offer("Diamond", "Heart");
    Enter(Content::kOrdersScene);
    Engine::GameObject* card = &Object("Order Card");
    Tap("Decline Button");
    PhysicsSteps(40);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
    Engine::GameObject& again = Object("Order Card");
    EXPECT_NE(&again, card) << "the screen was built again";
    EXPECT_NE(again.GetComponent<UI::OrderPanel>()->ShownOrder(), declined);
    EXPECT_EQ(SavedOrders(), 0);
}

TEST_F(ScreensTest, BuyingAShapeInTheShopPaysForItAndSavesIt) {
    PlayerPreferences::SetCashAmount(500);
    Enter(Content::kShopScene);
    EXPECT_EQ(Label("Cash Amount"), "500$");
    Tap("Shapes Tab");
    PhysicsSteps(1);
    // The item views are listed in catalogue order: "Oval" is the third shape.
    Engine::Transform* items = Object("Shapes Page").transform().Find("Items");
    ASSERT_NE(items, nullptr);
    Engine::GameObject& oval = items->GetChild(2)->gameObject();
    EXPECT_EQ(oval.transform().Find("Name")->gameObject().GetComponent<Engine::Text>()->text, "Oval");
    Engine::GameObject& buy = oval.transform().Find("Locked")->Find("Buy Button")->gameObject();
    Tap(buy);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 340.0f);
    EXPECT_EQ(Label("Cash Amount"), "340$");
    EXPECT_FALSE(buy.activeInHierarchy()) << "an owned shape cannot be bought again";
    auto saved = Content::Catalogues::GemShapes();
    saved->Load();
    EXPECT_TRUE(saved->Get("Oval")->buyed);

    Tap("Close Button");
    PhysicsSteps(40);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, TheWheelStoresTheStoneInFrontInTheOrder) {
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Add(Offer("Ruby", "Princess"));
    orders->Save();
    Enter(Content::kRawStonesScene);
    auto* carousel = Object("Wheel").GetComponent<Game::Controls::CarouselRotate>();
    // A finger moving up the screen brings the next stone to the front.
    Swipe({540, 700}, {0, 150}, 5);
    PhysicsSteps(60);
    EXPECT_EQ(carousel->GetSelectedIndex(), 1);
    Tap("Confirm Button");
    PhysicsSteps(1);
    orders->Load();
    EXPECT_EQ(orders->GetLast()->rawStoneShape->name, Content::Catalogues::RawStoneShapes()->Get(1)->name);
    EXPECT_EQ(world.ActiveSceneName(), Content::kLevelScene);
}

TEST_F(ScreensTest, SettingTheGemPushesItDownAndReturnsToTheOrders) {
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Add(Offer("Ruby", "Princess"));
    orders->Save();
    Enter(Content::kJewelryScene);
    PhysicsSteps(20);
    const float height = Object("Gem Placeholder").transform().position().y;
    Tap("Set Button");
    EXPECT_LT(Object("Gem Placeholder").transform().position().y, height - 1.0f);
    PhysicsSteps(80);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, SettingsTogglesStoreThePreferences) {
    PlayerPreferences::SetSoundEnabled(true);
    PlayerPreferences::SetVibrationEnabled(true);
    Enter(Content::kSettingsScene);
    Tap("Sound Toggle");
    EXPECT_FALSE(PlayerPreferences::GetSoundEnabled());
    EXPECT_TRUE(PlayerPreferences::GetVibrationEnabled());
    Tap("Vibration Toggle");
    EXPECT_FALSE(PlayerPreferences::GetVibrationEnabled());
    Tap("Back Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

}  // namespace
