#include "app/lapidary/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/lapidary/PlayReport.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "core/data/PlayerPreferences.h"
#include "core/helpers/TransformWrapper.h"
#include "core/meshes/MeshVolume.h"
#include "core/movement/RotateByFaces.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/MeshCutterV2.h"
#include "game/action_chain/Prize.h"
#include "game/controls/CarouselRotate.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/instantiating/RawStonesCircleSpawner.h"
#include "game/progress/CutProgress.h"
#include "ui/OrderPanel.h"
#include "ui/Reclamations.h"
#include "ui/ScreenFade.h"
#include "ui/ShopGemMaterialItem.h"
#include "ui/ShopGemMaterialsPanel.h"
#include "ui/ShopGemShapeItem.h"
#include "ui/ShopGemShapesPanel.h"

namespace {
// Presses and releases reach the controls at the next physics step; acting before frames that run one
// makes that step the press's own frame, so the stroke timing does not depend on the frame phase.
bool NextFrameRunsAPhysicsStep(const Engine::Clock& clock) {
    const double next = clock.TimeExact() + Engine::Application::kHeadlessFrameTime;
    return clock.NextPhysicsStepTime() <= next + 1e-9;
}

// Frames a new screen gets before the bot acts on it: past its fade-in, and a whole number of 0.1 s
// (six frames, five physics steps) longer than the three it once was, so that frames and physics steps
// meet in the same phase as before.
constexpr int kSettleFrames = 21;
// Frames on one screen after a failed save before the bot takes its action again (3 s).
constexpr int kRetryAfterFailureFrames = 180;
constexpr int kMaxStrokeFrames = 600;
// The finger's speeds, in layout units (1920 to the screen's height) per frame.
constexpr float kCarefulStep = 5;  ///< About 0.16 screen heights per second.
constexpr float kHumanStep = 32;   ///< About a screen height per second.
constexpr float kSlowFingerStep = 0.2f;
constexpr float kLayoutHeight = 1920;
constexpr float kCutHeightTolerance = 0.002f;
constexpr int kHoldFrames = 12;      ///< Frames the careful finger is held still at the gem for the last cut.
constexpr int kShortestPause = 12;   ///< Frames between the human finger's strokes: 0.2 s
constexpr int kLongestPause = 30;    ///< to 0.5 s.
constexpr float kGrabReach = 0.25f;  ///< Metres from its rest point the human finger grabs the knife at.
// Degrees; used both for the wheel's pitch and for the stone's turn to its next face.
constexpr float kSettledAngle = 0.5f;
constexpr float kSwipeStep = 30;  ///< Pixels per frame of a swipe on the wheel.
constexpr int kSwipeFrames = 5;
constexpr int kJewelryWaitFrames = 45;
constexpr int kCompletionWaitFrames = 30;

int Whole(float amount) {
    return Engine::Mathf::RoundToInt(amount);
}

// Difference of two angles in degrees, in (-180, 180].
float AngleBetween(float a, float b) {
    // fmod keeps the sign of a - b, so d lies within (-360, 360) and a single correction is
    // enough: 350 and 10 give 340, then -20; exactly -180 becomes 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) {
        d -= 360;
    } else if (d <= -180) {
        d += 360;
    }
    return d;
}

// Null when the parent or the child is missing. OnShop depends on getting a page that is still
// inactive, because it then taps the tab that shows it.
Engine::GameObject* Child(Engine::World& world, const char* parent, const char* child) {
    Engine::GameObject* object = world.Find(parent);
    Engine::Transform* found = object != nullptr ? object->transform().Find(child) : nullptr;
    return found != nullptr ? &found->gameObject() : nullptr;
}

// The lowest world height of the gem projection as the stone stands now, or +infinity without one: the
// highest a cut from below can reach without cutting into the ordered gem.
float GemBottom(const Engine::GameObject& holder) {
    float bottom = std::numeric_limits<float>::infinity();
    for (Engine::Transform* child : holder.transform().children()) {
        const auto* filter = child->gameObject().GetComponent<Engine::MeshFilter>();
        if (!child->gameObject().CompareTag("GemShape") || filter == nullptr || !filter->sharedMesh) {
            continue;
        }
        for (const Engine::Vector3& v : filter->sharedMesh->vertices()) {
            bottom = std::min(bottom, child->TransformPoint(v).y);
        }
    }
    return bottom;
}

