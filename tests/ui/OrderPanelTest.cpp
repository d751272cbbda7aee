/*
 * Opens an order screen over a real order factory and checks what it shows, what it blocks and
 * what reaches the saved accepted-orders file. The fixture registers small catalogues first, then
 * activates a factory that draws its order from them, and each test builds a panel whose first
 * frame reads that order. The gem records are shared between the fixture and the catalogues, so a
 * test sets ownership on them before the panel's first frame. The order on offer is static state,
 * which is why it is reset both before and after each test.
 */
#include "ui/OrderPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "tests/support/DataTest.h"

namespace {

using Management::OrderFactory;
using namespace Models::Items;

// Labels start in this colour, so finding it later shows that the panel did not mark them.
const Engine::Color kAuthoredColor(0.2f, 0.4f, 0.6f, 1);
// Taken from the panel's own constant, so the expectations follow if that colour changes.
const Engine::Color kRed = UI::OrderPanel::kWarningColor;

// Returns the same instance it registers, so a test can compare materials by pointer.
std::shared_ptr<const Engine::Material> RegisteredMaterial(const std::string& name) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// A gem model as the art is made: turned in its own pose, its mesh on a child object.
std::shared_ptr<const Engine::Prefab> RegisteredGemModel(const std::string& name) {
    auto model = std::make_shared<Engine::Prefab>();
    model->name = name;
    model->build = [](Engine::GameObject& root) {
        // Neither the position nor the rotation is the identity, so the preview test can tell a
        // pose that was kept or turned further from one that was overwritten.
        root.transform().SetLocalPosition(Engine::Vector3(0, 1, 0));
        root.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 30, 0));
        root.world().CreateObject("Mesh", &root.transform()).AddComponent<Engine::MeshRenderer>();
    };
    Engine::Assets::Register<Engine::Prefab>(name, model);
    return model;
}

// Registers the model under its base type Model<Record>, not under ModelT. Neither type can be
// deduced from the arguments, so each call names both.
template <class ModelT, class Record>
std::shared_ptr<ModelT> Catalogue(const std::string& name, typename ModelT::List list) {
    auto model = std::make_shared<ModelT>(name, std::move(list));
    Engine::Assets::Register<Core::Data::Model<Record>>(name, model);
    return model;
}

// An order scene: the factory and the order screen, with one gem material and one gem shape.
class OrderPanelTest : public TestSupport::DataTest {
protected:
    OrderPanelTest() {
        // An order left on offer by an earlier test would otherwise carry over into this one.
        OrderFactory::ResetRunState();
        // A fixed seed makes the generated orders repeat from run to run.
        Engine::Random::Shared().Seed(5);
        ruby->name = "Ruby";
        ruby->cutFrontMaterial = RegisteredMaterial("RubyFront");
        ruby->cutBackMaterial = RegisteredMaterial("RubyBack");
        heart->name = "Heart";
        heart->shapeModel = RegisteredGemModel("HeartModel");
        stone->name = "Pebble";
        // One gem material, one gem shape and one raw stone leave the factory no choice: a gem
        // order is for a ruby heart cut from a pebble. The fixed texts expected below depend on
        // that.
        Catalogue<Models::GemMaterialsModel, GemMaterial>("GemMaterials", {ruby});
        Catalogue<Models::GemShapesModel, GemShape>("GemShapes", {heart});
        Catalogue<Models::JewelryMaterialsModel, JewelryMaterial>("JewelryMaterials",
                                                                  {std::make_shared<JewelryMaterial>()});
        Catalogue<Models::JewelryShapesModel, JewelryShape>("JewelryShapes",
                                                            {std::make_shared<JewelryShape>()});
        Catalogue<Models::RawStoneShapesModel, RawStoneShape>("RawStoneShapes", {stone});
        Catalogue<Models::AcceptedOrdersModel, Order>("AcceptedOrders", {});
        // Comes last because the factory's own models are built with a name only, and the records
        // for those names must be registered by the time it is activated.
        factory = &CreateFactory();
    }
    ~OrderPanelTest() override { OrderFactory::ResetRunState(); }

