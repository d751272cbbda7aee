#include "content/LevelScene.h"

#include <string>

#include "content/Catalogues.h"
#include "content/ChangeSound.h"
#include "content/EaseAway.h"
#include "content/Effects.h"
#include "content/GemMeshes.h"
#include "content/PopIn.h"
#include "content/Scenes.h"
#include "content/SlideInClip.h"
#include "content/Sounds.h"
#include "content/StartScene.h"
#include "content/UiKit.h"
#include "core/data/PlayerPreferences.h"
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
#include "game/action_chain/Grade.h"
#include "game/analytics_events/LevelFinish.h"
#include "game/analytics_events/LevelStart.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "game/common/ParticlesLoop.h"
#include "game/controls/GemTouchRotate.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/controls/MainScreenGemRotation.h"
#include "game/fx/CutIntoGemFlash.h"
#include "game/fx/FallingSlice.h"
#include "game/fx/GrindSound.h"
#include "game/fx/SparksSpawnerPlayOnTrigger.h"
#include "game/fx/Vibrate.h"
#include "game/helpers/PinToElement.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateGemShape.h"
#include "game/instantiating/InstantiateRawStone.h"
#include "game/progress/CutProgress.h"
#include "game/ui/LiveAccuracyMeter.h"
#include "ui/CashPanel.h"
#include "ui/CompleteOrderPanel.h"
#include "ui/FacesProgressPanel.h"
#include "ui/FlyingCoins.h"
#include "ui/ProgressBar.h"
#include "ui/ReplayButtons.h"
#include "ui/Tutor.h"

namespace Content {

namespace {
// Where the stone turns, and how far below its centre the green zone ends the strokes: near the gems'
// faces (the gems are 0.55 high and 0.8 across).
constexpr float kStoneHeight = 0.6f;
constexpr float kGreenZoneDepth = 0.36f;
// The camera looks down a little on the stone, so that the bench fills the lower third of the screen.
constexpr Engine::Vector3 kCameraPosition{0, 0.6f, -6.2f};
constexpr Engine::Vector3 kCameraTarget{0, -0.3f, 0};
constexpr float kCameraFieldOfView = 37;  ///< Vertical, degrees: the stone about half the width at 9:16.
// The ordered gem on the completion screen: small, turning in its card beside the cut stone.
constexpr float kResultGemTurnRate = 45;  ///< Degrees per second.
constexpr float kResultGemScale = 0.24f;
constexpr float kHeroTurnRate = 30;  ///< Degrees per second: the finished stone on the completion screen.
constexpr float kHeroScale = 1.02f;
// Where the finished stone turns: lower than while cutting, between the title and the accuracy card.
constexpr Engine::Vector3 kHeroPosition{0, 0.25f, -0.05f};
constexpr float kConfettiDepth = 1.2f;  ///< The celebration's plane: behind the finished stone.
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
    return SceneMaterial("Knife Steel", Engine::Color(0.62f, 0.66f, 0.72f, 1), Engine::Shading::Metal, false);
}

std::shared_ptr<const Engine::Material> KnifeEdgeMaterial() {
    return SceneMaterial("Knife Edge", Engine::Color(0.96f, 0.98f, 1.0f, 1), Engine::Shading::Unlit, false);
}

std::shared_ptr<const Engine::Material> GreenZoneMaterial() {
    return SceneMaterial("Green Zone", Engine::Color(0.25f, 0.95f, 0.45f, 0.22f), Engine::Shading::Unlit,
                         true);
}

std::shared_ptr<const Engine::Material> GreenZoneEdgeMaterial() {
    return SceneMaterial("Green Zone Edge", Engine::Color(0.45f, 1.0f, 0.6f, 0.9f), Engine::Shading::Unlit,
                         true);
}

std::shared_ptr<const Engine::Material> BrassMaterial() {
    if (auto existing = Engine::Assets::Find<Engine::Material>("Holder Brass")) {
        return existing;
    }
    auto brass = std::make_shared<Engine::Material>();
    brass->name = "Holder Brass";
    brass->color = Engine::Color(0.85f, 0.66f, 0.32f, 1);
    brass->shading = Engine::Shading::Metal;
    brass->cull = Engine::CullMode::Off;
    Engine::Assets::Register<Engine::Material>(brass->name, brass);
    return brass;
}

Engine::GameObject& Prop(Engine::World& world, const char* name, Engine::Transform* parent,
                         std::shared_ptr<Engine::Mesh> mesh, std::shared_ptr<const Engine::Material> material,
                         Engine::Vector3 position) {
    Engine::GameObject& object = world.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    object.AddComponent<Engine::MeshFilter>().sharedMesh = std::move(mesh);
    object.AddComponent<Engine::MeshRenderer>().materials = {std::move(material)};
    return object;
}

std::shared_ptr<Engine::Mesh> BoxMesh(Engine::Vector3 size) {
    return std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box(size));
}