// How far the knife's collider has to rise to touch the green zone's lower face (0 once it does), metres.
float ToGreenZone(Engine::World& world, const Engine::GameObject& knife) {
    const Engine::GameObject* zone = world.Find("Green Zone");
    const auto* zoneBox = zone != nullptr ? zone->GetComponent<Engine::BoxCollider>() : nullptr;
    const auto* knifeBox = knife.GetComponent<Engine::BoxCollider>();
    if (zoneBox == nullptr || knifeBox == nullptr) {
        return 0;
    }
    const float zoneBottom = zone->transform().position().y - zoneBox->size.y * 0.5f;
    const float knifeTop = knife.transform().position().y + knifeBox->size.y * 0.5f;
    constexpr float kMargin = 0.005f;
    return std::max(0.0f, zoneBottom - knifeTop + kMargin);
}
}  // namespace

Autoplay::Autoplay(Engine::Application& app, std::int64_t orders, std::ostream& out, Finger finger)
    : _app(app), _orders(orders), _finger(finger), _out(out) {}

void Autoplay::BeforeFrame() {
    if (_done) {
        return;
    }
    Engine::World& world = _app.world();
    const bool stepNext = NextFrameRunsAPhysicsStep(world.GetClock());
    if (_releasePending) {
        if (stepNext) {
            Engine::Input::State().PushMouseButton(0, false);
            _releasePending = false;
            _cooldown = 2;
        }
        return;
    }

    Engine::GameObject* canvas = world.Find("Canvas");
    if (canvas == nullptr) {
        return;  // the start scene moves on by itself
    }
    if (canvas != _screen.Get()) {
        _screen = canvas;
        _screenFrames = 0;
        _acted = false;
        _cooldown = 0;
        _stroke = Stroke::Waiting;
        _resumeReported = false;
        _failureFrames = -1;
    }
    ++_screenFrames;
    // A save that failed on this screen's action leaves the bot waiting for a screen that never comes:
    // once the screen has stayed a while, act again (the same failure twice in a row ends the run).
    if (const std::uint64_t notice = Engine::Platform::Saves().NoticeId(); notice != _saveNotice) {
        _saveNotice = notice;
        _failureFrames = 0;
    } else if (_failureFrames >= 0 && ++_failureFrames >= kRetryAfterFailureFrames && _acted &&
               world.ActiveSceneName() != Content::kLevelScene) {
        _acted = false;
        _failureFrames = -1;
    }
    if (_screenFrames < kSettleFrames || InterstitialShowing() || UI::ScreenFade::AnyFading()) {
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }

    const std::string& scene = world.ActiveSceneName();
    if (scene == Content::kLevelScene) {
        OnLevel();  // the knife's finger moves every frame
    } else if (!stepNext) {
        return;
    } else if (scene == Content::kWelcomeScene) {
        OnWelcome();
    } else if (scene == Content::kOrdersScene) {
        OnOrders();
    } else if (scene == Content::kShopScene) {
        OnShop();
    } else if (scene == Content::kRawStonesScene) {
        OnRawStones();
    } else if (scene == Content::kJewelryScene) {
        OnJewelry();
    } else if (scene == Content::kSettingsScene && !_acted) {
        _acted = Tap("Back Button");
    }
}

bool Autoplay::InterstitialShowing() const {
    Engine::GameObject* persistent = _app.world().Find(Content::kPersistentObject);
    const auto* reclamations = persistent != nullptr ? persistent->GetComponent<UI::Reclamations>() : nullptr;
    return reclamations != nullptr && reclamations->IsShowing();
}

bool Autoplay::Tap(Engine::GameObject* target) {
    if (target == nullptr || !target->activeInHierarchy()) {
        return false;
    }
    // A target without a Button component may be tapped as well; only a button that is present has
    // to be usable.
    if (const auto* button = target->GetComponent<Engine::Button>();
        button != nullptr && (!button->interactable || !button->isActiveAndEnabled())) {
        return false;
    }
    const auto* rect = target->GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    Engine::InputState& input = Engine::Input::State();
    // The position is queued before the press, so that the press lands on the target. True means
    // only that the press was queued, not that the control reacted to it.
    input.PushMousePosition(rect->ScreenRect().Center());
    input.PushMouseButton(0, true);
    _releasePending = true;
    return true;
}

bool Autoplay::Tap(const char* objectName) {
    return Tap(_app.world().Find(objectName));
}

void Autoplay::OnWelcome() {
    if (!_acted) {
        _acted = Tap("Play Button");
    }
}