    OrderFactory& CreateFactory() {
        Engine::GameObject& object = world.CreateObject("Order Factory");
        // Kept inactive until the fields are set, so that the component is not enabled while its
        // models are still unset.
        object.SetActive(false);
        auto& made = object.AddComponent<OrderFactory>();
        made.gemShapesModel = std::make_shared<Models::GemShapesModel>("GemShapes");
        made.gemMaterialsModel = std::make_shared<Models::GemMaterialsModel>("GemMaterials");
        made.jewelryShapesModel = std::make_shared<Models::JewelryShapesModel>("JewelryShapes");
        made.jewelryMaterialsModel = std::make_shared<Models::JewelryMaterialsModel>("JewelryMaterials");
        made.rawStoneShapesModel = std::make_shared<Models::RawStoneShapesModel>("RawStoneShapes");
        made.successEvery = 0;
        object.SetActive(true);
        return made;
    }

    // The screen as authored, before its first frame.
    UI::OrderPanel& CreatePanel() {
        // No frame runs in here, so a caller can still change the authored state, as the ownership
        // test does with the accept button.
        Engine::GameObject& screen = world.CreateObject("Order Panel");
        auto& made = screen.AddComponent<UI::OrderPanel>();
        made.orderFactory = factory;
        // The panel works on the fixture's own model, so a test can look at accepted orders in
        // memory as well as in the file.
        made.acceptedOrders = acceptedOrders;
        made.gemPlaceholder = world.CreateObject("Gem Placeholder", &screen.transform());
        auto label = [&](const char* name) -> Engine::Text& {
            auto& text = world.CreateObject(name, &screen.transform()).AddComponent<Engine::Text>();
            // The marker text stays in place if the panel fails before it fills the label.
            text.text = "authored";
            text.color = kAuthoredColor;
            return text;
        };
        made.orderNumberText = label("Order Number");
        made.gemShapeText = label("Gem Shape");
        made.gemMaterialText = label("Gem Material");
        made.acceptButton = world.CreateObject("Accept", &screen.transform()).AddComponent<Engine::Button>();
        // Wired as in a scene, so clicking the button and calling AcceptOrder directly run the
        // same method.
        made.acceptButton->onClick.AddListener(&made, &UI::OrderPanel::AcceptOrder);
        made.animator = screen.AddComponent<Engine::Animator>();
        return made;
    }

    UI::OrderPanel& OpenScreen() {
        UI::OrderPanel& made = CreatePanel();
        // The first frame runs the panel's OnStart, which fills the labels, sets the button and
        // builds the preview.
        Frames(1);
        return made;
    }

    // The orders in the saved accepted-orders file: hash and raw stone name of each.
    std::vector<std::pair<int, std::string>> SavedOrders() const {
        std::vector<std::pair<int, std::string>> orders;
        // Without a file the result is empty, just as for a file with an empty list. Tests that
        // must prove nothing was written therefore ask for the file itself.
        if (const auto text = files.Read("AcceptedOrders.json")) {
            const auto file = Core::Data::Json::parse(*text);
            for (const auto& entry : file.at("list")) {
                orders.emplace_back(entry.at("hash").get<int>(),
                                    entry.at("rawStoneShape").at("name").get<std::string>());
            }
        }
        return orders;
    }

    // These same objects go into the catalogues, so setting buyed here changes the record that the
    // current order refers to.
    std::shared_ptr<GemMaterial> ruby = std::make_shared<GemMaterial>();
    std::shared_ptr<GemShape> heart = std::make_shared<GemShape>();
    std::shared_ptr<RawStoneShape> stone = std::make_shared<RawStoneShape>();
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    OrderFactory* factory = nullptr;
};

