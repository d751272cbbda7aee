#include "content/JewelryScene.h"

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "core/scene/LoadScene.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/action_chain/Delay.h"
#include "game/action_chain/OnSceneLoad.h"
#include "game/controls/GemAndJewelryController.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateJewelry.h"
#include "ui/ShootMeter.h"

namespace Content {

namespace {
// Where the gem waits above its seat; the push lowers it by this much into the setting.
constexpr float kGemHeight = 1.2f;
}  // namespace

void BuildJewelryScene(Engine::World& world) {
    Engine::Layers::Define(8, "GemShape");
    UiKit::EventSystem(world);
    const auto orders = Catalogues::AcceptedOrders();

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0.6f, -5});
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& gemPlaceholder = world.CreateObject("Gem Placeholder");
    gemPlaceholder.transform().SetPosition({0, kGemHeight, 0});
    gemPlaceholder.AddComponent<Engine::Animator>();
    gemPlaceholder.AddComponent<Game::Instantiating::InstantiateGemResult>().acceptedOrders = orders;
    Engine::GameObject& jewelryPlaceholder = world.CreateObject("Jewelry Placeholder");
    jewelryPlaceholder.AddComponent<Engine::Animator>();
    jewelryPlaceholder.AddComponent<Game::Instantiating::InstantiateJewelry>().acceptedOrders = orders;

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Label(root, "Title", "Set the gem", {{0.5f, 0.92f}, {900, 140}});
    UiKit::Label(root, "Hint", "Press when the gem and its setting line up.", {{0.5f, 0.86f}, {900, 100}},
                 UiKit::kMuted);
    Engine::RectTransform& meterFrame = UiKit::Element(root, "Meter", {{0.5f, 0.25f}, {700, 200}});
    Engine::RectTransform& pointer =
        UiKit::Element(meterFrame.transform(), "Pointer", {{0.5f, 0.0f}, {16, 180}});
    pointer.pivot = Engine::Vector2(0.5f, 0);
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
    start.delay = 0.2f;
    start.next.AddListener(&controller, &Game::Controls::GemAndJewelryController::SetActive);

    // After the push the set piece stays in view for a moment, then the next order is offered.
    auto& linger = controllerObject.AddComponent<Game::ActionChain::Delay>();
    linger.delay = 1.2f;
    auto& toOrders = controllerObject.AddComponent<Core::LoadScene>();
    toOrders.sceneName = kOrdersScene;
    linger.next.AddListener(&toOrders, &Core::LoadScene::Load);

    auto& set = UiKit::Button(root, "Set Button", "Set", {{0.5f, 0.08f}, {600, 160}});
    set.onClick.AddListener(&meter, &UI::ShootMeter::SetInactive);
    set.onClick.AddListener(&controller, &Game::Controls::GemAndJewelryController::SetInactive);
    set.onClick.AddListener(&controller, &Game::Controls::GemAndJewelryController::Push);
    set.onClick.AddListener(set, [&set] { set.interactable = false; });
    set.onClick.AddListener(&linger, &Game::ActionChain::Delay::Begin);
}

}  // namespace Content