// Accepts an order it owns everything for; otherwise shops when the cash buys what is missing, or declines.
void Autoplay::OnOrders() {
    if (_acted) {
        return;
    }
    if (_scored >= _orders) {
        _done = true;
        return;
    }
    // A level left in progress: the bot takes it up, as a player would.
    if (Tap("Continue Cut Button")) {
        _acted = true;
        auto accepted = Content::Catalogues::AcceptedOrders();
        accepted->Load();
        const auto& last = accepted->GetLast();
        _picked = last->rawStoneShape ? last->rawStoneShape->name : "";
        return;
    }
    Engine::GameObject* card = _app.world().Find("Order Card");
    const auto* panel = card != nullptr ? card->GetComponent<UI::OrderPanel>() : nullptr;
    if (panel == nullptr || !panel->ShownOrder()) {
        return;
    }
    const Models::Items::Order& order = *panel->ShownOrder();
    const bool materialOwned = order.gemMaterial && order.gemMaterial->buyed;
    const bool shapeOwned = order.gemShape && order.gemShape->buyed;
    if (materialOwned && shapeOwned) {
        _acted = Tap("Accept Button");
        _targetStone = -1;
        return;
    }
    int cost = 0;
    std::vector<Purchase> missing;
    if (!materialOwned && order.gemMaterial) {
        cost += order.gemMaterial->cost;
        missing.push_back({true, order.gemMaterial->name});
    }
    if (!shapeOwned && order.gemShape) {
        cost += order.gemShape->cost;
        missing.push_back({false, order.gemShape->name});
    }
    if (!missing.empty() && Core::Data::PlayerPreferences::GetCashAmount() >= static_cast<float>(cost)) {
        _acted = Tap("Shop Button");
        if (_acted) {
            _shopping = std::move(missing);
            _buyTapped = false;
        }
        return;
    }
    _acted = Tap("Decline Button");
}

// Works on the front entry of _shopping over several calls: show its page, tap its buy button,
// then check the result and drop the entry. An empty list closes the shop.
void Autoplay::OnShop() {
    if (_acted) {
        return;
    }
    Engine::World& world = _app.world();
    if (_shopping.empty()) {
        _acted = Tap("Close Button");
        return;
    }
    const Purchase& wanted = _shopping.front();
    Engine::GameObject* page = Child(world, "Shop Pages", wanted.material ? "Materials Page" : "Shapes Page");
    // Without the page nothing can be bought, so the list is dropped and the next call closes the
    // shop.
    if (page == nullptr) {
        _shopping.clear();
        return;
    }
    // _acted stays false because a tab does not leave the screen; a later call finds the page
    // active and goes on.
    if (!page->activeSelf()) {
        Tap(wanted.material ? "Materials Tab" : "Shapes Tab");
        return;
    }
    // The item view selling the wanted entry: whether it is owned, its price and its buy button.
    bool found = false;
    bool owned = false;
    int cost = 0;
    Engine::GameObject* buy = nullptr;
    // Generic because the two panels hold different item types. Empty items and items without an
    // entry are skipped.
    auto look = [&](const auto& items) {
        for (const auto& item : items) {
            if (item && item->entry() && item->entry()->name == wanted.name) {
                found = true;
                owned = item->entry()->buyed;
                cost = item->entry()->cost;
                buy = item->buyButton ? &item->buyButton->gameObject() : nullptr;
            }
        }
    };
    if (wanted.material) {
        look(page->GetComponent<UI::ShopGemMaterialsPanel>()->Items());
    } else {
        look(page->GetComponent<UI::ShopGemShapesPanel>()->Items());
    }
    if (!found) {
        return;  // the page fills when first shown
    }
    // The call after the buy tap. Only an entry that is now owned is reported, but it leaves the
    // list either way, so a purchase that did not go through is not tried forever.
    if (_buyTapped) {
        if (owned) {
            nlohmann::ordered_json line;
            line["bought"] = wanted.name;
            line["cost"] = cost;
            line["cash"] = Whole(Core::Data::PlayerPreferences::GetCashAmount());
            _out << line.dump() << std::endl;
        }
        _buyTapped = false;
        // `wanted` refers to the front element, so it must not be used after this erase.
        _shopping.erase(_shopping.begin());
        return;
    }
    // The ownership test comes first, so an owned entry is never tapped; Tap also returns false
    // for a null button.
    if (owned || !Tap(buy)) {
        _shopping.erase(_shopping.begin());  // owned meanwhile, or the price is out of reach
        return;
    }
    _buyTapped = true;
}

