/*
 * Builds the shop from two pages that share one row layout, one cash display and one coin sound.
 * ItemTemplate wraps BuildItemView and a per-page configure function into a prefab; each page's
 * panel receives that prefab, its catalogue and the "Items" list. A purchase plays the coin and
 * flare through the view's onPurchased, while the buy button itself refreshes the cash. Closing
 * calls FadeOut on both panels; the slide clips watch the same animator, and the pages' clip loads
 * the order scene when it finishes.
 */
#include "content/ShopScene.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/SlideAwayClip.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "content/UnlockFlare.h"
#include "core/scene/LoadScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "game/controls/MainScreenGemRotation.h"
#include "ui/CashPanel.h"
#include "ui/ShopGemMaterialItem.h"
#include "ui/ShopGemMaterialsPanel.h"
#include "ui/ShopGemShapeItem.h"
#include "ui/ShopGemShapesPanel.h"

namespace Content {

namespace {
// Height of a shape row only; the spacing below applies to both pages.
constexpr float kItemHeight = 160;
constexpr float kItemSpacing = 8;
// The materials are fewer than the shapes: their rows are taller, with a larger preview and a line about
// the look.
constexpr float kMaterialItemHeight = 210;
// Share of its well the turning preview fills.
constexpr float kPreviewFill = 0.8f;

// Compares whole names, case included: "Ruby" gives "Deep warm red", while "ruby" matches no row
// and falls through to the last return. A material added to the catalogue needs its row here to
// get a line of its own.
std::string DescribeMaterial(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kLooks[] = {
        {"Ruby", "Deep warm red"},       {"Amethyst", "Cool clear violet"}, {"Topaz", "Bright honey gold"},
        {"Sapphire", "Deep royal blue"}, {"Emerald", "Rich soft green"},    {"Diamond", "Colourless fire"},
    };
    for (const auto& [material, look] : kLooks) {
        if (material == name) {
            return std::string(look);
        }
    }
    return "";
}
// The stone shown in every material preview.
constexpr const char* kMaterialPreviewStone = "Gem Round Brilliant";

// The parts every item view has, laid out on the template's root. The price and the buy button sit
// inside "Locked", so an owned entry cannot be bought twice.
struct ItemParts {
    // Borrowed pointers into the item's own object tree: the struct owns nothing and serves only
    // to hand the parts to the view.
    Engine::GameObject* gemPlaceholder;
    Engine::GameObject* locked;
    Engine::GameObject* unlocked;
    Engine::Text* name;
    Engine::Text* price;
    Engine::Button* buy;
    Engine::Text* description;  ///< Only in rows built with one.
};

// Both state groups are left inactive, so a fresh row shows neither price nor badge until one of
// them is switched on. They cover the same right-hand part of the row, so only one should be
// active at a time.
ItemParts BuildItemView(Engine::GameObject& root, float height, bool described) {
    root.layer = Engine::Layers::NameToLayer("UI");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = Engine::Vector2(1000, height);
    rect.raycastTarget = false;
    Engine::Transform& t = root.transform();
    // The braces null every pointer, which is what description stays in a row built without one.
    ItemParts parts{};
    Engine::Image& background = UiKit::Panel(t, "Background", {{0.5f, 0.5f}, {1000, height}}, UiKit::kPanel);
    background.cornerRadius = 36;
    background.shadow = 8;
    // The preview turns in a round well on the left.
    const float wellSize = height - 24;
    // Positions are shares of the 1000-unit row, so half the well is wellSize / 2000 and its left
    // edge stays at 0.02 for any height. A row of 160 has a well of 136 centred at 0.088; a row of
    // 210 has one of 186 centred at 0.113.
    const float wellX = 0.02f + wellSize / 2000;
    auto& well = UiKit::Element(t, "Gem Well", {{wellX, 0.5f}, {wellSize, wellSize}})
                     .gameObject()
                     .AddComponent<Engine::Image>();
    well.shape = Engine::ImageShape::Circle;
    well.color = Engine::Color(0.36f, 0.31f, 0.62f, 1);
    well.bottomTint = Engine::Color(0.55f, 0.55f, 0.65f, 1);
    // The placeholder is a sibling of the well, not the well itself, so the rotation turns the
    // preview alone. In a well of 136 it measures 108.8.
    parts.gemPlaceholder =
        &UiKit::Element(t, "Gem Placeholder",
                        {{wellX, 0.5f}, {wellSize * kPreviewFill, wellSize * kPreviewFill}})
             .gameObject();
    parts.gemPlaceholder->AddComponent<Game::Controls::MainScreenGemRotation>().rotationSpeed = 24;
    // Starts from the well's right edge. The name is 360 wide, so its centre 0.214 further on puts
    // its left edge 0.034 past the well: at 0.19 in a row of 160 and 0.24 in a row of 210.
    const float textX = wellX + wellSize / 2000 + 0.214f;
    parts.name = &UiKit::Label(t, "Name", "", {{textX, described ? 0.66f : 0.5f}, {360, 90}});
    parts.name->alignment = Engine::TextAlignment::Left;
    parts.name->bold = true;
    parts.name->fontSize = 50;
    if (described) {
        // This label is 60 units narrower than the name, so its centre moves 30 units (0.03) left
        // to keep both left edges in line.
        parts.description =
            &UiKit::Label(t, "Description", "", {{textX - 0.03f, 0.3f}, {300, 70}}, UiKit::kMuted);
        parts.description->alignment = Engine::TextAlignment::Left;
        parts.description->fontSize = 32;
    }
    Engine::RectTransform& locked = UiKit::Fill(t, "Locked");
    locked.gameObject().SetActive(false);
    parts.locked = &locked.gameObject();
    // Right-aligned to end at 0.74, just short of the button's left edge at 0.765, so prices of
    // different lengths keep the same gap.
    parts.price = &UiKit::Label(locked.transform(), "Price", "", {{0.645f, 0.5f}, {190, 90}}, UiKit::kGold);
    parts.price->alignment = Engine::TextAlignment::Right;
    parts.price->bold = true;
    parts.price->fontSize = 50;
    parts.buy =
        &UiKit::Button(locked.transform(), "Buy Button", "Buy", {{0.87f, 0.5f}, {210, 110}}, UiKit::kAccept);
    Engine::RectTransform& unlocked = UiKit::Fill(t, "Unlocked");
    unlocked.gameObject().SetActive(false);
    parts.unlocked = &unlocked.gameObject();
    Engine::Image& badge = UiKit::Bar(unlocked.transform(), "Owned Badge", {{0.84f, 0.5f}, {250, 90}},
                                      Engine::Color(0.2f, 0.72f, 0.45f, 0.25f));
    // Sits on the row's root because ItemTemplate looks it up there with GetComponent.
    auto& flare = root.AddComponent<UnlockFlare>();
    flare.well = &well;
    flare.badge = &badge.gameObject();
    UiKit::Label(badge.transform(), "Owned", "Owned", {{0.5f, 0.5f}, {230, 80}},
                 Engine::Color(0.55f, 0.95f, 0.7f, 1))
        .bold = true;
    return parts;
}

// Finds the material by name or creates and registers it. Once a name is registered, the colour
// and the side passed here are ignored, so a different look needs a different name.
std::shared_ptr<const Engine::Material> PreviewMaterial(const char* name, Engine::Color color, bool back) {
    if (auto existing = Engine::Assets::Find<Engine::Material>(name)) {
        return existing;
    }
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    // As a cut gem: the back faces solid first, the front faces blended over them.
    material->transparent = !back;
    material->shading = Engine::Shading::FacetedGem;
    // Culling names the side left out: the back material drops the front faces and so draws the
    // inner side of the stone.
    material->cull = back ? Engine::CullMode::Front : Engine::CullMode::Back;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// A template of item views of type View (ShopGemMaterialItem or ShopGemShapeItem): the common parts
// wired here, the entry-specific fields by `configure`. Buying refreshes the scene's cash display; a paid
// purchase rings the coin.
template <class View, class Configure>
std::shared_ptr<const Engine::Prefab> ItemTemplate(const char* name, float height, bool described,
                                                   Engine::Ref<UI::CashPanel> cash,
                                                   Engine::Ref<Engine::AudioSource> coin,
                                                   Configure configure) {
    // The lambda runs when the prefab builds an item, which can be long after this function has
    // returned, so it captures everything by value. The cash and the coin are held as Refs and
    // tested before each use.
    return std::make_shared<Engine::Prefab>(
        Engine::Prefab{name, [height, described, cash, coin, configure](Engine::GameObject& item) {
                           const ItemParts parts = BuildItemView(item, height, described);
                           auto& view = item.AddComponent<View>();
                           view.gemPlaceholder = parts.gemPlaceholder;
                           view.locked = parts.locked;
                           view.unlocked = parts.unlocked;
                           view.priceText = parts.price;
                           view.buyButton = parts.buy;
                           configure(view, parts);
                           // The unlock moment: the coin, the preview's flare and the badge popping in.
                           const Engine::Ref<UnlockFlare> flare(item.GetComponent<UnlockFlare>());
                           view.onPurchased.AddListener(view, [coin, flare] {
                               if (coin) {
                                   coin->Play();
                               }
                               if (flare) {
                                   flare->Play();
                               }
                           });
                           parts.buy->onClick.AddListener(&view, &View::Buy);
                           // Runs on every press, whether or not Buy went through; the coin and
                           // the flare wait for onPurchased. The new sum exists only once Buy has
                           // run, so keep this listener after it.
                           parts.buy->onClick.AddListener(*parts.buy, [cash] {
                               if (cash) {
                                   cash->UpdateValue();
                               }
                           });
                       }});
}

// A page: the list its panel fills, stretched between the tabs and the close button.
Engine::RectTransform& Page(Engine::Transform& parent, const char* name) {
    Engine::RectTransform& page = UiKit::Fill(parent, name);
    // BuildShopScene finds this child by its name and dereferences the result at once, so the name
    // has to change in both places together.
    Engine::RectTransform& list = UiKit::Fill(page.transform(), "Items");
    // With both offsets at zero the list's edges lie exactly on these anchors: the middle 72% of
    // the page's height, under the tabs centred at 0.86 and over the close button at 0.05.
    list.anchorMin = Engine::Vector2(0, 0.1f);
    list.anchorMax = Engine::Vector2(1, 0.82f);
    list.SetOffsetMin(Engine::Vector2(0, 0));
    list.SetOffsetMax(Engine::Vector2(0, 0));
    auto& layout = list.gameObject().AddComponent<Engine::VerticalLayoutGroup>();
    layout.spacing = kItemSpacing;
    return page;
}
}  // namespace

void BuildShopScene(Engine::World& world) {
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -5});
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Background(root);
    UI::CashPanel& cash = UiKit::CashPanel(root);
    // Made before the pages because both item templates capture it, as they do the coin's Ref.
    const Engine::Ref<UI::CashPanel> cashRef(&cash);
    auto& coin = cash.gameObject().AddComponent<Engine::AudioSource>();
    coin.clip = Sounds::kCoin;
    // One source serves all rows. It must stay silent when the scene opens and play only from a
    // purchase.
    coin.playOnAwake = false;
    cash.gameObject().AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    const Engine::Ref<Engine::AudioSource> coinRef(&coin);

