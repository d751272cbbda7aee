#include "content/RawStonesScene.h"

#include <memory>

#include "content/Catalogues.h"
#include "content/ChangeSound.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/CarouselGemShapePosition.h"
#include "game/controls/CarouselRotate.h"
#include "game/instantiating/InstantiateGemShape.h"
#include "game/instantiating/RawStonesCircleSpawner.h"
#include "game/ui/AcceptRawStoneShape.h"
#include "game/ui/RawStoneNames.h"

namespace Content {

namespace {
// The wheel seen from its left, so that the stones behind the front one recede along an ellipse beside
// it instead of piling up behind it; the front stone sits right of the middle, the ring fills the width.
constexpr float kWheelRadius = 2.6f;   ///< Metres.
constexpr float kWheelViewAngle = 40;  ///< Degrees the camera turns from looking along the wheel's plane.
constexpr float kViewDistance = 7.4f;  ///< From the front stone, metres.
constexpr float kViewShift = 0.85f;    ///< The camera's step to its left, metres.
}  // namespace

void BuildRawStonesScene(Engine::World& world) {
    const auto orders = Catalogues::AcceptedOrders();
    if (!OrderInProgressOrBack(world, *orders)) {
        return;
    }
    Engine::Layers::Define(8, "GemShape");
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    const Engine::Quaternion view = Engine::Quaternion::Euler(0, kWheelViewAngle, 0);
    camera.transform().SetPosition(Engine::Vector3(0, 0.0f, -kWheelRadius) -
                                   view * Engine::Vector3::Forward * kViewDistance -
                                   view * Engine::Vector3::Right * kViewShift);
    camera.transform().SetRotation(view);
    camera.AddComponent<Engine::Camera>();

    // The wheel turns about its x axis; the pieces are its children.
    Engine::GameObject& wheel = world.CreateObject("Wheel");
    auto& spawner = wheel.AddComponent<Game::Instantiating::RawStonesCircleSpawner>();
    spawner.rawStoneShapes = Catalogues::RawStoneShapes();
    spawner.acceptedOrdersModel = orders;
    spawner.radius = kWheelRadius;
    auto& carousel = wheel.AddComponent<Game::Controls::CarouselRotate>();
    carousel.circleSpawner = &spawner;
    carousel.rotationSpeed = 0.25f;
    carousel.autoRotationSpeed = 6;
    carousel.swipeThreshold = 40;
    // A click as the wheel brings the next stone to the front.
    Engine::GameObject& snapObject = world.CreateObject("Wheel Snap");
    auto& snap = snapObject.AddComponent<ChangeSound>();
    snap.sound = &Sounds::Attach(snapObject, Sounds::kSnap);
    snap.watch = [&carousel] { return static_cast<float>(carousel.GetSelectedIndex()); };

    // The ordered gem, see-through, inside the stone in front.
    Engine::GameObject& target = world.CreateObject("Gem Shape Preview");
    auto& position = target.AddComponent<Game::Controls::CarouselGemShapePosition>();
    position.pivotPosition = &wheel;
    position.rawStonesCircleSpawner = &spawner;
    auto& projection = target.AddComponent<Game::Instantiating::InstantiateGemShape>();
    projection.acceptedOrders = orders;
    projection.gemShapeProjectionMaterial = Catalogues::GemProjectionMaterial();

    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    // Each stone's name follows it under the stone; the one in front is lit.
    Engine::RectTransform& names = UiKit::Fill(root, "Stone Names");
    names.region = Engine::LayoutRegion::Screen;
    auto& labels = names.gameObject().AddComponent<UI::RawStoneNames>();
    labels.carousel = &carousel;
    labels.wheel = &wheel;
    labels.area = &names;
    labels.rawStoneShapes = Catalogues::RawStoneShapes();
    labels.color = UiKit::kMuted;
    labels.selectedColor = UiKit::kGold;
    // Decoration only: the card lets every touch through to the wheel.
    Engine::Image& header = UiKit::Panel(root, "Header", EdgeBar({0.5f, 0.9f}, {960, 250}), UiKit::kPanel);
    header.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(header.transform(), "Title", "Choose a stone", {{0.5f, 0.68f}, {880, 110}}).bold = true;
    UiKit::Label(header.transform(), "Hint", "Swipe up or down. The clear gem shows the cut you must reach.",
                 {{0.5f, 0.28f}, {880, 110}}, UiKit::kMuted)
        .fontSize = 44;

    auto& confirm =
        UiKit::Button(root, "Confirm Button", "Cut this stone", EdgeBar({0.5f, 0.065f}, {700, 150}));
    UiKit::MainAction(confirm);
    auto& accept = confirm.gameObject().AddComponent<UI::AcceptRawStoneShape>();
    accept.carouselRotate = &carousel;
    accept.acceptedOrders = orders;
    accept.rawStoneShapes = Catalogues::RawStoneShapes();
    confirm.onClick.AddListener(&accept, &UI::AcceptRawStoneShape::Accept);
    UiKit::LoadOnClick(confirm, kLevelScene);
}

}  // namespace Content