// Swipes the wheel one piece at a time to the stone it chose for this order, then confirms it.
void Autoplay::OnRawStones() {
    if (_acted) {
        return;
    }
    Engine::World& world = _app.world();
    Engine::GameObject* wheel = world.Find("Wheel");
    if (wheel == nullptr) {
        return;
    }
    auto* carousel = wheel->GetComponent<Game::Controls::CarouselRotate>();
    auto* spawner = wheel->GetComponent<Game::Instantiating::RawStonesCircleSpawner>();
    const int count = spawner->GetPieceCount();
    if (count <= 0) {
        return;
    }
    Engine::InputState& input = Engine::Input::State();
    if (_swipeFrames > 0) {
        _fingerAt.y += kSwipeStep;
        input.PushMousePosition(_fingerAt);
        if (--_swipeFrames == 0) {
            Engine::Input::State().PushMouseButton(0, false);
            _cooldown = 2;
        }
        return;
    }
    if (_targetStone < 0) {
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        const auto& order = *orders->GetLast();
        _targetStone =
            static_cast<int>(static_cast<std::uint32_t>(order.hash) % static_cast<std::uint32_t>(count));
    }
    const float pitch = Core::Helpers::TransformWrapper::EulerTo360(wheel->transform()).x;
    const bool settled = std::fabs(AngleBetween(carousel->DestinationAngle(), pitch)) < kSettledAngle;
    if (!settled) {
        return;
    }
    if (carousel->GetSelectedIndex() != _targetStone) {
        // Finger up the screen: the next piece.
        _fingerAt = Engine::Vector2(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.4f);
        input.PushMousePosition(_fingerAt);
        input.PushMouseButton(0, true);
        _swipeFrames = kSwipeFrames;
        return;
    }
    const auto stones = Content::Catalogues::RawStoneShapes();
    stones->Load();
    _picked = stones->Get(_targetStone)->name;
    _acted = Tap("Confirm Button");
}

void Autoplay::OnLevel() {
    Engine::World& world = _app.world();
    Engine::GameObject* finish = world.Find("Finish Panel");
    if (finish != nullptr) {
        if (_stroke == Stroke::Dragging) {
            // A stroke begun as the cutting ended: lift the finger before anything is tapped.
            if (NextFrameRunsAPhysicsStep(world.GetClock())) {
                Engine::Input::State().PushMouseButton(0, false);
                _stroke = Stroke::Waiting;
                _cooldown = 2;
            }
            return;
        }
        if (!_levelReported) {
            ReportScoredOrder();
            _levelReported = true;
            _cooldown = kCompletionWaitFrames;
            return;
        }
        if (!_acted && NextFrameRunsAPhysicsStep(world.GetClock())) {
            _acted = Tap("Continue Button");
        }
        return;
    }
    _levelReported = false;
    if (!_resumeReported) {
        ReportResumedLevel();
        _resumeReported = true;
    }
    const Stroke before = _stroke;
    PlayKnife();
    _strokeStateFrames = _stroke == before ? _strokeStateFrames + 1 : 0;
    if (_strokeStateFrames > stalledStrokeFrames) {
        throw std::runtime_error(StalledLevelMessage());
    }
}

std::string Autoplay::StalledLevelMessage() const {
    static constexpr const char* kStates[] = {"waiting for the knife at rest", "dragging the knife",
                                              "waiting for the knife to let go"};
    auto accepted = Content::Catalogues::AcceptedOrders();
    accepted->Load();
    std::string order = "order " + std::to_string(_scored + 1);
    if (accepted->Count() > 0) {
        const auto& last = *accepted->GetLast();
        order += " (" + std::to_string(last.hash) + ": " + (last.gemShape ? last.gemShape->name : "?") +
                 " in " + (last.gemMaterial ? last.gemMaterial->name : "?") + " from " +
                 (last.rawStoneShape ? last.rawStoneShape->name : "?") + ")";
    }
    return order + " makes no progress: " + std::to_string(stalledStrokeFrames) + " frames " +
           kStates[static_cast<int>(_stroke)];
}

void Autoplay::ReportResumedLevel() {
    Engine::GameObject* holder = _app.world().Find("Stone Holder");
    const auto* progress = holder != nullptr ? holder->GetComponent<Game::Progress::CutProgress>() : nullptr;
    if (progress == nullptr || !progress->Resumed() || !progress->Record()) {
        return;
    }
    const Game::Progress::CutRecord& record = *progress->Record();
    float volume = 0;
    int vertices = 0;
    Engine::GameObject* knife = _app.world().Find("Knife");
    auto* cutter = knife != nullptr ? knife->GetComponent<Game::MeshCutterV2>() : nullptr;
    if (cutter != nullptr && cutter->targetToSlice) {
        const auto* filter = cutter->targetToSlice->GetComponent<Engine::MeshFilter>();
        if (filter != nullptr && filter->sharedMesh) {
            volume = Core::Meshes::MeshVolume::VolumeOfMesh(*filter->sharedMesh);
            vertices = filter->sharedMesh->vertexCount();
        }
    }
    nlohmann::ordered_json line;
    line["resumed"] = record.order;
    line["cuts"] = record.planes.size();
    line["face"] = holder->GetComponent<Core::Movement::RotateByFaces>()->GetCurrentFace();
    line["volume"] = volume;
    line["vertices"] = vertices;
    _out << line.dump() << std::endl;
}

