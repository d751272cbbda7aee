#include "content/LevelScene.h"

#include "content/Catalogues.h"
#include "content/Effects.h"
#include "content/Scenes.h"
#include "content/SlideInClip.h"
#include "content/Sounds.h"
#include "content/StartScene.h"
#include "content/UiKit.h"
#include "core/movement/RotateByFaces.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/MeshCutterV2.h"
#include "game/action_chain/CalculateCutAccuracy.h"
#include "game/action_chain/CalculatePrizePercentage.h"
#include "game/action_chain/Delay.h"
#include "game/action_chain/Fireworks.h"
#include "game/action_chain/GemCuttingEnded.h"
#include "game/action_chain/GetReward.h"
#include "game/analytics_events/LevelFinish.h"
#include "game/analytics_events/LevelStart.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "game/common/ParticlesLoop.h"
#include "game/controls/GemTouchRotate.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/controls/MainScreenGemRotation.h"
#include "game/fx/GrindSound.h"
#include "game/fx/SparksSpawnerPlayOnTrigger.h"
#include "game/fx/Vibrate.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateGemShape.h"
#include "game/instantiating/InstantiateRawStone.h"
#include "game/progress/CutProgress.h"
#include "ui/CompleteOrderPanel.h"
#include "ui/FacesProgressPanel.h"
#include "ui/ProgressBar.h"
#include "ui/Reclamations.h"
#include "ui/Tutor.h"

namespace Content {

namespace {
// Where the stone turns, and how far below its centre the green zone ends the strokes: near the gems'
// faces (the gems are 0.55 high and 0.8 across).
constexpr float kStoneHeight = 0.6f;
constexpr float kGreenZoneDepth = 0.36f;
// The result gem on the completion screen: left of the revenue, seen from the level's camera.
constexpr Engine::Vector3 kResultGemPosition{-0.95f, -0.96f, 0};
constexpr float kResultGemTurnRate = 45;  ///< Degrees per second.
// The finger's movement per physics step taken at face value, in layout units: 4 screen heights per
// second, above any stroke a finger makes (a step may carry two frames' movement).
constexpr float kLayoutHeight = 1920;
constexpr float kFingerStepLimit = 4 * kLayoutHeight * static_cast<float>(Engine::Clock::kPhysicsStep);
constexpr float kFaceTurnRate = 12;  ///< Of the remaining turn per second: settled within half a second.

// The knife's speed per layout unit of finger movement in one physics step, so that it covers on the
// screen what the finger does: the world height a layout unit spans at the knife's depth, in one step.
float KnifeSpeed(const Engine::GameObject& camera, Engine::Vector3 knife) {
    const Engine::Transform& eye = camera.transform();
    const float depth = Engine::Vector3::Dot(knife - eye.position(), eye.forward());
    const float fov = camera.GetComponent<Engine::Camera>()->fieldOfView * Engine::Mathf::Deg2Rad;
    const float screenHeight = 2 * depth * Engine::Mathf::Tan(fov * 0.5f);
    return screenHeight / kLayoutHeight / static_cast<float>(Engine::Clock::kPhysicsStep);
}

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

std::shared_ptr<const Engine::Material> SceneMaterial(const char* name, Engine::Color color,
                                                      Engine::Shading shading, bool transparent) {
    if (auto existing = Engine::Assets::Find<Engine::Material>(name)) {
        return existing;
    }
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->shading = shading;
    material->transparent = transparent;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

std::shared_ptr<const Engine::Material> KnifeMaterial() {
    return SceneMaterial("Knife Steel", Engine::Color(0.78f, 0.8f, 0.84f, 1), Engine::Shading::Metal, false);
}

std::shared_ptr<const Engine::Material> GreenZoneMaterial() {
    return SceneMaterial("Green Zone", Engine::Color(0.3f, 1.0f, 0.5f, 0.3f), Engine::Shading::Unlit, true);
}

// The stage under the stone, for the eye only (no colliders): a slate work bench reaching back to the
// horizon and a steel turntable on it below the knife.
constexpr float kBenchTop = -1.45f;
constexpr float kTurntableRadius = 1.15f;
constexpr float kTurntableHeight = 0.1f;
constexpr int kTurntableSegments = 48;

// A closed cylinder standing on y = 0, faceted (flat shading), drawn from both sides.
std::shared_ptr<Engine::Mesh> Disc(float radius, float height, int segments) {
    std::vector<Engine::Vector3> vertices;
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * Engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * Engine::Mathf::Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Engine::Vector3 p0(radius * Engine::Mathf::Cos(a0), 0, radius * Engine::Mathf::Sin(a0));
        const Engine::Vector3 p1(radius * Engine::Mathf::Cos(a1), 0, radius * Engine::Mathf::Sin(a1));
        const Engine::Vector3 up(0, height, 0);
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {Engine::Vector3(0, height, 0), p0 + up, p1 + up, p0, p1});
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 4, base + 1,
                                           base + 4, base + 3});
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Turntable";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
}

