/*
 * Tests two shop pages, one selling gem materials and one selling gem shapes, with one shared set
 * of tests and a few of their own. A traits type per page supplies the types, the catalogue name
 * and the ways in which the two differ. A test fills the catalogue and sets the cash balance
 * first, then opens the page; the first frame builds one item view per entry. From there a
 * purchase runs from the button through the balance to the entry's ownership flag, the view and
 * the saved catalogue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/JsonFields.h"
#include "core/data/PlayerPreferences.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "management/OrderFactory.h"
#include "tests/support/WorldTest.h"
#include "ui/ShopGemMaterialItem.h"
#include "ui/ShopGemMaterialsPanel.h"
#include "ui/ShopGemShapeItem.h"
#include "ui/ShopGemShapesPanel.h"

namespace {

using Core::Data::PlayerPreferences;

// The returned pointer is the registered instance itself, so the preview tests can compare
// materials by identity.
std::shared_ptr<const Engine::Material> RegisteredMaterial(const std::string& name) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// A model as the art is made: turned a little in its own pose, its mesh on a child object.
std::shared_ptr<Engine::Prefab> ModelTemplate(const std::string& name, bool withRenderer) {
    // The template is not registered here; callers that need to find it by name do that
    // themselves. Without a renderer the Mesh child is still made, only empty, which is the case
    // where the shop has to add one.
    auto model = std::make_shared<Engine::Prefab>();
    model->name = name;
    model->build = [withRenderer](Engine::GameObject& root) {
        root.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 30, 0));
        Engine::GameObject& mesh = root.world().CreateObject("Mesh", &root.transform());
        if (withRenderer) {
            mesh.AddComponent<Engine::MeshRenderer>();
        }
    };
    return model;
}

// The local rotation of a model instance once the shop has turned it.
Engine::Quaternion TurnedForTheShop() {
    // The shop's turn stands on the right of the product, so it goes about the model's own X axis
    // and not the parent's.
    return Engine::Quaternion::Euler(0, 30, 0) * Engine::Quaternion::Euler(-110, 0, 0);
}

// On this page the model is fixed and the entry supplies the materials; ShapeShop is the other way
// round.
struct MaterialShop {
    using Model = Models::GemMaterialsModel;
    using Entry = Models::Items::GemMaterial;
    using Item = UI::ShopGemMaterialItem;
    using Panel = UI::ShopGemMaterialsPanel;
    static constexpr const char* kAsset = "GemMaterials";
    // Only the material page writes its purchases and refusals to the log, so the shared tests
    // compare the log against this flag.
    static constexpr bool kLogsPurchases = true;

    static std::shared_ptr<const Engine::Prefab> Stone() {
        // Built once and kept for all tests; its build function creates new objects for each
        // instance, so sharing it carries no state over.
        static const std::shared_ptr<const Engine::Prefab> stone = ModelTemplate("Stone", true);
        return stone;
    }

    // Sets only what belongs to this kind of entry. AddEntry fills in the name, the cost and the
    // ownership.
    static std::shared_ptr<Entry> MakeEntry(const std::string& name) {
        auto entry = std::make_shared<Entry>();
        entry->cutFrontMaterial = RegisteredMaterial(name + "Front");
        entry->cutBackMaterial = RegisteredMaterial(name + "Back");
        return entry;
    }
    static void Configure(Item& item, const std::shared_ptr<Model>& catalogue) {
        item.gemMaterials = catalogue;
        item.stoneTemplate = Stone();
    }
    // Returns the reference field itself, so the item template can assign the label through it and
    // the tests can read it.
    static Engine::Ref<Engine::Text>& NameLabel(Item& item) { return item.materialName; }
    static void SetCatalogue(Panel& panel, const std::shared_ptr<Model>& catalogue) {
        panel.gemMaterials = catalogue;
    }
};

struct ShapeShop {
    using Model = Models::GemShapesModel;
    using Entry = Models::Items::GemShape;
    using Item = UI::ShopGemShapeItem;
    using Panel = UI::ShopGemShapesPanel;
    static constexpr const char* kAsset = "GemShapes";
    static constexpr bool kLogsPurchases = false;

    static std::shared_ptr<const Engine::Material> Front() {
        // A function-local static gives the same pointer at each call, which lets a test recognise
        // this material on a renderer.
        static const auto front = std::make_shared<const Engine::Material>(Engine::Material{"ShopFront"});
        return front;
    }
    static std::shared_ptr<const Engine::Material> Back() {
        static const auto back = std::make_shared<const Engine::Material>(Engine::Material{"ShopBack"});
        return back;
    }

    static std::shared_ptr<Entry> MakeEntry(const std::string& name) {
        auto model = ModelTemplate(name + "Model", true);
        // Registered under the model's own name, for example HeartModel for the entry Heart.
        Engine::Assets::Register<Engine::Prefab>(model->name, model);
        auto entry = std::make_shared<Entry>();
        entry->shapeModel = model;
        return entry;
    }
    static void Configure(Item& item, const std::shared_ptr<Model>& catalogue) {
        item.gemShapes = catalogue;
        item.cutFrontMaterial = Front();
        item.cutBackMaterial = Back();
    }
    static Engine::Ref<Engine::Text>& NameLabel(Item& item) { return item.shapeNameText; }
    static void SetCatalogue(Panel& panel, const std::shared_ptr<Model>& catalogue) {
        panel.gemShapes = catalogue;
    }
};

// A shop page as laid out in the scene, over a catalogue authored by each test.
template <class Kind>
class ShopTest : public TestSupport::WorldTest {
protected:
    using Entry = typename Kind::Entry;
    using Item = typename Kind::Item;
    using Panel = typename Kind::Panel;

    // Registers the catalogue while it is still empty. AddEntry later adds to this same object, so
    // no second registration is needed.
    ShopTest() { Engine::Assets::Register<Core::Data::Model<Entry>>(Kind::kAsset, catalogue); }
    // The order factory keeps static state that would otherwise outlive the test.
    ~ShopTest() override { Management::OrderFactory::ResetRunState(); }

    // Call it before OpenShop, because the page builds its views from the entries present at its
    // first frame. The returned entry is the one in the catalogue, so changing it afterwards
    // changes what the item works on.
    std::shared_ptr<Entry> AddEntry(const std::string& name, int cost, bool owned = false) {
        auto entry = Kind::MakeEntry(name);
        entry->name = name;
        entry->cost = cost;
        entry->buyed = owned;
        catalogue->Add(entry);
        return entry;
    }

    // The page with one item view per entry, as after its first frame.
    Panel& OpenShop() {
        Engine::GameObject& page = world.CreateObject("ShopPage");
        content = &world.CreateObject("Content", &page.transform());
        animator = &page.AddComponent<Engine::Animator>();
        Panel& panel = page.AddComponent<Panel>();
        Kind::SetCatalogue(panel, catalogue);
        panel.panel = content;
        panel.itemTemplate = ItemTemplate();
        panel.animator = animator;
        // This frame builds the views and decides whether each buy button is interactable, so the
        // balance must be set before the shop is opened.
        Frames(1);
        return panel;
    }

    // Opens a new page at each call, so a test that needs two items should keep the panel from
    // OpenShop. An index out of range throws.
    Item& OpenShopItem(int index) { return *OpenShop().Items().at(static_cast<std::size_t>(index)); }

    std::shared_ptr<const Engine::Prefab> ItemTemplate() {
        auto view = std::make_shared<Engine::Prefab>();
        view->name = "ShopItem";
        // Captures a copy of the shared pointer and not the fixture, so the template keeps the
        // catalogue alive by itself.
        view->build = [catalogue = catalogue](Engine::GameObject& root) {
            auto& item = root.AddComponent<Item>();
            Kind::Configure(item, catalogue);
            auto child = [&root](const char* name) -> Engine::GameObject& {
                return root.world().CreateObject(name, &root.transform());
            };
            Engine::GameObject& locked = child("Locked");
            // Both state objects start hidden, so a view that shows neither of them has not been
            // updated yet.
            locked.SetActive(false);
            Engine::GameObject& unlocked = child("Unlocked");
            unlocked.SetActive(false);
            item.locked = locked;
            item.unlocked = unlocked;
            Engine::GameObject& price = child("Price");
            item.priceText = price.AddComponent<Engine::Text>();
            Engine::GameObject& name = child("Name");
            Kind::NameLabel(item) = name.AddComponent<Engine::Text>();
            Engine::GameObject& buy = child("Buy");
            item.buyButton = buy.AddComponent<Engine::Button>();
            // Runs for each instance, so each button is bound to the item on its own root.
            item.buyButton->onClick.AddListener(&item, &Item::Buy);
            item.gemPlaceholder = child("Placeholder");
        };
        return view;
    }

    // The "buyed" flags of the saved catalogue.
    std::vector<bool> SavedOwnership() const {
        // Flags come back in catalogue order. With no saved file the result is empty, which
        // differs from a file that says false.
        const auto text = Engine::Platform::Files().Read(std::string(Kind::kAsset) + ".json");
        std::vector<bool> owned;
        if (text) {
            const auto file = Core::Data::Json::parse(*text);
            for (const auto& entry : file.at("list")) {
                owned.push_back(entry.at("buyed").template get<bool>());
            }
        }
        return owned;
    }

    // Looks at both objects, so a view that shows both or neither satisfies neither this check nor
    // ShowsLocked.
    static bool ShowsUnlocked(const Item& item) {
        return item.unlocked->activeSelf() && !item.locked->activeSelf();
    }
    static bool ShowsLocked(const Item& item) {
        return item.locked->activeSelf() && !item.unlocked->activeSelf();
    }

    std::shared_ptr<typename Kind::Model> catalogue = std::make_shared<typename Kind::Model>(Kind::kAsset);
    Engine::GameObject* content = nullptr;
    Engine::Animator* animator = nullptr;
};

using ShopKinds = ::testing::Types<MaterialShop, ShapeShop>;
TYPED_TEST_SUITE(ShopTest, ShopKinds);

TYPED_TEST(ShopTest, BuildsOneViewPerEntryInCatalogueOrder) {
    const auto first = this->AddEntry("Ruby", 10);
    const auto second = this->AddEntry("Topaz", 20);
    const auto third = this->AddEntry("Opal", 30);
    auto& panel = this->OpenShop();
    ASSERT_EQ(panel.Items().size(), 3u);
    // Compares pointers, so the views must hold the catalogue's own entries and not copies.
    EXPECT_EQ(panel.Items()[0]->entry(), first);
    EXPECT_EQ(panel.Items()[1]->entry(), second);
    EXPECT_EQ(panel.Items()[2]->entry(), third);
    for (const auto& item : panel.Items()) {
        EXPECT_EQ(item->transform().parent(), &this->content->transform());
    }
    EXPECT_TRUE(this->log.lines.empty());
}

TYPED_TEST(ShopTest, ShowsPriceAndNameOfALockedEntry) {
    this->AddEntry("Ruby", 100);
    // The balance equals the price, and the button must still be interactable: the comparison
    // includes the exact amount.
    PlayerPreferences::SetCashAmount(100);
    auto& item = this->OpenShopItem(0);
    EXPECT_EQ(item.priceText->text, "100$");
    EXPECT_EQ(TypeParam::NameLabel(item)->text, "Ruby");
    EXPECT_TRUE(this->ShowsLocked(item));
    EXPECT_TRUE(item.buyButton->interactable);
}

TYPED_TEST(ShopTest, ShowsAnOwnedEntryUnlocked) {
    this->AddEntry("Ruby", 100, true);
    auto& item = this->OpenShopItem(0);
    EXPECT_TRUE(this->ShowsUnlocked(item));
}

TYPED_TEST(ShopTest, EntryDearerThanTheBalanceCannotBeBought) {
    this->AddEntry("Ruby", 100);
    // One below the price is enough to switch the button off, and Click then returns false without
    // buying.
    PlayerPreferences::SetCashAmount(99);
    auto& item = this->OpenShopItem(0);
    EXPECT_FALSE(item.buyButton->interactable);
    EXPECT_FALSE(item.buyButton->Click());
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 99.0f);
    EXPECT_TRUE(this->ShowsLocked(item));
}

TYPED_TEST(ShopTest, BuyingWithTheExactPriceUnlocksAndSaves) {
    const auto ruby = this->AddEntry("Ruby", 100);
    PlayerPreferences::SetCashAmount(100);
    auto& item = this->OpenShopItem(0);
    int purchases = 0;
    // Added after the page is open, because the item does not exist until the first frame has run.
    item.onPurchased.AddListener([&] { ++purchases; });
    ASSERT_TRUE(item.buyButton->Click());
    EXPECT_EQ(purchases, 1) << "the purchase is told (the shop's coin sound)";
    // The whole balance may be spent: 100 less 100 leaves exactly 0.
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 0.0f);
    EXPECT_TRUE(ruby->buyed);
    EXPECT_TRUE(this->ShowsUnlocked(item));
    // Ownership is written to the file by the purchase itself; the test runs no frame and makes no
    // save of its own.
    EXPECT_THAT(this->SavedOwnership(), ::testing::ElementsAre(true));
    EXPECT_EQ(this->log.Contains(Engine::LogLevel::Info, "Success"), TypeParam::kLogsPurchases);
}

TYPED_TEST(ShopTest, SecondPurchaseBeyondTheBalanceIsRefused) {
    this->AddEntry("Ruby", 60);
    const auto topaz = this->AddEntry("Topaz", 60);
    // Enough for either entry but not for both: after the first purchase 100 - 60 leaves 40, less
    // than the 60 asked for the second.
    PlayerPreferences::SetCashAmount(100);
    auto& panel = this->OpenShop();
    auto& first = *panel.Items()[0];
    auto& second = *panel.Items()[1];
    int refusedPurchases = 0;
    second.onPurchased.AddListener([&] { ++refusedPurchases; });
    ASSERT_TRUE(first.buyButton->Click());
    // Still interactable: the button was set up when the balance sufficed.
    ASSERT_TRUE(second.buyButton->Click());
    // The purchase checks the balance again when it is made, so the button's earlier state does
    // not decide. A refused one takes no money, raises no event and leaves the entry locked.
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 40.0f);
    EXPECT_FALSE(topaz->buyed);
    EXPECT_EQ(refusedPurchases, 0);
    EXPECT_TRUE(this->ShowsUnlocked(first));
    EXPECT_TRUE(this->ShowsLocked(second));
    // The file comes from the first purchase and lists both entries, the refused one still not
    // owned.
    EXPECT_THAT(this->SavedOwnership(), ::testing::ElementsAre(true, false));
    EXPECT_EQ(this->log.Contains(Engine::LogLevel::Info, "Withdraw failed"), TypeParam::kLogsPurchases);
}

TYPED_TEST(ShopTest, UpdateItemFollowsOwnership) {
    const auto ruby = this->AddEntry("Ruby", 10, true);
    auto& item = this->OpenShopItem(0);
    ruby->buyed = false;
    // Called without a frame in between: the view changes at once, and it can go back to locked as
    // well as forward to unlocked.
    item.UpdateItem();
    EXPECT_TRUE(this->ShowsLocked(item));
    ruby->buyed = true;
    item.UpdateItem();
    EXPECT_TRUE(this->ShowsUnlocked(item));
}

TYPED_TEST(ShopTest, PreviewSitsInThePlaceholderOnTheUiLayerTurnedAboutItsOwnX) {
    this->AddEntry("Ruby", 10);
    auto& item = this->OpenShopItem(0);
    Engine::GameObject* preview = item.Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->transform().parent(), &item.gemPlaceholder->transform());
    EXPECT_EQ(preview->layer, Engine::Layers::NameToLayer("UI"));
    // The angle between the two rotations allows for rounding, which an exact comparison would
    // not.
    EXPECT_LT(Engine::Quaternion::Angle(preview->transform().localRotation(), TurnedForTheShop()), 0.01f);
}

TYPED_TEST(ShopTest, FadeOutPlaysTheDeclinedAnimation) {
    // No entries were added, so this also shows that a page over an empty catalogue opens without
    // any views.
    auto& panel = this->OpenShop();
    EXPECT_TRUE(panel.Items().empty());
    panel.FadeOut();
    EXPECT_TRUE(this->animator->GetBool("Declined"));
}

using MaterialShopTest = ShopTest<MaterialShop>;
using ShapeShopTest = ShopTest<ShapeShop>;

TEST_F(MaterialShopTest, EveryPreviewIsTheStoneInTheEntrysCutMaterials) {
    const auto ruby = AddEntry("Ruby", 10);
    const auto opal = AddEntry("Opal", 10);
    auto& panel = OpenShop();
    ASSERT_EQ(panel.Items().size(), 2u);
    const std::shared_ptr<Entry> entries[] = {ruby, opal};
    // Both previews come from one shared stone template, so each instance must get its own
    // materials; setting them on something shared would leave both stones alike.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(entries[i]->name);
        Engine::GameObject* preview = panel.Items()[i]->Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->name, "Stone");
        const auto renderers =
            preview->transform().Find("Mesh")->gameObject().GetComponents<Engine::MeshRenderer>();
        ASSERT_EQ(renderers.size(), 1u);
        EXPECT_THAT(renderers[0]->materials,
                    ::testing::ElementsAre(entries[i]->cutFrontMaterial, entries[i]->cutBackMaterial));
        // The renderer on the Mesh child was reused, so none may have been added to the root.
        EXPECT_TRUE(preview->GetComponents<Engine::MeshRenderer>().empty());
    }
}

TEST_F(ShapeShopTest, EveryPreviewIsTheEntrysModelInTheShopsMaterials) {
    AddEntry("Heart", 10);
    const auto plain = AddEntry("Plain", 10);
    // A model with no renderer of its own gets one on its root.
    auto bare = ModelTemplate("BareModel", false);
    Engine::Assets::Register<Engine::Prefab>(bare->name, bare);
    // Swapped before the page opens, because the preview is built from whatever model the entry
    // has at that point.
    plain->shapeModel = bare;
    auto& panel = OpenShop();
    ASSERT_EQ(panel.Items().size(), 2u);
    EXPECT_EQ(panel.Items()[0]->Preview()->name, "HeartModel");
    EXPECT_EQ(panel.Items()[1]->Preview()->name, "BareModel");
    EXPECT_THAT(panel.Items()[1]->Preview()->GetComponents<Engine::MeshRenderer>(), ::testing::SizeIs(1));
    for (const auto& item : panel.Items()) {
        std::vector<Engine::MeshRenderer*> renderers;
        // Looks at both places where a renderer can be: on the Mesh child for HeartModel and on
        // the root for BareModel. Exactly one in total means that none was added where one already
        // existed.
        for (Engine::Transform* t :
             {&item->Preview()->transform(), item->Preview()->transform().Find("Mesh")}) {
            for (auto* r : t->gameObject().GetComponents<Engine::MeshRenderer>()) {
                renderers.push_back(r);
            }
        }
        ASSERT_EQ(renderers.size(), 1u);
        // Both items must carry the shop's two materials, front first, whether the renderer came
        // with the model or was added.
        EXPECT_THAT(renderers[0]->materials, ::testing::ElementsAre(ShapeShop::Front(), ShapeShop::Back()));
    }
}

}  // namespace