TEST_F(OrderPanelTest, ShowsTheFactorysCurrentOrder) {
    UI::OrderPanel& panel = OpenScreen();
    ASSERT_NE(factory->currentOrder, nullptr);
    // Compares pointers: the panel holds the factory's order itself, not an equal copy.
    EXPECT_EQ(panel.ShownOrder(), factory->currentOrder);
    EXPECT_EQ(panel.orderNumberText->text, std::to_string(factory->currentOrder->hash));
    EXPECT_EQ(panel.orderNumberText->color, kAuthoredColor);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, ""));
}

TEST_F(OrderPanelTest, MarksWhatIsNotOwnedAndBlocksAccepting) {
    struct Case {
        bool materialOwned;
        bool shapeOwned;
        bool authoredInteractable;
        const char* materialText;
        const char* shapeText;
        bool interactable;
    };
    // The button ends up interactable only when both parts are owned and it was authored that way.
    // The panel can switch it off but does not switch it on, as the second row shows.
    const Case cases[] = {
        {true, true, true, "Ruby", "Heart", true},
        {true, true, false, "Ruby", "Heart", false},  // the authored state is kept
        {false, true, true, "Ruby (buy this in shop)", "Heart", false},
        {true, false, true, "Ruby", "Heart (buy this in shop)", false},
        {false, false, true, "Ruby (buy this in shop)", "Heart (buy this in shop)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.materialText) + " / " + c.shapeText);
        // Ownership must be set before the frame below, since that is when the panel reads it.
        ruby->buyed = c.materialOwned;
        heart->buyed = c.shapeOwned;
        // Each case needs a panel of its own, because a panel fills its labels only once. The
        // factory and its order stay the same throughout.
        UI::OrderPanel& panel = CreatePanel();
        panel.acceptButton->interactable = c.authoredInteractable;
        Frames(1);
        EXPECT_EQ(panel.gemMaterialText->text, c.materialText);
        EXPECT_EQ(panel.gemMaterialText->color, c.materialOwned ? kAuthoredColor : kRed);
        EXPECT_EQ(panel.gemShapeText->text, c.shapeText);
        EXPECT_EQ(panel.gemShapeText->color, c.shapeOwned ? kAuthoredColor : kRed);
        EXPECT_EQ(panel.acceptButton->interactable, c.interactable);
    }
}

TEST_F(OrderPanelTest, PreviewIsTheShapeModelTurnedInTheCutMaterials) {
    UI::OrderPanel& panel = OpenScreen();
    Engine::GameObject* preview = panel.Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name, "HeartModel");
    EXPECT_EQ(preview->transform().parent(), &panel.gemPlaceholder->transform());
    EXPECT_EQ(preview->transform().localPosition(), Engine::Vector3(0, 1, 0));
    // The product applies the -110 degree turn on the right, so it goes about the model's own X
    // axis, after its 30 degree pose. Swapping the factors would turn it about the parent's X axis
    // instead.
    const auto turned = Engine::Quaternion::Euler(0, 30, 0) * Engine::Quaternion::Euler(-110, 0, 0);
    // Compared as an angle, because rounding makes an exact match of the components unreliable.
    EXPECT_LT(Engine::Quaternion::Angle(preview->transform().localRotation(), turned), 0.01f);
    EXPECT_EQ(preview->layer, Engine::Layers::NameToLayer("UI"));
    Engine::GameObject& mesh = preview->transform().Find("Mesh")->gameObject();
    EXPECT_EQ(mesh.layer, 0) << "only the instance's own object goes on the UI layer";
    // The order counts: ElementsAre wants the front material in the first slot and the back
    // material in the second.
    EXPECT_THAT(mesh.GetComponent<Engine::MeshRenderer>()->materials,
                ::testing::ElementsAre(ruby->cutFrontMaterial, ruby->cutBackMaterial));
}