// Returns the turntable, which makes way for the completion screen's cards.
Engine::GameObject& Stage(Engine::World& world) {
    Engine::GameObject& bench = world.CreateObject("Work Bench");
    const Engine::Vector3 benchSize(9, 0.4f, 8);
    bench.transform().SetPosition({0, kBenchTop - benchSize.y * 0.5f, 1});
    bench.AddComponent<Engine::MeshFilter>().sharedMesh =
        std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box(benchSize));
    bench.AddComponent<Engine::MeshRenderer>().materials = {SceneMaterial(
        "Work Bench Slate", Engine::Color(0.08f, 0.095f, 0.15f, 1), Engine::Shading::LitStone, false)};
    Engine::GameObject& turntable = world.CreateObject("Turntable");
    turntable.transform().SetPosition({0, kBenchTop, 0});
    turntable.AddComponent<Engine::MeshFilter>().sharedMesh =
        Disc(kTurntableRadius, kTurntableHeight, kTurntableSegments);
    auto steel = std::make_shared<Engine::Material>(*KnifeMaterial());
    steel->name = "Turntable Steel";
    steel->color = Engine::Color(0.3f, 0.32f, 0.38f, 1);
    steel->cull = Engine::CullMode::Off;
    turntable.AddComponent<Engine::MeshRenderer>().materials = {std::move(steel)};
    return turntable;
}

// True until the player has finished a level: no completed order saved yet.
bool FirstLevel(Models::AcceptedOrdersModel& orders) {
    orders.Load();
    for (const auto& order : orders.All()) {
        if (order && order->completed) {
            return false;
        }
    }
    return true;
}
}  // namespace