    // Both pages go away together when the shop is closed.
    Engine::RectTransform& pages = UiKit::Fill(root, "Shop Pages");
    // Shared by both panels and both slide clips. The clips keep their default parameter,
    // "Declined", so one change of it moves the pages and the close button.
    auto& animator = pages.gameObject().AddComponent<Engine::Animator>();

    Engine::RectTransform& materialsPage = Page(pages.transform(), "Materials Page");
    auto& materials = materialsPage.gameObject().AddComponent<UI::ShopGemMaterialsPanel>();
    materials.gemMaterials = Catalogues::GemMaterials();
    materials.panel = &materialsPage.transform().Find("Items")->gameObject();
    materials.animator = &animator;
    // Looked up once and shared by the material rows. The prefab has to be registered before this
    // scene is built, or the rows get a null template.
    auto stone = Engine::Assets::Find<Engine::Prefab>(kMaterialPreviewStone);
    materials.itemTemplate = ItemTemplate<UI::ShopGemMaterialItem>(
        "Shop Gem Material Item", kMaterialItemHeight, true, cashRef, coinRef,
        [stone](UI::ShopGemMaterialItem& view, const ItemParts& parts) {
            view.gemMaterials = Catalogues::GemMaterials();
            view.stoneTemplate = stone;
            view.materialName = parts.name;
            // Set only because this template asks for described rows; with false there it would be
            // null.
            view.descriptionText = parts.description;
            view.describe = &DescribeMaterial;
        });