void Autoplay::OnJewelry() {
    if (!_acted && _screenFrames > kJewelryWaitFrames) {
        _acted = Tap("Set Button");
    }
}

void Autoplay::PlayKnife() {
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
    const bool human = _finger == Finger::Human;
    // Screen pixels per layout unit, and the knife's travel in one physics step per pixel of finger movement.
    const float pixelsPerUnit = static_cast<float>(Engine::Screen::height()) / kLayoutHeight;
    const float unitsPerPixel =
        drag.referenceHeight > 0 ? drag.referenceHeight / static_cast<float>(Engine::Screen::height()) : 1.0f;
    const float travelPerPixel =
        drag.moveSpeed * unitsPerPixel * static_cast<float>(Engine::Clock::kPhysicsStep);
    const float fullStep = (human ? kHumanStep : kCarefulStep) * pixelsPerUnit;

    switch (_stroke) {
        case Stroke::Waiting: {
            // Wait for the stone turned to its face, the knife out of its cool-down and back at rest
            // (careful), or after a short pause caught on its way back, below the stone (human); none once
            // the cutting is over.
            if (_pauseFrames > 0) {
                --_pauseFrames;
                break;
            }
            const bool back = human ? Engine::Vector3::Distance(knife->transform().position(),
                                                                drag.RestPoint()) < kGrabReach
                                    : drag.AtRest();
            const bool ready = !drag.StrokesStopped() && !drag.IsCoolingDown() && back;
            const bool turned = Engine::Quaternion::Angle(holder->transform().rotation(),
                                                          faces.TargetRotation()) < kSettledAngle;
            if (ready && turned && NextFrameRunsAPhysicsStep(world.GetClock())) {
                const Engine::Vector3 screen = camera->WorldToScreenPoint(knife->transform().position());
                _fingerAt = Engine::Vector2(screen.x, screen.y);
                input.PushMousePosition(_fingerAt);
                input.PushMouseButton(0, true);
                _stroke = Stroke::Dragging;
                _strokeFrames = 0;
                _heldFrames = 0;
                _cutHeight = GemBottom(*holder);
            }
            break;
        }
        case Stroke::Dragging: {
            // Up at full speed, slowing down near the gem's lowest point; the careful finger holds still
            // there for the last cut, then lifts once the knife is in the green zone (the only way to end
            // the stroke there); the human one flicks on into the green zone and lifts at once.
            ++_strokeFrames;
            Engine::Transform* plane = knife->transform().Find("Knife Plane");
            const float below = _cutHeight - (plane != nullptr ? plane->position().y : _cutHeight);
            const bool reached = below <= kCutHeightTolerance;
            if (reached) {
                ++_heldFrames;
            }
            const bool cutDone = reached && drag.EnteredGreenZone() && (human || _heldFrames > kHoldFrames);
            if ((cutDone || drag.IsCoolingDown() || _strokeFrames > kMaxStrokeFrames) &&
                NextFrameRunsAPhysicsStep(world.GetClock())) {
                input.PushMouseButton(0, false);
                _stroke = Stroke::Lifting;
                break;
            }
            if (!reached) {
                const float easing = human ? 1.0f : 0.5f;
                _fingerAt.y += std::clamp(easing * below / travelPerPixel, kSlowFingerStep, fullStep);
            } else if (!drag.EnteredGreenZone()) {
                // Only as far on as the green zone needs: the knife cuts into the gem all the way.
                _fingerAt.y +=
                    std::clamp(ToGreenZone(world, *knife) / travelPerPixel, kSlowFingerStep, fullStep);
            }
            input.PushMousePosition(_fingerAt);
            break;
        }
        case Stroke::Lifting:
            if (drag.IsCoolingDown() || !drag.IsDragged()) {
                _stroke = Stroke::Waiting;
                _pauseFrames = human ? _pauses.Range(kShortestPause, kLongestPause + 1) : 0;
            }
            break;
    }
}

void Autoplay::ReportScoredOrder() {
    auto accepted = Content::Catalogues::AcceptedOrders();
    accepted->Load();
    const auto& order = *accepted->GetLast();
    if (!order.completed) {
        return;  // its reward could not be saved: not scored
    }
    for (const std::string& text : PlayReport::ScoredOrderLines(_app.world(), order, _picked)) {
        _out << text << std::endl;
    }
    ++_scored;
}
