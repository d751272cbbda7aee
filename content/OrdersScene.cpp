/*
 * Builds the order screen in one pass and wires it up; after that, components and button listeners
 * do the work. The factory is set up first because the order card and its cost label show what it
 * drew. Accepting hands the order to the panel and moves on to the raw stones, while declining
 * ends in a reload of this same scene, which builds a new factory and so offers another order. A
 * dialog for an unfinished cut waits, inactive, on a second canvas.
 */
#include "content/OrdersScene.h"

#include <tuple>

#include "content/Catalogues.h"
#include "content/OrderCostLabel.h"
#include "content/Scenes.h"
#include "content/SlideAwayClip.h"
#include "content/UiKit.h"
#include "core/scene/LoadScene.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/MainScreenGemRotation.h"
#include "game/ui/CutInProgressPanel.h"
#include "management/OrderFactory.h"
#include "ui/CashPanel.h"
#include "ui/OrderPanel.h"
#include "ui/SceneNotice.h"

namespace Content {

void BuildOrdersScene(Engine::World& world) {
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    // With no rotation set, the camera looks along +z, so the preview at z = 0 turns five units in
    // front of it.
    camera.transform().SetPosition({0, 0, -5});
    camera.AddComponent<Engine::Camera>();

    // Chooses the order on offer at creation, before the panel reads it.
    Engine::GameObject& factoryObject = world.CreateObject("Order Factory");
    // Inactive while its fields are filled in: the factory chooses an order as it comes to life,
    // and needs its catalogues by then. Activating it before the last assignment would let it draw
    // from models that are not set.
    factoryObject.SetActive(false);
    auto& factory = factoryObject.AddComponent<Management::OrderFactory>();
    factory.gemShapesModel = Catalogues::GemShapes();
    factory.gemMaterialsModel = Catalogues::GemMaterials();
    factory.jewelryShapesModel = Catalogues::JewelryShapes();
    factory.jewelryMaterialsModel = Catalogues::JewelryMaterials();
    factory.rawStoneShapesModel = Catalogues::RawStoneShapes();
    factory.successEvery = 3;
    factoryObject.SetActive(true);

    // The preview turns slowly above the card.
    Engine::GameObject& gemPlaceholder = world.CreateObject("Gem Placeholder");
    // Nothing ties this world position to the halo, which is placed on the canvas at 0.6875 of its
    // height. Moving the preview or the camera means moving the halo by hand.
    gemPlaceholder.transform().SetPosition({0, 1.1f, 0});
    gemPlaceholder.AddComponent<Game::Controls::MainScreenGemRotation>().rotationSpeed = 30;

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Label(root, "Title", "New order", {{0.5f, 0.86f}, {800, 90}}, UiKit::kMuted).bold = true;
    // A soft halo, two rings of light, where the preview turns (over the placeholder's spot).
    for (const auto& [name, size, alpha] :
         {std::tuple{"Gem Halo", 500.0f, 0.05f}, {"Gem Glow", 320.0f, 0.07f}}) {
        // Both circles share one centre, so their alphas add up where they overlap: about 0.12
        // within the inner 320 and 0.05 in the ring out to 500, before the bottom tint.
        auto& halo = UiKit::Element(root, name, {{0.5f, 0.6875f}, {size, size}})
                         .gameObject()
                         .AddComponent<Engine::Image>();
        halo.shape = Engine::ImageShape::Circle;
        halo.color = Engine::Color(0.78f, 0.84f, 1.0f, alpha);
        halo.bottomTint = Engine::Color(1, 1, 1, 0.4f);
    }

    Engine::Image& card = UiKit::Panel(root, "Order Card", {{0.5f, 0.36f}, {960, 760}}, UiKit::kPanel);
    Engine::Transform& cardRoot = card.transform();
    auto& animator = card.gameObject().AddComponent<Engine::Animator>();
    auto& panel = card.gameObject().AddComponent<UI::OrderPanel>();
    // The panel works with the same factory that the end of the slide clears below, so the order
    // shown is the one discarded.
    panel.orderFactory = &factory;
    panel.acceptedOrders = Catalogues::AcceptedOrders();
    panel.gemPlaceholder = &gemPlaceholder;
    panel.animator = &animator;
    // Header: the order number on the left, what it pays on the right.
    Engine::Text& orderCaption =
        UiKit::Label(cardRoot, "Order Caption", "Order", {{0.2f, 0.9f}, {300, 60}}, UiKit::kMuted);
    // Captions and values differ in width, so their centres are chosen to line up the outer edges.
    // On the 960 wide card the caption starts at 192 - 150 = 42 and the number at 288 - 250 = 38;
    // on the right they end at 918 and 922. The number and cost boxes overlap in the middle, and
    // the opposite alignments keep short texts apart.
    orderCaption.alignment = Engine::TextAlignment::Left;
    panel.orderNumberText = &UiKit::Label(cardRoot, "Order Number", "", {{0.3f, 0.82f}, {500, 80}});
    panel.orderNumberText->alignment = Engine::TextAlignment::Left;
    panel.orderNumberText->bold = true;
    Engine::Text& costCaption =
        UiKit::Label(cardRoot, "Cost Caption", "Order value", {{0.8f, 0.9f}, {300, 60}}, UiKit::kMuted);
    costCaption.alignment = Engine::TextAlignment::Right;
    Engine::Text& cost = UiKit::Label(cardRoot, "Order Cost", "", {{0.7f, 0.82f}, {500, 80}}, UiKit::kGold);
    cost.alignment = Engine::TextAlignment::Right;
    cost.bold = true;
    card.gameObject().AddComponent<OrderCostLabel>().label = &cost;
    UiKit::Bar(cardRoot, "Divider", {{0.5f, 0.74f}, {860, 4}}, Engine::Color(1, 1, 1, 0.12f));

    UiKit::Label(cardRoot, "Shape Caption", "Shape", {{0.5f, 0.685f}, {800, 56}}, UiKit::kMuted);
    panel.gemShapeText = &UiKit::Label(cardRoot, "Gem Shape", "", {{0.5f, 0.62f}, {880, 84}});
    UiKit::Label(cardRoot, "Material Caption", "Material", {{0.5f, 0.535f}, {800, 56}}, UiKit::kMuted);
    panel.gemMaterialText = &UiKit::Label(cardRoot, "Gem Material", "", {{0.5f, 0.47f}, {880, 84}});
    UiKit::Label(cardRoot, "Piece Caption", "Set in", {{0.5f, 0.385f}, {800, 56}}, UiKit::kMuted);
    panel.jewelryText = &UiKit::Label(cardRoot, "Jewelry Piece", "", {{0.5f, 0.32f}, {880, 84}});

    auto& accept =
        UiKit::Button(cardRoot, "Accept Button", "Accept", {{0.73f, 0.13f}, {400, 150}}, UiKit::kAccept);
    panel.acceptButton = &accept;
    UiKit::MainAction(accept);
    // Registered ahead of the scene load, since the raw-stone scene turns back when it finds no
    // order in progress.
    accept.onClick.AddListener(&panel, &UI::OrderPanel::AcceptOrder);
    UiKit::LoadOnClick(accept, kRawStonesScene);

    // Declining slides the card away, then discards the order and draws the next one.
    auto& decline =
        UiKit::Button(cardRoot, "Decline Button", "Decline", {{0.27f, 0.13f}, {400, 150}}, UiKit::kDecline);
    // No scene load is attached to this button. The panel and the slide clip hold the same
    // animator, and the reload hangs on the clip's end, so the card has time to leave the screen.
    decline.onClick.AddListener(&panel, &UI::OrderPanel::DeclineOrder);
    auto& slide = card.gameObject().AddComponent<SlideAwayClip>();
    slide.animator = &animator;
    auto& redraw = card.gameObject().AddComponent<Core::LoadScene>();
    redraw.sceneName = kOrdersScene;
    // Clearing has to come before the reload: the order on offer outlives the scene, and the
    // rebuilt screen would otherwise meet the declined order again.
    slide.onFinished.AddListener(&factory, &Management::OrderFactory::ClearCurrentOrder);
    slide.onFinished.AddListener(&redraw, &Core::LoadScene::Load);

    UiKit::CashPanel(root);

    // Why the player was sent back here, when a screen did.
    Engine::Image& strip = UiKit::Panel(root, "Scene Notice", {{0.5f, 0.95f}, {1000, 120}}, UiKit::kPanel);
    auto& notice = strip.gameObject().AddComponent<UI::SceneNotice>();
    notice.panel = &strip.gameObject();
    notice.text = &UiKit::Label(strip.transform(), "Scene Notice Text", "", {{0.5f, 0.5f}, {960, 100}});

    // A level left in progress comes first: continue it, or discard it and take the orders on offer.
    Engine::GameObject& resumeCanvas = UiKit::Canvas(world, "Cut In Progress Canvas", 50);
    Engine::RectTransform& resume = UiKit::Fill(resumeCanvas.transform(), "Cut In Progress", 0, true);
    // Children added from here on stay hidden with it, whatever their own active flag says.
    resume.gameObject().SetActive(false);
    // Created before the card so that it lies behind it; at alpha 0.7 the order screen still shows
    // through faintly.
    auto& dim = UiKit::Fill(resume.transform(), "Dim").gameObject().AddComponent<Engine::Image>();
    dim.color = Engine::Color(0.02f, 0.01f, 0.06f, 0.7f);
    Engine::Image& resumeCard = UiKit::Panel(resume.transform(), "Cut In Progress Card",
                                             {{0.5f, 0.5f}, {940, 820}}, UiKit::kPanelLight);
    Engine::Transform& resumeRoot = resumeCard.transform();
    UiKit::Label(resumeRoot, "Title", "A cut in progress", {{0.5f, 0.85f}, {860, 110}}, UiKit::kGold).bold =
        true;
    // Sits on the canvas, which stays active, and not on the hidden element, so it can run and
    // decide while the dialog is not showing.
    auto& resumePanel = resumeCanvas.AddComponent<UI::CutInProgressPanel>();
    resumePanel.acceptedOrders = Catalogues::AcceptedOrders();
    resumePanel.panel = &resume.gameObject();
    resumePanel.text = &UiKit::Label(resumeRoot, "Text", "", {{0.5f, 0.6f}, {840, 260}});
    resumePanel.text->fontSize = 50;
    // Goes straight to the level, skipping the choice of a stone.
    UiKit::LoadOnClick(UiKit::Button(resumeRoot, "Continue Cut Button", "Continue your cut",
                                     {{0.5f, 0.33f}, {760, 150}}, UiKit::kAccept),
                       kLevelScene);
    auto& discard = UiKit::Button(resumeRoot, "Discard Cut Button", "Discard it", {{0.5f, 0.13f}, {760, 130}},
                                  UiKit::kDecline);
    // Unlike continuing, this loads no scene here; whatever follows the discard is up to the
    // panel's handler.
    discard.onClick.AddListener(&resumePanel, &UI::CutInProgressPanel::Discard);

    // Children of the canvas, not of the card, so they stay in place while a declined card slides
    // away.
    UiKit::LoadOnClick(
        UiKit::Button(root, "Shop Button", "Shop", EdgeBar({0.27f, 0.06f}, {440, 140}), UiKit::kSecondary),
        kShopScene);
    UiKit::LoadOnClick(UiKit::Button(root, "Settings Button", "Settings", EdgeBar({0.73f, 0.06f}, {440, 140}),
                                     UiKit::kSecondary),
                       kSettingsScene);
}

}  // namespace Content