// The stage under the stone, for the eye only (no colliders): a slate work bench reaching back to the
// horizon, a steel turntable on it, the holder standing on the turntable behind the stone with its brass
// stick holding the stone at its centre (behind the knife's reach), and the tools on the bench in front.
constexpr float kBenchTop = -1.45f;
constexpr float kTurntableRadius = 0.78f;
constexpr float kTurntableHeight = 0.1f;
constexpr int kTurntableSegments = 48;
constexpr float kMastDepth = 1.45f;  ///< Behind the stone, out of the knife's collider (1.2 deep).

// A closed, faceted frustum standing on y = 0 (radius r0 at the foot, r1 at the top), drawn from both
// sides.
std::shared_ptr<Engine::Mesh> Cylinder(float r0, float r1, float height, int segments) {
    std::vector<Engine::Vector3> vertices;
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * Engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * Engine::Mathf::Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Engine::Vector3 d0(Engine::Mathf::Cos(a0), 0, Engine::Mathf::Sin(a0));
        const Engine::Vector3 d1(Engine::Mathf::Cos(a1), 0, Engine::Mathf::Sin(a1));
        const Engine::Vector3 up(0, height, 0);
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(),
                        {up, d0 * r1 + up, d1 * r1 + up, d0 * r0, d1 * r0, Engine::Vector3()});
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 4, base + 1,
                                           base + 4, base + 3, base + 5, base + 3, base + 4});
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Cylinder";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
}

