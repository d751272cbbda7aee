#include "app/lapidary/Autoplay.h"

#include <nlohmann/json.hpp>

#include "content/Catalogues.h"
#include "core/data/PlayerPreferences.h"
#include "core/movement/RotateByFaces.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/MeshCutterV2.h"
#include "game/controls/KnifeTouchDrag.h"
#include "management/OrderFactory.h"

namespace {
// Presses and releases are only seen by physics steps: act before frames that run one.
bool NextFrameRunsAPhysicsStep(const Engine::Clock& clock) {
    const double next = clock.TimeExact() + Engine::Application::kHeadlessFrameTime;
    return static_cast<double>(clock.PhysicsStepCount() + 1) * Engine::Clock::kPhysicsStep <= next + 1e-9;
}

constexpr int kOrderAttempts = 100;
constexpr int kMaxStrokeFrames = 600;
constexpr float kFingerStep = 4;  ///< Pixels per frame: the knife's full speed.
constexpr float kSettledAngle = 0.5f;
}  // namespace

Autoplay::Autoplay(Engine::Application& app, std::int64_t orders, std::ostream& out)
    : _app(app), _orders(orders), _out(out) {}

void Autoplay::BeforeFrame() {
    if (Done()) {
        return;
    }
    Engine::World& world = _app.world();
    if (!_inLevel) {
        StartNextOrder();
        return;
    }
    if (world.ActiveSceneName() != "Level") {
        return;  // the level loads at the end of this frame
    }
    Engine::GameObject* finish = world.Find("Finish Panel");
    if (finish != nullptr) {
        ReportScoredOrder();
        _inLevel = false;
        return;
    }
    PlayLevel();
}

// Accepting appends the order on offer to the accepted orders; declining discards it and draws again.
void Autoplay::StartNextOrder() {
    Engine::World& world = _app.world();
    auto accepted = Content::Catalogues::AcceptedOrders();
    for (int attempt = 0; attempt < kOrderAttempts; ++attempt) {
        Engine::GameObject& host = world.CreateObject("Order Factory");
        host.SetActive(false);
        auto& factory = host.AddComponent<Management::OrderFactory>();
        factory.gemShapesModel = Content::Catalogues::GemShapes();
        factory.gemMaterialsModel = Content::Catalogues::GemMaterials();
        factory.jewelryShapesModel = Content::Catalogues::JewelryShapes();
        factory.jewelryMaterialsModel = Content::Catalogues::JewelryMaterials();
        factory.rawStoneShapesModel = Content::Catalogues::RawStoneShapes();
        factory.successEvery = 3;
        host.SetActive(true);
        const auto order = factory.currentOrder;
        world.Destroy(host);
        if (order->gemMaterial->buyed && order->gemShape->buyed) {
            accepted->Load();
            accepted->Add(order);
            accepted->Save();
            _inLevel = true;
            _stroke = Stroke::Waiting;
            _strokes = 0;
            world.LoadScene("Level");
            return;
        }
        Management::OrderFactory::ClearOrder();
    }
    throw std::runtime_error("autoplay: no acceptable order after " + std::to_string(kOrderAttempts) +
                             " draws");
}

void Autoplay::PlayLevel() {
    Engine::World& world = _app.world();
    Engine::InputState& input = Engine::Input::State();
    Engine::GameObject* knife = world.Find("Knife");
    Engine::GameObject* holder = world.Find("Stone Holder");
    Engine::Camera* camera = Engine::Camera::main();
    if (knife == nullptr || holder == nullptr || camera == nullptr) {
        return;
    }
    auto& drag = *knife->GetComponent<Game::Controls::KnifeTouchDrag>();
    auto& faces = *holder->GetComponent<Core::Movement::RotateByFaces>();

    switch (_stroke) {
        case Stroke::Waiting: {
            // Wait for the knife at rest and the stone turned to its face.
            const bool resting =
                !drag.IsCoolingDown() &&
                Engine::Vector3::Distance(knife->transform().position(), drag.RestPoint()) < 0.02f;
            const bool turned = Engine::Quaternion::Angle(holder->transform().rotation(),
                                                          faces.TargetRotation()) < kSettledAngle;
            if (resting && turned && NextFrameRunsAPhysicsStep(world.GetClock())) {
                const Engine::Vector3 screen = camera->WorldToScreenPoint(knife->transform().position());
                _finger = Engine::Vector2(screen.x, screen.y);
                input.PushMousePosition(_finger);
                input.PushMouseButton(0, true);
                _stroke = Stroke::Dragging;
                _strokeFrames = 0;
            }
            break;
        }
        case Stroke::Dragging:
            ++_strokeFrames;
            if ((drag.EnteredGreenZone() || drag.IsCoolingDown() || _strokeFrames > kMaxStrokeFrames) &&
                NextFrameRunsAPhysicsStep(world.GetClock())) {
                input.PushMouseButton(0, false);
                _stroke = Stroke::Lifting;
                ++_strokes;
                break;
            }
            _finger.y += kFingerStep;
            input.PushMousePosition(_finger);
            break;
        case Stroke::Lifting:
            if (drag.IsCoolingDown() || !drag.IsDragged()) {
                _stroke = Stroke::Waiting;
            }
            break;
    }
}

void Autoplay::ReportScoredOrder() {
    Engine::World& world = _app.world();
    auto accepted = Content::Catalogues::AcceptedOrders();
    accepted->Load();
    const auto& order = *accepted->GetLast();
    int faces = 0;
    int cuts = 0;
    if (Engine::GameObject* holder = world.Find("Stone Holder")) {
        faces = holder->GetComponent<Core::Movement::RotateByFaces>()->GetFacesAmount();
    }
    for (Engine::GameObject* knife : world.FindGameObjectsWithTag("Slicer")) {
        if (auto* cutter = knife->GetComponent<Game::MeshCutterV2>()) {
            cuts = cutter->CutsMade();
        }
    }
    nlohmann::ordered_json line;
    line["order"] = order.hash;
    line["gemShape"] = order.gemShape ? order.gemShape->name : "";
    line["gemMaterial"] = order.gemMaterial ? order.gemMaterial->name : "";
    line["rawStone"] = order.rawStoneShape ? order.rawStoneShape->name : "";
    line["faces"] = faces;
    line["cuts"] = cuts;
    line["accuracy"] = order.accuracy;
    line["revenue"] = order.revenue;
    line["cash"] = Core::Data::PlayerPreferences::GetCashAmount();
    _out << line.dump() << std::endl;
    ++_scored;
}
