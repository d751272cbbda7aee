#include "content/ShopScene.h"

#include <memory>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/SlideAwayClip.h"
#include "content/UiKit.h"
#include "core/scene/LoadScene.h"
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
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/CashPanel.h"
#include "ui/ShopGemMaterialItem.h"
#include "ui/ShopGemMaterialsPanel.h"
#include "ui/ShopGemShapeItem.h"
#include "ui/ShopGemShapesPanel.h"

namespace Content {

namespace {
constexpr float kItemHeight = 160;
constexpr float kItemSpacing = 8;
// The stone shown in every material preview.
constexpr const char* kMaterialPreviewStone = "Gem Round Brilliant";

// The parts every item view has, laid out on the template's root. The price and the buy button sit
// inside "Locked", so an owned entry cannot be bought twice.
struct ItemParts {
    Engine::GameObject* gemPlaceholder;
    Engine::GameObject* locked;
    Engine::GameObject* unlocked;
    Engine::Text* name;
    Engine::Text* price;
    Engine::Button* buy;
};

ItemParts BuildItemView(Engine::GameObject& root) {
    root.layer = Engine::Layers::NameToLayer("UI");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = Engine::Vector2(1000, kItemHeight);
    rect.raycastTarget = false;
    Engine::Transform& t = root.transform();
    ItemParts parts{};
    UiKit::Panel(t, "Background", {{0.5f, 0.5f}, {1000, kItemHeight}}, UiKit::kPanel);
    parts.gemPlaceholder = &UiKit::Element(t, "Gem Placeholder", {{0.1f, 0.5f}, {140, 140}}).gameObject();
    parts.name = &UiKit::Label(t, "Name", "", {{0.4f, 0.5f}, {380, 100}});
    Engine::RectTransform& locked = UiKit::Fill(t, "Locked");
    locked.gameObject().SetActive(false);
    parts.locked = &locked.gameObject();
    parts.price = &UiKit::Label(locked.transform(), "Price", "", {{0.68f, 0.5f}, {180, 100}}, UiKit::kMuted);
    parts.buy = &UiKit::Button(locked.transform(), "Buy Button", "Buy", {{0.88f, 0.5f}, {200, 120}});
    Engine::RectTransform& unlocked = UiKit::Fill(t, "Unlocked");
    unlocked.gameObject().SetActive(false);
    parts.unlocked = &unlocked.gameObject();
    UiKit::Label(unlocked.transform(), "Owned", "Owned", {{0.8f, 0.5f}, {300, 100}}, UiKit::kMuted);
    return parts;
}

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
    material->cull = back ? Engine::CullMode::Front : Engine::CullMode::Back;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// A template of item views of type View (ShopGemMaterialItem or ShopGemShapeItem): the common parts
// wired here, the entry-specific fields by `configure`. Buying refreshes the scene's cash display.
template <class View, class Configure>
std::shared_ptr<const Engine::Prefab> ItemTemplate(const char* name, Engine::Ref<UI::CashPanel> cash,
                                                   Configure configure) {
    return std::make_shared<Engine::Prefab>(
        Engine::Prefab{name, [cash, configure](Engine::GameObject& item) {
                           const ItemParts parts = BuildItemView(item);
                           auto& view = item.AddComponent<View>();
                           view.gemPlaceholder = parts.gemPlaceholder;
                           view.locked = parts.locked;
                           view.unlocked = parts.unlocked;
                           view.priceText = parts.price;
                           view.buyButton = parts.buy;
                           configure(view, parts);
                           parts.buy->onClick.AddListener(&view, &View::Buy);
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
    Engine::RectTransform& list = UiKit::Fill(page.transform(), "Items");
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

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -5});
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Panel(root, "Background", {{0.5f, 0.5f}, {UiKit::kWidth, UiKit::kHeight}},
                 Engine::Color(0.05f, 0.05f, 0.08f, 1));

    Engine::Image& cashBox = UiKit::Panel(root, "Cash Panel", {{0.5f, 0.95f}, {600, 110}}, UiKit::kPanel);
    auto& cash = cashBox.gameObject().AddComponent<UI::CashPanel>();
    cash.cashAmount = &UiKit::Label(cashBox.transform(), "Cash Amount", "", {{0.5f, 0.5f}, {560, 100}});
    const Engine::Ref<UI::CashPanel> cashRef(&cash);

    // Both pages go away together when the shop is closed.
    Engine::RectTransform& pages = UiKit::Fill(root, "Shop Pages");
    auto& animator = pages.gameObject().AddComponent<Engine::Animator>();

    Engine::RectTransform& materialsPage = Page(pages.transform(), "Materials Page");
    auto& materials = materialsPage.gameObject().AddComponent<UI::ShopGemMaterialsPanel>();
    materials.gemMaterials = Catalogues::GemMaterials();
    materials.panel = &materialsPage.transform().Find("Items")->gameObject();
    materials.animator = &animator;
    auto stone = Engine::Assets::Find<Engine::Prefab>(kMaterialPreviewStone);
    materials.itemTemplate = ItemTemplate<UI::ShopGemMaterialItem>(
        "Shop Gem Material Item", cashRef, [stone](UI::ShopGemMaterialItem& view, const ItemParts& parts) {
            view.gemMaterials = Catalogues::GemMaterials();
            view.stoneTemplate = stone;
            view.materialName = parts.name;
        });

    Engine::RectTransform& shapesPage = Page(pages.transform(), "Shapes Page");
    shapesPage.gameObject().SetActive(false);
    auto& shapes = shapesPage.gameObject().AddComponent<UI::ShopGemShapesPanel>();
    shapes.gemShapes = Catalogues::GemShapes();
    shapes.panel = &shapesPage.transform().Find("Items")->gameObject();
    shapes.animator = &animator;
    auto front = PreviewMaterial("Shop Shape Front", Engine::Color(0.85f, 0.9f, 1.0f, 0.85f), false);
    auto back = PreviewMaterial("Shop Shape Back", Engine::Color(0.6f, 0.65f, 0.8f, 0.85f), true);
    shapes.itemTemplate = ItemTemplate<UI::ShopGemShapeItem>(
        "Shop Gem Shape Item", cashRef, [front, back](UI::ShopGemShapeItem& view, const ItemParts& parts) {
            view.gemShapes = Catalogues::GemShapes();
            view.cutFrontMaterial = front;
            view.cutBackMaterial = back;
            view.shapeNameText = parts.name;
        });

    // Tabs: one page at a time.
    Engine::GameObject& materialsObject = materialsPage.gameObject();
    Engine::GameObject& shapesObject = shapesPage.gameObject();
    auto& materialsTab =
        UiKit::Button(pages.transform(), "Materials Tab", "Materials", {{0.27f, 0.86f}, {460, 130}});
    materialsTab.onClick.AddListener(materialsTab, [&materialsObject, &shapesObject] {
        shapesObject.SetActive(false);
        materialsObject.SetActive(true);
    });
    auto& shapesTab = UiKit::Button(pages.transform(), "Shapes Tab", "Shapes", {{0.73f, 0.86f}, {460, 130}});
    shapesTab.onClick.AddListener(shapesTab, [&materialsObject, &shapesObject] {
        materialsObject.SetActive(false);
        shapesObject.SetActive(true);
    });

    auto& close = UiKit::Button(root, "Close Button", "Back", {{0.5f, 0.05f}, {600, 140}});
    close.onClick.AddListener(&materials, &UI::ShopGemMaterialsPanel::FadeOut);
    close.onClick.AddListener(&shapes, &UI::ShopGemShapesPanel::FadeOut);
    auto& slide = pages.gameObject().AddComponent<SlideAwayClip>();
    slide.animator = &animator;
    slide.offset = Engine::Vector2(0, -UiKit::kHeight);
    auto& toOrders = pages.gameObject().AddComponent<Core::LoadScene>();
    toOrders.sceneName = kOrdersScene;
    slide.onFinished.AddListener(&toOrders, &Core::LoadScene::Load);
}

}  // namespace Content