std::shared_ptr<const Engine::Material> TwoSided(const char* name, Engine::Color color,
                                                 Engine::Shading shading) {
    if (auto existing = Engine::Assets::Find<Engine::Material>(name)) {
        return existing;
    }
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->shading = shading;
    material->cull = Engine::CullMode::Off;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// A few cut gems lying on a tray, in the catalogue's materials.
void GemTray(Engine::World& world, Engine::Vector3 at) {
    Engine::GameObject& tray =
        Prop(world, "Gem Tray", nullptr, BoxMesh({0.62f, 0.04f, 0.4f}),
             TwoSided("Tray Felt", Engine::Color(0.1f, 0.07f, 0.16f, 1), Engine::Shading::LitStone), at);
    const char* shapes[] = {"Round Brilliant", "Emerald Cut", "Heart"};
    const auto materials = Catalogues::GemMaterials()->All();
    for (int i = 0; i < 3; ++i) {
        auto mesh = std::make_shared<Engine::Mesh>(GemMeshes::Build(shapes[i]));
        const auto& material = materials[static_cast<std::size_t>(i + 1) % materials.size()];
        Engine::GameObject& gem =
            Prop(world, "Tray Gem", &tray.transform(), std::move(mesh), material->cutFrontMaterial,
                 {-0.19f + 0.19f * static_cast<float>(i), 0.05f, 0});
        gem.GetComponent<Engine::MeshRenderer>()->materials.push_back(material->cutBackMaterial);
        gem.transform().SetLocalScale(Engine::Vector3(0.2f, 0.2f, 0.2f));
        gem.transform().SetLocalRotation(Engine::Quaternion::Euler(-70, 20.0f * static_cast<float>(i), 0));
    }
}

// A loupe and tweezers lying on the bench.
void Tools(Engine::World& world, Engine::Vector3 at) {
    auto dark = TwoSided("Tool Black", Engine::Color(0.06f, 0.06f, 0.08f, 1), Engine::Shading::Metal);
    auto steel = KnifeMaterial();
    Engine::GameObject& loupe = Prop(world, "Loupe", nullptr, Cylinder(0.14f, 0.12f, 0.09f, 32), dark, at);
    Prop(world, "Loupe Lens", &loupe.transform(), Cylinder(0.1f, 0.1f, 0.01f, 32),
         SceneMaterial("Loupe Glass", Engine::Color(0.7f, 0.85f, 1.0f, 0.55f), Engine::Shading::Metal, true),
         {0, 0.085f, 0});
    Engine::GameObject& tweezers = world.CreateObject("Tweezers");
    tweezers.transform().SetPosition(at + Engine::Vector3(0.05f, 0.01f, 0.3f));
    tweezers.transform().SetRotation(Engine::Quaternion::Euler(0, -25, 0));
    for (float side : {-1.0f, 1.0f}) {
        Engine::GameObject& arm = Prop(world, "Tweezer Arm", &tweezers.transform(),
                                       BoxMesh({0.6f, 0.015f, 0.03f}), steel, {0, 0, side * 0.025f});
        arm.transform().SetLocalRotation(Engine::Quaternion::Euler(0, side * 3, 0));
    }
}

// The props that make way for the completion screen's cards.
struct Stage {
    Engine::GameObject* turntable;
    Engine::GameObject* holder;
};

Stage BuildStage(Engine::World& world) {
    Engine::GameObject& bench = world.CreateObject("Work Bench");
    const Engine::Vector3 benchSize(12, 0.4f, 14);
    bench.transform().SetPosition({0, kBenchTop - benchSize.y * 0.5f, 1.5f});
    bench.AddComponent<Engine::MeshFilter>().sharedMesh = BoxMesh(benchSize);
    bench.AddComponent<Engine::MeshRenderer>().materials = {SceneMaterial(
        "Work Bench Slate", Engine::Color(0.16f, 0.15f, 0.22f, 1), Engine::Shading::LitStone, false)};
    // A lighter mat under the turntable, so the working spot reads apart from the bench.
    Prop(world, "Bench Mat", nullptr, BoxMesh({3.4f, 0.02f, 5.0f}),
         TwoSided("Bench Mat Leather", Engine::Color(0.32f, 0.2f, 0.14f, 1), Engine::Shading::LitStone),
         {0, kBenchTop + 0.01f, -0.7f});

    Engine::GameObject& turntable = world.CreateObject("Turntable");
    turntable.transform().SetPosition({0, kBenchTop, 0});
    turntable.AddComponent<Engine::MeshFilter>().sharedMesh =
        Cylinder(kTurntableRadius, kTurntableRadius, kTurntableHeight, kTurntableSegments);
    auto steel = std::make_shared<Engine::Material>(*KnifeMaterial());
    steel->name = "Turntable Steel";
    steel->color = Engine::Color(0.36f, 0.38f, 0.45f, 1);
    steel->cull = Engine::CullMode::Off;
    turntable.AddComponent<Engine::MeshRenderer>().materials = {std::move(steel)};
    Prop(world, "Turntable Top", &turntable.transform(), Cylinder(0.68f, 0.66f, 0.025f, kTurntableSegments),
         TwoSided("Turntable Top Steel", Engine::Color(0.22f, 0.23f, 0.28f, 1), Engine::Shading::Metal),
         {0, kTurntableHeight, 0});

    // The holder: a brass mast at the back of the turntable, a head at the stone's height and the stick
    // reaching forward into the stone's centre.
    Engine::GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, kBenchTop + kTurntableHeight, kMastDepth});
    const float mastHeight = kStoneHeight - (kBenchTop + kTurntableHeight) + 0.12f;
    Prop(world, "Holder Foot", &holder.transform(), Cylinder(0.32f, 0.26f, 0.12f, 32), BrassMaterial(), {});
    Prop(world, "Holder Mast", &holder.transform(), Cylinder(0.08f, 0.07f, mastHeight, 24), BrassMaterial(),
         {});
    Prop(world, "Holder Head", &holder.transform(), BoxMesh({0.3f, 0.26f, 0.3f}), KnifeMaterial(),
         {0, mastHeight - 0.12f, 0});
    Engine::GameObject& stick =
        Prop(world, "Holder Stick", &holder.transform(), Cylinder(0.035f, 0.05f, kMastDepth, 20),
             BrassMaterial(), {0, mastHeight - 0.12f, 0});
    // Lies along -z, from the head to the stone's centre.
    stick.transform().SetLocalRotation(Engine::Quaternion::Euler(-90, 0, 0));

    GemTray(world, {-0.72f, kBenchTop + 0.03f, -2.3f});
    Tools(world, {0.72f, kBenchTop + 0.02f, -2.4f});
    return {&turntable, &holder};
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
    camera.transform().SetPosition(kCameraPosition);
    camera.transform().SetRotation(Engine::Quaternion::LookRotation(kCameraTarget - kCameraPosition));
    camera.AddComponent<Engine::Camera>().fieldOfView = kCameraFieldOfView;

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

    // The finished stone turns by itself on the completion screen.
    auto& heroTurn = holder.AddComponent<Game::Controls::MainScreenGemRotation>();
    heroTurn.rotationSpeed = kHeroTurnRate;
    heroTurn.enabled = false;

    // The result gem (the ordered one) is staged with the others but stays hidden until the completion
    // screen, where it turns small in its card beside the cut stone.
    Engine::GameObject& resultStand = world.CreateObject("Result Gem");
    resultStand.transform().SetLocalScale(Engine::Vector3(kResultGemScale, kResultGemScale, kResultGemScale));
    resultStand.AddComponent<Game::Controls::MainScreenGemRotation>().rotationSpeed = kResultGemTurnRate;
    auto& resultGem = resultStand.AddComponent<Game::Instantiating::InstantiateGemResult>();
    resultGem.acceptedOrders = orders;

    // The knife rests below the stone and is dragged up through it.
    Engine::GameObject& knife = world.CreateObject("Knife");
    knife.tag = "Slicer";
    knife.transform().SetPosition({0, kStoneHeight - 1.4f, 0});
    auto& body = knife.AddComponent<Engine::Rigidbody>();
    body.useGravity = false;
    // The blade goes through the stone while the cuts follow it; the stone never holds it back.
    body.passThroughTag = "Gem";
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
    // The blade the player sees: thin steel, a little tilted towards the camera so its face catches the
    // light, with a bright bevelled edge along its front and a dark spine at the back.
    Engine::GameObject& blade = world.CreateObject("Knife Blade", &knife.transform());
    blade.transform().SetLocalRotation(Engine::Quaternion::Euler(5, 0, 0));
    blade.AddComponent<Engine::MeshFilter>().sharedMesh = BoxMesh({2.2f, 0.02f, 0.34f});
    blade.AddComponent<Engine::MeshRenderer>().materials = {KnifeMaterial()};
    // Once the stone is final the blade sinks out of view, clear of the accuracy and completion panels.
    auto& bladeAway = blade.AddComponent<EaseAway>();
    Engine::GameObject& bevel = Prop(world, "Knife Bevel", &blade.transform(), BoxMesh({2.2f, 0.01f, 0.1f}),
                                     KnifeMaterial(), {0, -0.006f, -0.2f});
    bevel.transform().SetLocalRotation(Engine::Quaternion::Euler(-16, 0, 0));
    Prop(world, "Knife Edge", &blade.transform(), BoxMesh({2.2f, 0.01f, 0.022f}), KnifeEdgeMaterial(),
         {0, -0.02f, -0.25f});
    Prop(world, "Knife Spine", &blade.transform(), BoxMesh({2.2f, 0.05f, 0.05f}),
         TwoSided("Knife Spine Steel", Engine::Color(0.22f, 0.24f, 0.3f, 1), Engine::Shading::Metal),
         {0, 0.015f, 0.17f});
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
    // Where letting go ends a stroke: a translucent green band across the stone, its edges drawn bright.
    Engine::GameObject& band = world.CreateObject("Green Zone Band", &greenZone.transform());
    band.AddComponent<Engine::MeshFilter>().sharedMesh = BoxMesh({2.6f, 0.1f, 1.6f});
    band.AddComponent<Engine::MeshRenderer>().materials = {GreenZoneMaterial()};
    for (float y : {-0.05f, 0.05f}) {
        Prop(world, "Green Zone Edge", &band.transform(), BoxMesh({2.6f, 0.012f, 0.012f}),
             GreenZoneEdgeMaterial(), {0, y, -0.8f});
    }

    const Stage stage = BuildStage(world);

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

    // The live match of the stone with the gem, from the first cut on, under the face counter.
    Engine::Image& matchPill = UiKit::Panel(root, "Match Panel", {{0.5f, 0.885f}, {520, 96}}, UiKit::kPanel);
    matchPill.cornerRadius = 48;
    matchPill.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    matchPill.gameObject().SetActive(false);
    UiKit::Label(matchPill.transform(), "Match Caption", "Match", {{0.2f, 0.5f}, {160, 70}}, UiKit::kMuted)
        .fontSize = 38;
    UiKit::Bar(matchPill.transform(), "Match Track", {{0.55f, 0.5f}, {200, 26}}, UiKit::kTrack);
    Engine::Image& matchFill =
        UiKit::Bar(matchPill.transform(), "Match Fill", {{0.55f, 0.5f}, {200, 26}}, UiKit::kAccept);
    Engine::Text& matchText =
        UiKit::Label(matchPill.transform(), "Match", "", {{0.86f, 0.5f}, {130, 70}}, UiKit::kGold);
    matchText.bold = true;
    matchText.fontSize = 40;
    auto& match = matchPill.gameObject().AddComponent<UI::LiveAccuracyMeter>();
    match.panel = &matchPill.gameObject();
    match.percentageText = &matchText;
    match.fill = &matchFill;

    // The accuracy and its grade, counting up as the cut is scored; stays on the completion screen.
    Engine::RectTransform& accuracyPanel =
        UiKit::Element(root, "Accuracy Panel", {{0.5f, 0.405f}, {940, 190}});
    accuracyPanel.gameObject().SetActive(false);
    Engine::Image& accuracyCard = accuracyPanel.gameObject().AddComponent<Engine::Image>();
    accuracyCard.color = UiKit::kPanel;
    accuracyCard.shape = Engine::ImageShape::RoundedRectangle;
    accuracyCard.cornerRadius = UiKit::kCorner;
    accuracyCard.shadow = 12;
    UiKit::Label(accuracyPanel.transform(), "Accuracy Caption", "Accuracy", {{0.2f, 0.68f}, {300, 70}},
                 UiKit::kMuted);
    Engine::Text& gradeText =
        UiKit::Label(accuracyPanel.transform(), "Grade", "", {{0.5f, 0.68f}, {300, 90}}, UiKit::kText);
    gradeText.bold = true;
    auto& gradePop = gradeText.gameObject().AddComponent<PopIn>();
    Engine::Text& accuracyText =
        UiKit::Label(accuracyPanel.transform(), "Accuracy", "", {{0.8f, 0.68f}, {260, 100}}, UiKit::kGold);
    accuracyText.bold = true;
    UiKit::Bar(accuracyPanel.transform(), "Accuracy Track", {{0.5f, 0.26f}, {840, 40}}, UiKit::kTrack);
    Engine::Image& accuracyFill =
        UiKit::Bar(accuracyPanel.transform(), "Accuracy Fill", {{0.5f, 0.26f}, {840, 40}}, UiKit::kAccept);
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
    // The completion screen, shown at the end of the chain, over the whole screen: the title and the cash
    // at the top, the cut stone turning in the middle with the ordered gem in its card beside it, then the
    // accuracy (above), the revenue, the prize bar and the way on to the jewelry step (with an interstitial
    // every few levels), stacked from the middle down.
    Engine::RectTransform& finishLayout = UiKit::Fill(root, "Finish Panel");
    Engine::GameObject& finishPanel = finishLayout.gameObject();
    finishPanel.SetActive(false);
    finishPanel.AddComponent<SlideInClip>();
    auto& levelFinish = finishPanel.AddComponent<Game::AnalyticsEvents::LevelFinish>();
    levelFinish.acceptedOrders = orders;
    levelFinish.onStart.AddListener(&levelFinish, &Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
    auto& complete = finishPanel.AddComponent<UI::CompleteOrderPanel>();
    complete.acceptedOrders = orders;
    complete.countUpTime = 0.8f;
    Engine::Transform& finishRoot = finishLayout.transform();
    UI::CashPanel& cash = UiKit::CashPanel(finishRoot);
    Engine::Image& titleCard =
        UiKit::Panel(finishRoot, "Finish Title Card", {{0.5f, 0.865f}, {940, 130}}, UiKit::kPanel);
    titleCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    Engine::Text& title = UiKit::Label(titleCard.transform(), "Finish Title", "Order complete!",
                                       {{0.5f, 0.5f}, {860, 90}}, UiKit::kGold);
    title.bold = true;
    // The ordered gem, small, for comparison with the player's stone.
    // Clear where the gem turns (the UI draws over the scene); the caption on a pill below it.
    Engine::RectTransform& orderedCard =
        UiKit::Element(finishRoot, "Ordered Card", {{0.87f, 0.72f}, {230, 260}});
    Engine::RectTransform& orderedSlot =
        UiKit::Element(orderedCard.transform(), "Ordered Slot", {{0.5f, 0.62f}, {180, 160}});
    Engine::Image& orderedPill =
        UiKit::Panel(orderedCard.transform(), "Ordered Pill", {{0.5f, 0.1f}, {200, 60}}, UiKit::kPanel);
    orderedPill.cornerRadius = 30;
    orderedPill.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(orderedPill.transform(), "Ordered Caption", "Ordered", {{0.5f, 0.5f}, {190, 50}},
                 UiKit::kMuted)
        .fontSize = 34;
    auto& pin = resultStand.AddComponent<Game::Helpers::PinToElement>();
    pin.element = &orderedSlot;
    pin.depth = 4.2f;
    pin.enabled = false;
    Engine::Image& revenueCard =
        UiKit::Panel(finishRoot, "Revenue Card", {{0.5f, 0.295f}, {940, 130}}, UiKit::kPanel);
    revenueCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    UiKit::Label(revenueCard.transform(), "Revenue Caption", "Paid", {{0.2f, 0.5f}, {200, 64}},
                 UiKit::kMuted);
    complete.revenueText =
        &UiKit::Label(revenueCard.transform(), "Revenue", "", {{0.7f, 0.5f}, {420, 110}}, UiKit::kGold);
    complete.revenueText->bold = true;
    Engine::Image& prizeCard =
        UiKit::Panel(finishRoot, "Prize Card", {{0.5f, 0.185f}, {940, 160}}, UiKit::kPanel);
    prizeCard.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    // The prize bar: orders towards the next prize, animated once the panel shows.
    Engine::RectTransform& prizeBarObject =
        UiKit::Element(prizeCard.transform(), "Prize Bar", {{0.5f, 0.5f}, {840, 120}});
    auto& prizeBar = prizeBarObject.gameObject().AddComponent<UI::ProgressBar>();
    Engine::Text& prizeCaption = UiKit::Label(prizeBarObject.transform(), "Prize Caption", "Next prize",
                                              {{0.3f, 0.75f}, {480, 56}}, UiKit::kMuted);
    prizeCaption.alignment = Engine::TextAlignment::Left;
    prizeBar.percentageText =
        &UiKit::Label(prizeBarObject.transform(), "Prize Percentage", "", {{0.85f, 0.75f}, {240, 60}});
    prizeBar.percentageText->alignment = Engine::TextAlignment::Right;
    prizeBar.percentageText->bold = true;
    UiKit::Bar(prizeBarObject.transform(), "Prize Track", {{0.5f, 0.22f}, {840, 40}}, UiKit::kTrack);
    prizeBar.percentageAnimate =
        &UiKit::Bar(prizeBarObject.transform(), "Prize Fill", {{0.5f, 0.22f}, {840, 40}}, UiKit::kGold);
    prizeBar.animationTime = 1.0f;
    auto& proceed =
        UiKit::Button(finishRoot, "Continue Button", "Continue", {{0.5f, 0.07f}, {600, 130}}, UiKit::kAccept);
    UiKit::MainAction(proceed);
    proceed.onClick.AddListener(&complete, &UI::CompleteOrderPanel::GetReward);
    UiKit::LoadOnClick(proceed, kJewelryScene);
    // Either side of it, smaller: watching the level again and sharing it, each shown when the game can.
    auto& replays = finishPanel.AddComponent<UI::ReplayButtons>();
    auto sideButton = [&](const char* name, const char* caption, float x) -> Engine::Button& {
        Engine::Button& button =
            UiKit::Button(finishRoot, name, caption, {{x, 0.07f}, {200, 130}}, UiKit::kPanelLight);
        Engine::Text& label = *button.transform().Find("Label")->gameObject().GetComponent<Engine::Text>();
        label.fontSize = 38;
        label.color = UiKit::kText;
        label.gameObject().GetComponent<Engine::RectTransform>()->sizeDelta = Engine::Vector2(180, 120);
        button.gameObject().SetActive(false);
        return button;
    };
    Engine::Button& watchAgain = sideButton("Watch Again Button", "Watch\nagain", 0.111f);
    watchAgain.onClick.AddListener(&replays, &UI::ReplayButtons::AskWatch);
    replays.watchButton = &watchAgain.gameObject();
    Engine::Button& share = sideButton("Share Button", "Share", 0.889f);
    share.onClick.AddListener(&replays, &UI::ReplayButtons::AskShare);
    replays.shareButton = &share.gameObject();
    Engine::Image& shareNote =
        UiKit::Panel(finishRoot, "Share Message", {{0.5f, 0.1235f}, {940, 64}}, UiKit::kPanelLight);
    shareNote.cornerRadius = 32;
    shareNote.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    replays.messagePanel = &shareNote.gameObject();
    replays.messageText = &UiKit::Label(shareNote.transform(), "Share Message Text", "",
                                        {{0.5f, 0.5f}, {900, 56}}, UiKit::kText);
    replays.messageText->fontSize = 32;
    // The prize popup, over the middle of the screen once the bar completes its cycle; it lets touches
    // through to the cards.
    Engine::Image& prizePopup =
        UiKit::Panel(finishRoot, "Prize Popup", {{0.5f, 0.57f}, {720, 250}}, UiKit::kPanelLight);
    prizePopup.gameObject().GetComponent<Engine::RectTransform>()->raycastTarget = false;
    prizePopup.gameObject().SetActive(false);
    UiKit::Label(prizePopup.transform(), "Prize Popup Title", "Prize!", {{0.5f, 0.74f}, {700, 100}},
                 UiKit::kGold)
        .bold = true;
    Engine::Text& prizeText = UiKit::Label(prizePopup.transform(), "Prize Popup Text", "",
                                           {{0.5f, 0.32f}, {760, 120}}, UiKit::kText);
    prizeText.fontSize = 52;
    // Coins from the revenue into the cash pill once the revenue has counted up.
    Engine::RectTransform& coinsLayer = UiKit::Fill(finishRoot, "Coins");
    auto& coins = coinsLayer.gameObject().AddComponent<UI::FlyingCoins>();
    coins.from = complete.revenueText->gameObject().GetComponent<Engine::RectTransform>();
    // Into the pill's coin, beside the amount it counts up.
    coins.to = cash.transform().Find("Coin")->gameObject().GetComponent<Engine::RectTransform>();
    coins.startDelay = complete.countUpTime;
    // From beside the amount, leaving it readable, and bowing out round the stone and the title's text.
    coins.launchOffset = Engine::Vector2(-230, 0);
    coins.arcWidth = 220;
    auto& coinSound = coinsLayer.gameObject().AddComponent<Engine::AudioSource>();
    coinSound.clip = Sounds::kCoin;
    coinSound.playOnAwake = false;
    coinsLayer.gameObject().AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    // Behind the finished stone, so that the celebration frames it and never hides it.
    Engine::GameObject& confetti = Effects::Confetti(world, kConfettiDepth);

    // Scoring: after the last face the chain measures, pays, advances the prize and celebrates.
    Engine::GameObject& chain = world.CreateObject("Scoring");
    auto& accuracy = chain.AddComponent<Game::ActionChain::CalculateCutAccuracy>();
    accuracy.acceptedOrders = orders;
    accuracy.accuracyPanel = &accuracyPanel.gameObject();
    accuracy.percentageText = &accuracyText;
    accuracy.percentageAnimate = &accuracyFill;
    accuracy.gradeText = &gradeText;
    auto& reward = chain.AddComponent<Game::ActionChain::GetReward>();
    reward.acceptedOrders = orders;
    reward.gemShapes = Catalogues::GemShapes();
    reward.gemMaterials = Catalogues::GemMaterials();
    reward.ordersToPrize = kOrdersToPrize;
    auto& prize = chain.AddComponent<Game::ActionChain::CalculatePrizePercentage>();
    prize.acceptedOrders = orders;
    prize.progressBar = &prizeBar;
    prize.ordersToPrize = kOrdersToPrize;
    auto& fireworks = chain.AddComponent<Game::ActionChain::Fireworks>();
    fireworks.confeti = &confetti;
    auto& ended = chain.AddComponent<Game::ActionChain::GemCuttingEnded>();
    // The confetti shower ends a while after it began; the pieces in the air finish their fall.
    auto& celebration = chain.AddComponent<Game::ActionChain::Delay>();
    celebration.delay = 2.5f;
    auto& chime = chain.AddComponent<Engine::AudioSource>();
    chime.clip = Sounds::kChime;
    chime.playOnAwake = false;
    chime.duckOthersTo = 0.35f;
    chain.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    Engine::GameObject& softChimeObject = world.CreateObject("Soft Chime", &chain.transform());
    auto& softChime = softChimeObject.AddComponent<Engine::AudioSource>();
    softChime.clip = Sounds::kSoftChime;
    softChime.playOnAwake = false;
    softChimeObject.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();

    // A cut into the gem: its part of the ghost flashes red, a crack, a buzz.
    auto& flash = knife.AddComponent<Game::FX::CutIntoGemFlash>();
    flash.knifePlane = &knifePlane;
    flash.vibrate = &vibrate;
    Engine::GameObject& crackObject = world.CreateObject("Crack", &knife.transform());
    auto& crack = crackObject.AddComponent<Engine::AudioSource>();
    crack.clip = Sounds::kCrack;
    crack.playOnAwake = false;
    crackObject.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    flash.crack = &crack;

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
    rawStone.onInstantiate.AddListener(&match, &UI::LiveAccuracyMeter::SetStone);
    // After the faces are read from the raw stone: a resumed stone is cut again here.
    rawStone.onInstantiate.AddListener(&progress, &Game::Progress::CutProgress::Restore);
    progress.onResumed.AddListener(&facesPanel, &UI::FacesProgressPanel::UpdateCurrentFace);
    cutter.onCut.AddListener(&progress, &Game::Progress::CutProgress::RecordCut);
    faces.onCicle.AddListener(&progress, &Game::Progress::CutProgress::EndCutting);
    faces.onRotateNext.AddListener(&progress, &Game::Progress::CutProgress::RecordFace);
    projection.onInstantiate.AddListener(&accuracy,
                                         &Game::ActionChain::CalculateCutAccuracy::SetGemShapeInstance);
    projection.onInstantiate.AddListener(&match, &UI::LiveAccuracyMeter::SetGem);
    projection.onInstantiate.AddListener(&flash, &Game::FX::CutIntoGemFlash::SetGem);
    resultGem.onInstantiate.AddListener(resultStand, [](Engine::GameObject* gem) { gem->SetActive(false); });
    faces.onInit.AddListener(&facesPanel, &UI::FacesProgressPanel::Init);
    faces.onRotateNext.AddListener(&facesPanel, &UI::FacesProgressPanel::UpdateCurrentFace);
    faces.onRotateNext.AddListener(&flash, &Game::FX::CutIntoGemFlash::NextFace);
    // After the last face the stone is final: no stroke starts and no cut is made before it is scored.
    faces.onCicle.AddListener(&facesPanel, &UI::FacesProgressPanel::Complete);
    faces.onCicle.AddListener(&drag, &Game::Controls::KnifeTouchDrag::StopStrokes);
    faces.onCicle.AddListener(&cutter, &Game::MeshCutterV2::StopCutting);
    faces.onCicle.AddListener(&match, &UI::LiveAccuracyMeter::Hide);
    faces.onCicle.AddListener(&accuracy, &Game::ActionChain::CalculateCutAccuracy::Begin);
    faces.onCicle.AddListener(&bladeAway, &EaseAway::Play);
    drag.onVictimTouch.AddListener(&cutter, &Game::MeshCutterV2::Crop);
    drag.onStopperTouch.AddListener(&faces, &Core::Movement::RotateByFaces::RotateNext);
    drag.onStopperTouch.AddListener(&vibrate, &Game::FX::Vibrate::DoVibrate);
    // The piece cut off falls away, for show; the stone's match is measured again.
    cutter.onCutOff.AddListener(knife, [&cutter](Engine::GameObject* piece) {
        Game::FX::FallingSlice::Drop(*piece, cutter.CutsMade());
    });
    cutter.onCut.AddListener(&match, &UI::LiveAccuracyMeter::Measure);
    cutter.onCut.AddListener(&flash, &Game::FX::CutIntoGemFlash::Check);
    // The grade pops in once the accuracy has counted up to it. It decides the sound and the title: the
    // chime from Great up, a softer one for Good and Rough, silence and "Stone ruined" below.
    accuracy.next.AddListener(chain, [&accuracy, &chime, &softChime, &title, &gradePop] {
        using Game::ActionChain::Grade;
        gradePop.Play();
        const Grade::Kind grade = Grade::Of(accuracy.DestinationAccuracy());
        if (Grade::Celebrated(grade)) {
            chime.Play();
        } else if (grade != Grade::Kind::Ruined) {
            softChime.Play();
        } else {
            title.text = "Stone ruined";
        }
    });
    accuracy.next.AddListener(&reward, &Game::ActionChain::GetReward::Begin);
    reward.next.AddListener(&progress, &Game::Progress::CutProgress::Finish);
    reward.next.AddListener(&prize, &Game::ActionChain::CalculatePrizePercentage::Begin);
    // Confetti only from Great up; otherwise straight on to the end of the cutting.
    prize.next.AddListener(chain, [&accuracy, &fireworks, &ended] {
        using Game::ActionChain::Grade;
        if (Grade::Celebrated(Grade::Of(accuracy.DestinationAccuracy()))) {
            fireworks.Begin();
        } else {
            ended.Begin();
        }
    });
    prize.next.AddListener(&prizeBar, &UI::ProgressBar::Begin);
    fireworks.next.AddListener(&ended, &Game::ActionChain::GemCuttingEnded::Begin);
    fireworks.next.AddListener(&celebration, &Game::ActionChain::Delay::Begin);
    celebration.next.AddListener(confetti.GetComponent<Game::Common::ParticlesLoop>(),
                                 &Game::Common::ParticlesLoop::DisableLoop);
    // A completed cycle shows its prize once the bar is full, then the bar starts the new cycle at 0.
    prizeBar.onEndAnimation.AddListener(
        prizeBarObject.gameObject(), [&prizeBar, &reward, &prizePopup, &prizeText, &coinSound] {
            using Game::ActionChain::Prize;
            const Prize& won = reward.GrantedPrize();
            if (won.kind == Prize::Kind::None || prizePopup.gameObject().activeSelf()) {
                return;
            }
            switch (won.kind) {
                case Prize::Kind::GemShape:
                    prizeText.text = "New gem shape: " + won.name;
                    break;
                case Prize::Kind::GemMaterial:
                    prizeText.text = "New gem material: " + won.name;
                    break;
                default:
                    prizeText.text = "Bonus: " + std::to_string(won.value) + "$";
                    break;
            }
            prizePopup.gameObject().SetActive(true);
            coinSound.Play();
            prizeBar.startValue = 0;
            prizeBar.endValue = 0;
            prizeBar.Begin();
        });
    ended.next.AddListener(&drag, &Game::Controls::KnifeTouchDrag::RemoveKnife);
    ended.next.AddListener(blade, [&blade] { blade.SetActive(false); });
    ended.next.AddListener(inspector, [&inspector, &faces, &inspect, &heroTurn] {
        faces.enabled = false;
        inspect.enabled = true;
        heroTurn.enabled = true;
        // The finished stone is gem-sized: shown larger, as the hero of the screen.
        inspector.transform().SetLocalScale(Engine::Vector3(kHeroScale, kHeroScale, kHeroScale));
        inspector.transform().SetPosition(kHeroPosition);
    });
    // The cash pill counts up from the balance before this order as the coins land.
    coins.onFirstLanding.AddListener(coinsLayer.gameObject(), [&cash, &coins, &coinSound] {
        cash.CountUp(coins.Duration() - coins.flightTime);
        coinSound.Play();
    });
    ended.next.AddListener(finishPanel, [&finishPanel, &cash, &coins, orders] {
        orders->Load();
        const auto order = orders->GetLast();
        const float paid =
            order && order->completed ? static_cast<float>(order->revenue + order->prizeCash) : 0;
        cash.ShowFrom(Core::Data::PlayerPreferences::GetCashAmount() - paid);
        finishPanel.SetActive(true);
        coins.Begin();
    });
    // The completion screen shows the stone alone: no face counter above it, no turntable, holder, ghost
    // or green band around it, and the stone in its gem material.
    ended.next.AddListener(facesPill.gameObject(), [&facesPill, stage, &band, &match, orders] {
        facesPill.gameObject().SetActive(false);
        stage.turntable->SetActive(false);
        stage.holder->SetActive(false);
        band.SetActive(false);
        if (Engine::GameObject* ghost = match.gem.Get()) {
            ghost->SetActive(false);
        }
        orders->Load();
        const auto order = orders->GetLast();
        Engine::GameObject* stone = match.stone.Get();
        if (stone != nullptr && order && order->gemMaterial && order->gemMaterial->cutFrontMaterial) {
            auto& materials = stone->GetComponent<Engine::MeshRenderer>()->materials;
            for (std::size_t i = 0; i + 1 < materials.size(); ++i) {
                materials[i] = order->gemMaterial->cutFrontMaterial;
            }
            if (!materials.empty() && order->gemMaterial->cutBackMaterial) {
                materials.back() = order->gemMaterial->cutBackMaterial;
            }
        }
    });
    ended.next.AddListener(resultStand, [&resultStand, &pin] {
        pin.enabled = true;
        pin.Pin();
        for (Engine::Transform* child : resultStand.transform().children()) {
            child->gameObject().SetActive(true);
        }
    });

    // The level's moments heard: each turn to the next face, the accuracy counting up by fives, the
    // prize bar rising by tenths.
    Engine::GameObject& sounds = world.CreateObject("Level Sounds");
    auto& turn = Sounds::Attach(sounds, Sounds::kTurn);
    faces.onRotateNext.AddListener(sounds, [&turn](int) { turn.Play(); });
    auto& accuracyCount = sounds.AddComponent<ChangeSound>();
    accuracyCount.sound =
        &Sounds::Attach(world.CreateObject("Accuracy Ticks", &sounds.transform()), Sounds::kTick);
    accuracyCount.watch = [&accuracyFill] { return accuracyFill.fillAmount(); };
    accuracyCount.step = 0.05f;
    accuracyCount.risingOnly = true;
    auto& prizeCount = sounds.AddComponent<ChangeSound>();
    prizeCount.sound = &Sounds::Attach(world.CreateObject("Prize Ticks", &sounds.transform()), Sounds::kTick);
    prizeCount.watch = [&prizeBar] { return prizeBar.GetCurrentValue(); };
    prizeCount.step = 10;
    prizeCount.risingOnly = true;
    prizeCount.pitchRise = 0.008f;
}

}  // namespace Content