    Engine::RectTransform& shapesPage = Page(pages.transform(), "Shapes Page");
    // Starts hidden, in step with the tab colours below: materials lit, shapes dim.
    shapesPage.gameObject().SetActive(false);
    auto& shapes = shapesPage.gameObject().AddComponent<UI::ShopGemShapesPanel>();
    shapes.gemShapes = Catalogues::GemShapes();
    shapes.panel = &shapesPage.transform().Find("Items")->gameObject();
    shapes.animator = &animator;
    // The template's lambda keeps both shared pointers, so the materials live at least as long as
    // the template.
    auto front = PreviewMaterial("Shop Shape Front", Engine::Color(0.85f, 0.9f, 1.0f, 0.85f), false);
    auto back = PreviewMaterial("Shop Shape Back", Engine::Color(0.6f, 0.65f, 0.8f, 0.85f), true);
    shapes.itemTemplate =
        ItemTemplate<UI::ShopGemShapeItem>("Shop Gem Shape Item", kItemHeight, false, cashRef, coinRef,
                                           [front, back](UI::ShopGemShapeItem& view, const ItemParts& parts) {
                                               view.gemShapes = Catalogues::GemShapes();
                                               view.cutFrontMaterial = front;
                                               view.cutBackMaterial = back;
                                               view.shapeNameText = parts.name;
                                           });