TEST_F(OrderPanelTest, AcceptingAppendsTheShownOrderToTheSavedOnes) {
    ruby->buyed = true;
    heart->buyed = true;
    // An order finished before.
    auto earlier = std::make_shared<Order>();
    earlier->hash = 7;
    earlier->rawStoneShape = stone;
    earlier->completed = true;
    acceptedOrders->Add(earlier);
    acceptedOrders->Save();
    // Empties the list in memory after saving, so order 7 now exists only in the file. Accepting
    // must therefore bring the saved orders back before it appends, or order 7 would be lost.
    acceptedOrders->Fill(Models::AcceptedOrdersModel::List{});

    UI::OrderPanel& panel = OpenScreen();
    const int hash = panel.ShownOrder()->hash;
    ASSERT_TRUE(panel.acceptButton->Click());
    EXPECT_THAT(SavedOrders(), ::testing::ElementsAre(std::pair<int, std::string>(7, "Pebble"),
                                                      std::pair<int, std::string>(hash, "Pebble")));
    ASSERT_EQ(acceptedOrders->Count(), 2);
    EXPECT_EQ(acceptedOrders->GetLast(), panel.ShownOrder()) << "the very order on offer";
    EXPECT_EQ(OrderFactory::OrderOnOffer(), panel.ShownOrder()) << "it stays on offer";

    // Accepting again appends it again.
    panel.AcceptOrder();
    // Nothing filters out duplicates: the file now holds 7, the shown order and the shown order
    // again.
    EXPECT_EQ(SavedOrders().size(), 3u);
}

TEST_F(OrderPanelTest, AnOrderThatCannotBeAcceptedIsNotSaved) {
    ruby->buyed = false;
    heart->buyed = true;
    UI::OrderPanel& panel = OpenScreen();
    // Click returns false for a button that is not interactable, and its listeners do not run.
    EXPECT_FALSE(panel.acceptButton->Click());
    EXPECT_FALSE(files.Read("AcceptedOrders.json").has_value());
}

TEST_F(OrderPanelTest, KeepsShowingTheOrderReadWhenFirstEnabled) {
    UI::OrderPanel& panel = OpenScreen();
    const auto shown = panel.ShownOrder();
    const std::string number = panel.orderNumberText->text;
    OrderFactory::ClearOrder();
    // Replaces the factory's order after the panel has taken its own, and the next check makes
    // sure the two really differ.
    factory->currentOrder = factory->GenerateOrder();
    ASSERT_NE(factory->currentOrder, shown);
    Frames(2);
    EXPECT_EQ(panel.ShownOrder(), shown);
    EXPECT_EQ(panel.orderNumberText->text, number);
    // What gets saved is the order on the screen, not the newer one in the factory.
    panel.AcceptOrder();
    ASSERT_EQ(SavedOrders().size(), 1u);
    EXPECT_EQ(SavedOrders()[0].first, shown->hash);
}

TEST_F(OrderPanelTest, DecliningOnlyPlaysTheAnimation) {
    UI::OrderPanel& panel = OpenScreen();
    panel.DeclineOrder();
    EXPECT_TRUE(panel.animator->GetBool("Declined"));
    // Declining neither clears nor replaces the order; leaving the screen is left to the animation
    // flag.
    EXPECT_EQ(OrderFactory::OrderOnOffer(), panel.ShownOrder());
    EXPECT_FALSE(files.Read("AcceptedOrders.json").has_value());
}

TEST_F(OrderPanelTest, AFactoryWithoutAnOrderFailsTheScreenOnly) {
    // Taken away before the panel's first frame, so OnStart finds no order.
    factory->currentOrder.reset();
    UI::OrderPanel& panel = OpenScreen();
    // The failure is logged under the object's name and does not escape from the frame, so the
    // test simply carries on.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Order Panel: OnStart failed"));
    EXPECT_EQ(panel.Preview(), nullptr);
    EXPECT_EQ(panel.orderNumberText->text, "authored");
    // With no order taken at start, accepting throws instead of saving an empty entry.
    EXPECT_THROW(panel.AcceptOrder(), std::logic_error);
    EXPECT_FALSE(files.Read("AcceptedOrders.json").has_value());
}

}  // namespace
