#include "content/LevelScene.h"

#include "content/Catalogues.h"
#include "core/movement/RotateByFaces.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MeshCutterV2.h"
#include "game/action_chain/CalculateCutAccuracy.h"
#include "game/action_chain/CalculatePrizePercentage.h"
#include "game/action_chain/Fireworks.h"
#include "game/action_chain/GemCuttingEnded.h"
#include "game/action_chain/GetReward.h"
#include "game/analytics_events/LevelFinish.h"
#include "game/analytics_events/LevelStart.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/fx/SparksSpawnerPlayOnTrigger.h"
#include "game/fx/Vibrate.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateGemShape.h"
#include "game/instantiating/InstantiateRawStone.h"
#include "ui/FacesProgressPanel.h"
#include "ui/ProgressBar.h"

namespace Content {

namespace {
// Where the stone turns, and how far below its centre the green zone ends the strokes: near the gems'
// faces (the gems are 0.55 high and 0.8 across).
constexpr float kStoneHeight = 0.6f;
constexpr float kGreenZoneDepth = 0.36f;

Engine::GameObject& Box(Engine::World& world, const char* name, Engine::Vector3 position,
                        Engine::Vector3 size, const char* tag, bool trigger) {
    Engine::GameObject& object = world.CreateObject(name);
    object.tag = tag;
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
}

Engine::Text& Label(Engine::World& world, const char* name, Engine::Transform* parent) {
    return world.CreateObject(name, parent).AddComponent<Engine::Text>();
}
}  // namespace

void BuildLevelScene(Engine::World& world) {
    Engine::Layers::Define(8, "GemShape");
    world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
    const auto orders = Catalogues::AcceptedOrders();

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0.2f, -6});
    camera.AddComponent<Engine::Camera>();

    // The stone holder turns the stone; the staged instances are its children.
    Engine::GameObject& holder = world.CreateObject("Stone Holder");
    holder.transform().SetPosition({0, kStoneHeight, 0});
    auto& faces = holder.AddComponent<Core::Movement::RotateByFaces>();
    auto& rawStone = holder.AddComponent<Game::Instantiating::InstantiateRawStone>();
    rawStone.acceptedOrders = orders;
    auto& projection = holder.AddComponent<Game::Instantiating::InstantiateGemShape>();
    projection.acceptedOrders = orders;
    auto projectionMaterial = std::make_shared<Engine::Material>();
    projectionMaterial->name = "Gem Projection";
    projectionMaterial->color = Engine::Color(1, 1, 1, 0.25f);
    projectionMaterial->transparent = true;
    projection.gemShapeProjectionMaterial = projectionMaterial;

    // The knife rests below the stone and is dragged up through it.
    Engine::GameObject& knife = world.CreateObject("Knife");
    knife.tag = "Slicer";
    knife.transform().SetPosition({0, kStoneHeight - 1.4f, 0});
    auto& body = knife.AddComponent<Engine::Rigidbody>();
    body.useGravity = false;
    body.constraints = Engine::RigidbodyConstraints::FreezeRotation |
                       Engine::RigidbodyConstraints::FreezePositionX |
                       Engine::RigidbodyConstraints::FreezePositionZ;
    knife.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(2.4f, 0.08f, 2.4f);
    auto& drag = knife.AddComponent<Game::Controls::KnifeTouchDrag>();
    drag.stopperTag = "Stopper";
    drag.victimTag = "Gem";
    drag.afterTouchStopperDelay = 0.3f;
    drag.velocityLimit = 4;
    drag.moveSpeed = 0.25f;
    drag.rollbackSpeed = 3;
    Engine::GameObject& knifePlane = world.CreateObject("Knife Plane", &knife.transform());
    // Above the blade's upper face by more than the contact margin, so each cut reaches the stone it touches.
    knifePlane.transform().SetLocalPosition({0, 0.12f, 0});
    // Feedback: sparks while the blade grinds the stone, a buzz at the end of each stroke.
    auto& sparks = world.CreateObject("Sparks", &knife.transform()).AddComponent<Engine::ParticleSystem>();
    auto& sparksPlayer = knife.AddComponent<Game::FX::SparksSpawnerPlayOnTrigger>();
    sparksPlayer.sparkParticleSystem = &sparks;
    sparksPlayer.collisionTag = "Gem";
    auto& vibrate = knife.AddComponent<Game::FX::Vibrate>();
    auto& cutter = knife.AddComponent<Game::MeshCutterV2>();
    cutter.acceptedOrders = orders;
    cutter.knifePlane = &knifePlane;
    // No movement threshold: a knife held against the stone at the height of its last cut must still cut.
    cutter.sliceThreshold = 0;

    Box(world, "Top Stopper", {0, kStoneHeight + 1.2f, 0}, {3, 0.1f, 3}, "Stopper", false);
    Box(world, "Green Zone", {0, kStoneHeight - kGreenZoneDepth + 0.05f, 0}, {3, 0.1f, 3}, "Stopper", true);

    // Presentation.
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    auto& facesPanel = canvas.AddComponent<UI::FacesProgressPanel>();
    facesPanel.facesCompletedText = &Label(world, "Faces", &canvas.transform());
    Engine::GameObject& accuracyPanel = world.CreateObject("Accuracy Panel", &canvas.transform());
    accuracyPanel.SetActive(false);
    Engine::Text& accuracyText = Label(world, "Accuracy", &accuracyPanel.transform());
    Engine::Image& accuracyFill =
        world.CreateObject("Accuracy Fill", &accuracyPanel.transform()).AddComponent<Engine::Image>();
    Engine::GameObject& prizeBarObject = world.CreateObject("Prize Bar", &canvas.transform());
    auto& prizeBar = prizeBarObject.AddComponent<UI::ProgressBar>();
    prizeBar.percentageText = &Label(world, "Prize Percentage", &prizeBarObject.transform());
    prizeBar.percentageAnimate =
        &world.CreateObject("Prize Fill", &prizeBarObject.transform()).AddComponent<Engine::Image>();
    prizeBar.animationTime = 1.0f;
    Engine::GameObject& confetti = world.CreateObject("Confetti");
    confetti.SetActive(false);

    // Scoring: after the last face the chain measures, pays, advances the prize and celebrates.
    Engine::GameObject& chain = world.CreateObject("Scoring");
    auto& accuracy = chain.AddComponent<Game::ActionChain::CalculateCutAccuracy>();
    accuracy.acceptedOrders = orders;
    accuracy.accuracyPanel = &accuracyPanel;
    accuracy.percentageText = &accuracyText;
    accuracy.percentageAnimate = &accuracyFill;
    auto& reward = chain.AddComponent<Game::ActionChain::GetReward>();
    reward.acceptedOrders = orders;
    auto& prize = chain.AddComponent<Game::ActionChain::CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    prize.progressBar = &prizeBar;
    prize.ordersToPrize = 5;
    auto& fireworks = chain.AddComponent<Game::ActionChain::Fireworks>();
    fireworks.confeti = &confetti;
    auto& ended = chain.AddComponent<Game::ActionChain::GemCuttingEnded>();

    // The level finish is reported when its panel is first shown, at the end of the chain.
    Engine::GameObject& finishPanel = world.CreateObject("Finish Panel", &canvas.transform());
    finishPanel.SetActive(false);
    auto& levelFinish = finishPanel.AddComponent<Game::AnalyticsEvents::LevelFinish>();
    levelFinish.acceptedOrders = orders;
    levelFinish.onStart.AddListener(&levelFinish, &Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
    auto& levelStart = chain.AddComponent<Game::AnalyticsEvents::LevelStart>();
    levelStart.acceptedOrders = orders;
    levelStart.onStart.AddListener(&levelStart, &Game::AnalyticsEvents::LevelStart::SendLevelStartEvent);

    // Hooks.
    rawStone.onInstantiate.AddListener(&faces, &Core::Movement::RotateByFaces::Init);
    rawStone.onInstantiate.AddListener(&accuracy,
                                       &Game::ActionChain::CalculateCutAccuracy::SetRawStoneInstance);
    rawStone.onInstantiate.AddListener(&cutter, &Game::MeshCutterV2::SetVictim);
    projection.onInstantiate.AddListener(&accuracy,
                                         &Game::ActionChain::CalculateCutAccuracy::SetGemShapeInstance);
    faces.onInit.AddListener(&facesPanel, &UI::FacesProgressPanel::Init);
    faces.onRotateNext.AddListener(&facesPanel, &UI::FacesProgressPanel::UpdateCurrentFace);
    faces.onCicle.AddListener(&accuracy, &Game::ActionChain::CalculateCutAccuracy::Begin);
    drag.onVictimTouch.AddListener(&cutter, &Game::MeshCutterV2::Crop);
    drag.onStopperTouch.AddListener(&faces, &Core::Movement::RotateByFaces::RotateNext);
    drag.onStopperTouch.AddListener(&vibrate, &Game::FX::Vibrate::DoVibrate);
    accuracy.next.AddListener(&reward, &Game::ActionChain::GetReward::Begin);
    reward.next.AddListener(&prize, &Game::ActionChain::CalculatePrizePercentage::Begin);
    prize.next.AddListener(&fireworks, &Game::ActionChain::Fireworks::Begin);
    prize.next.AddListener(&prizeBar, &UI::ProgressBar::Begin);
    fireworks.next.AddListener(&ended, &Game::ActionChain::GemCuttingEnded::Begin);
    ended.next.AddListener(&drag, &Game::Controls::KnifeTouchDrag::RemoveKnife);
    ended.next.AddListener(finishPanel, [&finishPanel] { finishPanel.SetActive(true); });
}

}  // namespace Content
