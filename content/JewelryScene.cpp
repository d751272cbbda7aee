#include "content/JewelryScene.h"

#include <string>

#include "content/Catalogues.h"
#include "content/Effects.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/StartScene.h"
#include "content/UiKit.h"
#include "core/scene/LoadScene.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/action_chain/Delay.h"
#include "game/action_chain/OnSceneLoad.h"
#include "game/controls/GemAndJewelryController.h"
#include "game/controls/GemSetting.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateJewelry.h"
#include "ui/Reclamations.h"
#include "ui/ShootMeter.h"

namespace Content {

namespace {
// Where the gem waits above its seat; the push lowers it by this much into the setting.
constexpr float kGemHeight = 1.2f;
// Half the meter's green target, degrees either side of the middle.
constexpr float kTargetDegrees = 12;
}  // namespace

void BuildJewelryScene(Engine::World& world) {
    Engine::Layers::Define(8, "GemShape");
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);
    const auto orders = Catalogues::AcceptedOrders();

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    // Far enough, and looking down enough, that the ring's band stays clear of the meter below it and the
    // gem of the header; from a little above, so the ring shows its round.
    camera.transform().SetPosition({0, 0.45f, -6.8f});
    camera.transform().SetRotation(Engine::Quaternion::Euler(7, 0, 0));
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& gemPlaceholder = world.CreateObject("Gem Placeholder");
    gemPlaceholder.transform().SetPosition({0, kGemHeight, 0});
    // Held as the turn holds it from the first frame: face up over the seat.
    gemPlaceholder.transform().SetRotation(Engine::Quaternion::Euler(-90, 0, 0));
    gemPlaceholder.AddComponent<Engine::Animator>();
    gemPlaceholder.AddComponent<Game::Instantiating::InstantiateGemResult>().acceptedOrders = orders;
    Engine::GameObject& jewelryPlaceholder = world.CreateObject("Jewelry Placeholder");
    jewelryPlaceholder.AddComponent<Engine::Animator>();
    jewelryPlaceholder.AddComponent<Game::Instantiating::InstantiateJewelry>().acceptedOrders = orders;

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    Engine::Image& header = UiKit::Panel(root, "Header", EdgeBar({0.5f, 0.9f}, {960, 250}), UiKit::kPanel);
    header.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(header.transform(), "Title", "Set the gem", {{0.5f, 0.68f}, {880, 110}}).bold = true;
    UiKit::Label(header.transform(), "Hint", "Press when the gem and its setting line up.",
                 {{0.5f, 0.28f}, {880, 100}}, UiKit::kMuted)
        .fontSize = 44;
    // The meter: a half dial with the aim marked at the top; the pointer swings about its foot.
    Engine::RectTransform& meterFrame = UiKit::Element(root, "Meter", {{0.5f, 0.25f}, {700, 200}});
    auto dial = [&](const char* name, float diameter, Engine::Color color, float degrees,
                    float startDegrees) {
        Engine::RectTransform& rect =
            UiKit::Element(meterFrame.transform(), name, {{0.5f, 0.0f}, {diameter, diameter}});
        // The fill runs clockwise from the top; turning the rect counter-clockwise moves its start.
        rect.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, startDegrees));
        auto& image = rect.gameObject().AddComponent<Engine::Image>();
        image.shape = Engine::ImageShape::Circle;
        image.fillMethod = Engine::FillMethod::Radial;
        image.SetFillAmount(degrees / 360.0f);
        image.color = color;
        return &image;
    };
    dial("Dial", 440, UiKit::kPanel, 180, 90);
    dial("Dial Face", 400, UiKit::kPanelLight, 180, 90);
    dial("Aim", 400, Engine::Color(0.27f, 0.78f, 0.49f, 1), 2 * kTargetDegrees, kTargetDegrees);
    auto& hub = UiKit::Element(meterFrame.transform(), "Hub", {{0.5f, 0.0f}, {56, 56}})
                    .gameObject()
                    .AddComponent<Engine::Image>();
    hub.shape = Engine::ImageShape::Circle;
    hub.color = UiKit::kGold;
    Engine::RectTransform& pointer =
        UiKit::Element(meterFrame.transform(), "Pointer", {{0.5f, 0.0f}, {16, 180}});
    pointer.pivot = Engine::Vector2(0.5f, 0);
    auto& needle = pointer.gameObject().AddComponent<Engine::Image>();
    needle.shape = Engine::ImageShape::RoundedRectangle;
    needle.cornerRadius = 8;
    needle.color = UiKit::kText;
    auto& meter = meterFrame.gameObject().AddComponent<UI::ShootMeter>();
    meter.pointerPlaceholder = &pointer.gameObject();
    meter.angle = 60;
    meter.speed = 2.5f;

    Engine::GameObject& controllerObject = world.CreateObject("Gem And Jewelry");
    auto& controller = controllerObject.AddComponent<Game::Controls::GemAndJewelryController>();
    controller.gemPlaceholder = &gemPlaceholder;
    controller.jewelryPlaceholder = &jewelryPlaceholder;
    controller.shootMeter = &meter;
    controller.angle = 35;
    controller.pushDistance = kGemHeight;
    auto& start = controllerObject.AddComponent<Game::ActionChain::OnSceneLoad>();
    start.delay = 0;
    start.next.AddListener(&controller, &Game::Controls::GemAndJewelryController::SetActive);

    // The press lowers the gem into its seat; on arrival the clink, the result and, for a press on the
    // green target, the glint and a sparkle.
    auto& setting = controllerObject.AddComponent<Game::Controls::GemSetting>();
    setting.gemPlaceholder = &gemPlaceholder;
    setting.jewelryPlaceholder = &jewelryPlaceholder;
    setting.shootMeter = &meter;
    setting.meterAngle = meter.angle;
    setting.targetDegrees = kTargetDegrees;
    setting.distance = kGemHeight;
    setting.duration = 0.4f;
    setting.clink = &Sounds::Attach(controllerObject, Sounds::kClink);
    setting.glint =
        &Sounds::Attach(world.CreateObject("Glint Sound", &controllerObject.transform()), Sounds::kGlint);
    setting.sparkle = &Effects::Sparkle(world, {0, 0.1f, 0});
    Engine::Text& result =
        UiKit::Label(root, "Setting Result", "", {{0.5f, 0.74f}, {900, 110}}, UiKit::kGold);
    result.bold = true;
    result.gameObject().SetActive(false);
    setting.resultText = &result;
    // With the piece and what the order is worth.
    Engine::Text& piece = UiKit::Label(root, "Finished Piece", "", {{0.5f, 0.68f}, {900, 80}});
    piece.gameObject().SetActive(false);
    setting.onSet.AddListener(piece, [&piece, orders] {
        orders->Load();
        if (orders->Count() == 0) {
            return;
        }
        const auto order = orders->GetLast();
        if (order->jewelryMaterial && order->jewelryShape && order->gemMaterial && order->gemShape) {
            piece.text = order->gemMaterial->name + " " + order->gemShape->name + " in " +
                         order->jewelryMaterial->name + " " + order->jewelryShape->name + ": " +
                         std::to_string(order->cost) + "$";
        }
        piece.gameObject().SetActive(true);
    });

    // From the press: the gem goes down, the set piece stays in view for a moment, then the next order
    // is offered.
    auto& linger = controllerObject.AddComponent<Game::ActionChain::Delay>();
    linger.delay = 1.2f;
    auto& toOrders = controllerObject.AddComponent<Core::LoadScene>();
    toOrders.sceneName = kOrdersScene;
    // The interstitial waits for the finished piece and shows over the order screen.
    if (Engine::GameObject* persistent = world.Find(kPersistentObject)) {
        if (auto* reclamations = persistent->GetComponent<UI::Reclamations>()) {
            linger.next.AddListener(reclamations, &UI::Reclamations::Reclamate);
        }
    }
    linger.next.AddListener(&toOrders, &Core::LoadScene::Load);

    auto& set = UiKit::Button(root, "Set Button", "Set", EdgeBar({0.5f, 0.08f}, {600, 160}), UiKit::kAccept);
    UiKit::MainAction(set);
    set.onClick.AddListener(&meter, &UI::ShootMeter::SetInactive);
    set.onClick.AddListener(&controller, &Game::Controls::GemAndJewelryController::SetInactive);
    set.onClick.AddListener(&setting, &Game::Controls::GemSetting::Set);
    set.onClick.AddListener(set, [&set] { set.interactable = false; });
    set.onClick.AddListener(&linger, &Game::ActionChain::Delay::Begin);
}

}  // namespace Content