    // Tabs: one page at a time.
    Engine::GameObject& materialsObject = materialsPage.gameObject();
    Engine::GameObject& shapesObject = shapesPage.gameObject();
    // The tab of the page shown is lit, the other one dim.
    auto& materialsTab = UiKit::Button(pages.transform(), "Materials Tab", "Materials",
                                       {{0.27f, 0.86f}, {460, 120}}, UiKit::kSecondary);
    auto& shapesTab = UiKit::Button(pages.transform(), "Shapes Tab", "Shapes", {{0.73f, 0.86f}, {460, 120}},
                                    UiKit::kPanelLight);
    Engine::Image& materialsLook = *materialsTab.gameObject().GetComponent<Engine::Image>();
    Engine::Image& shapesLook = *shapesTab.gameObject().GetComponent<Engine::Image>();
    // Each tab sets both pages and both colours outright instead of flipping them, so clicking the
    // lit tab again changes nothing. The old page is hidden before the new one is shown, so the
    // two lists are not active together.
    materialsTab.onClick.AddListener(materialsTab,
                                     [&materialsObject, &shapesObject, &materialsLook, &shapesLook] {
                                         shapesObject.SetActive(false);
                                         materialsObject.SetActive(true);
                                         materialsLook.color = UiKit::kSecondary;
                                         shapesLook.color = UiKit::kPanelLight;
                                     });
    shapesTab.onClick.AddListener(shapesTab, [&materialsObject, &shapesObject, &materialsLook, &shapesLook] {
        materialsObject.SetActive(false);
        shapesObject.SetActive(true);
        materialsLook.color = UiKit::kPanelLight;
        shapesLook.color = UiKit::kSecondary;
    });

    auto& close =
        UiKit::Button(root, "Close Button", "Back", EdgeBar({0.5f, 0.05f}, {600, 140}), UiKit::kSecondary);
    close.onClick.AddListener(&materials, &UI::ShopGemMaterialsPanel::FadeOut);
    // Only one page is visible, but both panels are told, so closing works the same from either
    // tab.
    close.onClick.AddListener(&shapes, &UI::ShopGemShapesPanel::FadeOut);
    auto& slide = pages.gameObject().AddComponent<SlideAwayClip>();
    slide.animator = &animator;
    // One full canvas height downwards, which carries the pages off the screen from wherever they
    // stand.
    slide.offset = Engine::Vector2(0, -UiKit::kHeight);
    auto& toOrders = pages.gameObject().AddComponent<Core::LoadScene>();
    toOrders.sceneName = kOrdersScene;
    // Leaving waits for the slide's end, 0.35 seconds by default. Only this clip is wired to the
    // load; the button's clip has no listener, so the order scene is requested once.
    slide.onFinished.AddListener(&toOrders, &Core::LoadScene::Load);
    // The button goes down with the pages, so the rows never pass under it.
    auto& closeSlide = close.gameObject().AddComponent<SlideAwayClip>();
    closeSlide.animator = &animator;
    // The same offset and the same default duration keep the button level with the pages all the
    // way down.
    closeSlide.offset = slide.offset;
}

}  // namespace Content