void BuildLevelScene(Engine::World& world) {
    const auto orders = Catalogues::AcceptedOrders();
    if (!OrderInProgressOrBack(world, *orders)) {
        return;
    }
    Engine::Layers::Define(8, "GemShape");
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);
    world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());

    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0.2f, -6});
    camera.AddComponent<Engine::Camera>();

    // The stone holder turns the stone face by face; the staged instances are its children. Once the
    // cutting is over, the inspector above it lets the player turn the finished stone with a finger.
    Engine::GameObject& inspector = world.CreateObject("Stone Inspector");
    inspector.transform().SetPosition({0, kStoneHeight, 0});
    auto& inspect = inspector.AddComponent<Game::Controls::GemTouchRotate>();
    inspect.rotationRate = 0.4f;
    inspect.enabled = false;
    Engine::GameObject& holder = world.CreateObject("Stone Holder", &inspector.transform());
    auto& faces = holder.AddComponent<Core::Movement::RotateByFaces>();
    faces.rotationSpeed = kFaceTurnRate;
    auto& rawStone = holder.AddComponent<Game::Instantiating::InstantiateRawStone>();
    rawStone.acceptedOrders = orders;
    auto& projection = holder.AddComponent<Game::Instantiating::InstantiateGemShape>();
    projection.acceptedOrders = orders;
    projection.gemShapeProjectionMaterial = Catalogues::GemProjectionMaterial();

    // The result gem is staged with the others but stays hidden until the completion screen, where it
    // turns beside the revenue.
    Engine::GameObject& resultStand = world.CreateObject("Result Gem");
    resultStand.transform().SetPosition(kResultGemPosition);
    resultStand.AddComponent<Game::Controls::MainScreenGemRotation>().rotationSpeed = kResultGemTurnRate;
    auto& resultGem = resultStand.AddComponent<Game::Instantiating::InstantiateGemResult>();
    resultGem.acceptedOrders = orders;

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
    drag.referenceHeight = kLayoutHeight;
    drag.moveSpeed = KnifeSpeed(camera, knife.transform().position());
    drag.velocityLimit = kFingerStepLimit;
    drag.rollbackSpeed = 8;
    // The steel blade the player sees, a little tilted towards the camera so its face catches the light.
    Engine::GameObject& blade = world.CreateObject("Knife Blade", &knife.transform());
    blade.transform().SetLocalRotation(Engine::Quaternion::Euler(-12, 0, 0));
    blade.AddComponent<Engine::MeshFilter>().sharedMesh =
        std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box(Engine::Vector3(2.2f, 0.06f, 1.0f)));
    blade.AddComponent<Engine::MeshRenderer>().materials = {KnifeMaterial()};
    Engine::GameObject& knifePlane = world.CreateObject("Knife Plane", &knife.transform());
    // Above the blade's upper face by more than the contact margin, so each cut reaches the stone it touches.
    knifePlane.transform().SetLocalPosition({0, 0.12f, 0});
    // Feedback: sparks and the grinding sound while the blade cuts the stone, a buzz at the end of each
    // stroke.
    auto& grind = knife.AddComponent<Engine::AudioSource>();
    grind.clip = Sounds::kGrind;
    grind.loop = true;
    grind.playOnAwake = false;
    knife.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    auto& grindSound = knife.AddComponent<Game::FX::GrindSound>();
    grindSound.grindSource = &grind;
    grindSound.collisionTag = "Gem";
    Engine::ParticleSystem& sparks = Effects::Sparks(world, knife.transform());
    auto& sparksPlayer = knife.AddComponent<Game::FX::SparksSpawnerPlayOnTrigger>();
    sparksPlayer.sparkParticleSystem = &sparks;
    sparksPlayer.collisionTag = "Gem";
    auto& vibrate = knife.AddComponent<Game::FX::Vibrate>();
    auto& cutter = knife.AddComponent<Game::MeshCutterV2>();
    cutter.acceptedOrders = orders;
    cutter.knifePlane = &knifePlane;
    // No movement threshold: a knife held against the stone at the height of its last cut must still cut.
    cutter.sliceThreshold = 0;
    // A cut at every step of contact, so that the blade goes through the stone about as fast as a quick
    // finger moves it.
    cutter.countToSlice = 1;

    Box(world, "Top Stopper", {0, kStoneHeight + 1.2f, 0}, {3, 0.1f, 3}, "Stopper", false);
    Engine::GameObject& greenZone = Box(world, "Green Zone", {0, kStoneHeight - kGreenZoneDepth + 0.05f, 0},
                                        {3, 0.1f, 3}, "Stopper", true);
    // Above the green zone up to the top stopper: a quick stroke can carry the knife past the thin zone
    // between two physics steps, and must still count as having reached it.
    const float reachBottom = kStoneHeight - kGreenZoneDepth + 0.1f;
    const float reachTop = kStoneHeight + 1.15f;
    Box(world, "Green Zone Reach", {0, (reachBottom + reachTop) * 0.5f, 0}, {3, reachTop - reachBottom, 3},
        "Stopper", true);
    // Where letting go ends a stroke: a translucent green band across the stone.
    Engine::GameObject& band = world.CreateObject("Green Zone Band", &greenZone.transform());
    band.AddComponent<Engine::MeshFilter>().sharedMesh =
        std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box(Engine::Vector3(2.6f, 0.1f, 1.6f)));
    band.AddComponent<Engine::MeshRenderer>().materials = {GreenZoneMaterial()};

    Engine::GameObject& turntable = Stage(world);

    // Presentation.
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    auto& facesPanel = canvas.AddComponent<UI::FacesProgressPanel>();
    // Decoration only: the pill lets every touch through to the knife.
    Engine::Image& facesPill =
        UiKit::Panel(root, "Faces Panel", EdgeBar({0.5f, 0.945f}, {380, 120}), UiKit::kPanel);
    facesPill.cornerRadius = 60;
    facesPill.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(facesPill.transform(), "Faces Caption", "Face", {{0.25f, 0.5f}, {150, 80}}, UiKit::kMuted)
        .fontSize = 42;
    facesPanel.facesCompletedText =
        &UiKit::Label(facesPill.transform(), "Faces", "", {{0.64f, 0.5f}, {220, 90}});
    facesPanel.facesCompletedText->bold = true;
    Engine::RectTransform& accuracyPanel = UiKit::Element(root, "Accuracy Panel", {{0.5f, 0.8f}, {800, 200}});
    accuracyPanel.gameObject().SetActive(false);
    Engine::Image& accuracyCard = accuracyPanel.gameObject().AddComponent<Engine::Image>();
    accuracyCard.color = UiKit::kPanel;
    accuracyCard.shape = Engine::ImageShape::RoundedRectangle;
    accuracyCard.cornerRadius = UiKit::kCorner;
    accuracyCard.shadow = 12;
    UiKit::Label(accuracyPanel.transform(), "Accuracy Caption", "Accuracy", {{0.27f, 0.68f}, {320, 70}},
                 UiKit::kMuted);
    Engine::Text& accuracyText =
        UiKit::Label(accuracyPanel.transform(), "Accuracy", "", {{0.7f, 0.68f}, {300, 100}}, UiKit::kGold);
    accuracyText.bold = true;
    UiKit::Bar(accuracyPanel.transform(), "Accuracy Track", {{0.5f, 0.26f}, {700, 40}}, UiKit::kTrack);
    Engine::Image& accuracyFill =
        UiKit::Bar(accuracyPanel.transform(), "Accuracy Fill", {{0.5f, 0.26f}, {700, 40}}, UiKit::kAccept);
    if (FirstLevel(*orders)) {
        // Hidden at the first touch or drag on it, that is with the first stroke.
        Engine::RectTransform& hint = UiKit::Fill(root, "Tutorial Hint", 0, true);
        hint.anchorMax = Engine::Vector2(1, 0.6f);
        hint.SetOffsetMax(Engine::Vector2(0, 0));
        hint.gameObject().AddComponent<UI::Tutor>();
        Engine::Image& hintCard =
            UiKit::Panel(hint.transform(), "Hint Card", {{0.5f, 0.2f}, {920, 300}}, UiKit::kPanel);
        hintCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
        UiKit::Label(hintCard.transform(), "Hint Text",
                     "Drag up to push the knife through the stone. Let go once it is in the green zone: the "
                     "stone turns to its next face.",
                     {{0.5f, 0.5f}, {840, 240}})
            .fontSize = 48;
    }
    // The completion screen, shown at the end of the chain: the revenue, the prize bar below it, and the
    // way on to the jewelry step (with an interstitial every few levels). The panel itself is clear on
    // the left of its middle row, where the result gem turns in the scene behind the UI; cards carry the
    // rest.
    Engine::Image& finishImage =
        UiKit::Panel(root, "Finish Panel", {{0.5f, 0.3f}, {940, 660}}, Engine::Color(0, 0, 0, 0));
    finishImage.shadow = 0;
    Engine::GameObject& finishPanel = finishImage.gameObject();
    finishPanel.SetActive(false);
    finishPanel.AddComponent<SlideInClip>();
    auto& levelFinish = finishPanel.AddComponent<Game::AnalyticsEvents::LevelFinish>();
    levelFinish.acceptedOrders = orders;
    levelFinish.onStart.AddListener(&levelFinish, &Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
    auto& complete = finishPanel.AddComponent<UI::CompleteOrderPanel>();
    complete.acceptedOrders = orders;
    Engine::Transform& finishRoot = finishImage.transform();
    Engine::Image& titleCard =
        UiKit::Panel(finishRoot, "Finish Title Card", {{0.5f, 0.88f}, {940, 150}}, UiKit::kPanel);
    titleCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(titleCard.transform(), "Finish Title", "Order complete!", {{0.5f, 0.5f}, {860, 90}},
                 UiKit::kGold)
        .bold = true;
    // The revenue on the right, the result gem turning on the left.
    Engine::Image& revenueCard =
        UiKit::Panel(finishRoot, "Revenue Card", {{0.72f, 0.6f}, {500, 140}}, UiKit::kPanel);
    revenueCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(finishRoot, "Revenue Caption", "Paid", {{0.54f, 0.6f}, {120, 64}}, UiKit::kMuted);
    complete.revenueText = &UiKit::Label(finishRoot, "Revenue", "", {{0.8f, 0.6f}, {320, 120}}, UiKit::kGold);
    complete.revenueText->bold = true;
    Engine::Image& prizeCard =
        UiKit::Panel(finishRoot, "Prize Card", {{0.5f, 0.22f}, {940, 290}}, UiKit::kPanel);
    prizeCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    // The prize bar: orders towards the next prize, animated once the panel shows.
    Engine::RectTransform& prizeBarObject =
        UiKit::Element(finishRoot, "Prize Bar", {{0.5f, 0.32f}, {820, 120}});
    auto& prizeBar = prizeBarObject.gameObject().AddComponent<UI::ProgressBar>();
    Engine::Text& prizeCaption = UiKit::Label(prizeBarObject.transform(), "Prize Caption", "Next prize",
                                              {{0.3f, 0.75f}, {480, 56}}, UiKit::kMuted);
    prizeCaption.alignment = Engine::TextAlignment::Left;
    prizeBar.percentageText =
        &UiKit::Label(prizeBarObject.transform(), "Prize Percentage", "", {{0.85f, 0.75f}, {240, 60}});
    prizeBar.percentageText->alignment = Engine::TextAlignment::Right;
    prizeBar.percentageText->bold = true;
    UiKit::Bar(prizeBarObject.transform(), "Prize Track", {{0.5f, 0.22f}, {820, 40}}, UiKit::kTrack);
    prizeBar.percentageAnimate =
        &UiKit::Bar(prizeBarObject.transform(), "Prize Fill", {{0.5f, 0.22f}, {820, 40}}, UiKit::kGold);
    prizeBar.animationTime = 1.0f;
    auto& proceed =
        UiKit::Button(finishRoot, "Continue Button", "Continue", {{0.5f, 0.11f}, {600, 130}}, UiKit::kAccept);
    UiKit::MainAction(proceed);
    proceed.onClick.AddListener(&complete, &UI::CompleteOrderPanel::GetReward);
    if (Engine::GameObject* persistent = world.Find(kPersistentObject)) {
        if (auto* reclamations = persistent->GetComponent<UI::Reclamations>()) {
            proceed.onClick.AddListener(reclamations, &UI::Reclamations::Reclamate);
        }
    }
    UiKit::LoadOnClick(proceed, kJewelryScene);
    Engine::GameObject& confetti = Effects::Confetti(world);

    // Scoring: after the last face the chain measures, pays, advances the prize and celebrates.
    Engine::GameObject& chain = world.CreateObject("Scoring");
    auto& accuracy = chain.AddComponent<Game::ActionChain::CalculateCutAccuracy>();
    accuracy.acceptedOrders = orders;
    accuracy.accuracyPanel = &accuracyPanel.gameObject();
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
    // The confetti shower ends a while after it began; the pieces in the air finish their fall.
    auto& celebration = chain.AddComponent<Game::ActionChain::Delay>();
    celebration.delay = 2.5f;
    auto& chime = chain.AddComponent<Engine::AudioSource>();
    chime.clip = Sounds::kChime;
    chime.playOnAwake = false;
    chain.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();

    auto& levelStart = chain.AddComponent<Game::AnalyticsEvents::LevelStart>();
    levelStart.acceptedOrders = orders;
    levelStart.onStart.AddListener(&levelStart, &Game::AnalyticsEvents::LevelStart::SendLevelStartEvent);

    // The level in progress, saved at each cut and face, and taken up again after a restart.
    auto& progress = holder.AddComponent<Game::Progress::CutProgress>();
    progress.acceptedOrders = orders;
    progress.faces = &faces;
    progress.cutter = &cutter;

    // Hooks.
    rawStone.onInstantiate.AddListener(&faces, &Core::Movement::RotateByFaces::Init);
    rawStone.onInstantiate.AddListener(&accuracy,
                                       &Game::ActionChain::CalculateCutAccuracy::SetRawStoneInstance);
    rawStone.onInstantiate.AddListener(&cutter, &Game::MeshCutterV2::SetVictim);
    // After the faces are read from the raw stone: a resumed stone is cut again here.
    rawStone.onInstantiate.AddListener(&progress, &Game::Progress::CutProgress::Restore);
    progress.onResumed.AddListener(&facesPanel, &UI::FacesProgressPanel::UpdateCurrentFace);
    cutter.onCut.AddListener(&progress, &Game::Progress::CutProgress::RecordCut);
    faces.onCicle.AddListener(&progress, &Game::Progress::CutProgress::EndCutting);
    faces.onRotateNext.AddListener(&progress, &Game::Progress::CutProgress::RecordFace);
    projection.onInstantiate.AddListener(&accuracy,
                                         &Game::ActionChain::CalculateCutAccuracy::SetGemShapeInstance);
    resultGem.onInstantiate.AddListener(resultStand, [](Engine::GameObject* gem) { gem->SetActive(false); });
    faces.onInit.AddListener(&facesPanel, &UI::FacesProgressPanel::Init);
    faces.onRotateNext.AddListener(&facesPanel, &UI::FacesProgressPanel::UpdateCurrentFace);
    // After the last face the stone is final: no stroke starts and no cut is made before it is scored.
    faces.onCicle.AddListener(&drag, &Game::Controls::KnifeTouchDrag::StopStrokes);
    faces.onCicle.AddListener(&cutter, &Game::MeshCutterV2::StopCutting);
    faces.onCicle.AddListener(&accuracy, &Game::ActionChain::CalculateCutAccuracy::Begin);
    drag.onVictimTouch.AddListener(&cutter, &Game::MeshCutterV2::Crop);
    drag.onStopperTouch.AddListener(&faces, &Core::Movement::RotateByFaces::RotateNext);
    drag.onStopperTouch.AddListener(&vibrate, &Game::FX::Vibrate::DoVibrate);
    accuracy.next.AddListener(&chime, &Engine::AudioSource::Play);
    accuracy.next.AddListener(&reward, &Game::ActionChain::GetReward::Begin);
    reward.next.AddListener(&progress, &Game::Progress::CutProgress::Finish);
    reward.next.AddListener(&prize, &Game::ActionChain::CalculatePrizePercentage::Begin);
    prize.next.AddListener(&fireworks, &Game::ActionChain::Fireworks::Begin);
    prize.next.AddListener(&prizeBar, &UI::ProgressBar::Begin);
    fireworks.next.AddListener(&ended, &Game::ActionChain::GemCuttingEnded::Begin);
    fireworks.next.AddListener(&celebration, &Game::ActionChain::Delay::Begin);
    celebration.next.AddListener(confetti.GetComponent<Game::Common::ParticlesLoop>(),
                                 &Game::Common::ParticlesLoop::DisableLoop);
    ended.next.AddListener(&drag, &Game::Controls::KnifeTouchDrag::RemoveKnife);
    ended.next.AddListener(inspector, [&faces, &inspect] {
        faces.enabled = false;
        inspect.enabled = true;
    });
    ended.next.AddListener(finishPanel, [&finishPanel] { finishPanel.SetActive(true); });
    // The completion screen's cards stand alone: no face counter above them, no turntable behind them,
    // no green band where no knife is left.
    ended.next.AddListener(facesPill.gameObject(), [&facesPill, &turntable, &band] {
        facesPill.gameObject().SetActive(false);
        turntable.SetActive(false);
        band.SetActive(false);
    });
    ended.next.AddListener(resultStand, [&resultStand] {
        for (Engine::Transform* child : resultStand.transform().children()) {
            child->gameObject().SetActive(true);
        }
    });
}

}  // namespace Content
