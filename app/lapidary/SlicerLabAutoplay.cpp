/*
 * Queues a script of key and mouse events once its scene is active, then plays it frame by frame
 * through the engine's input state. Until then BeforeFrame only requests the scene and waits. The
 * steps are lambdas, so screen positions and triangle counts are worked out when a step runs,
 * against the scene as earlier cuts left it. An action and its report lie at least one frame
 * apart, because the tools act in the frame between them. The last step sets the flag that ends
 * the play.
 */
#include "app/lapidary/SlicerLabAutoplay.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "dev_tools/SlicerLabTools.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"

namespace {
constexpr const char* kScene = "SlicerLab";
constexpr int kDragFrames = 8;
constexpr int kCrops = 3;
constexpr int kSteps = 3;
using Keys = Temporary::SlicerLabTools;
}  // namespace

SlicerLabAutoplay::SlicerLabAutoplay(Engine::Application& app, std::ostream& out) : _app(app), _out(out) {}

void SlicerLabAutoplay::BeforeFrame() {
    if (_done) {
        return;
    }
    Engine::World& world = _app.world();
    if (world.ActiveSceneName() != kScene) {
        // The load takes effect only at the end of a frame, so the flag keeps a second request
        // from being made while the old scene is still active.
        if (!_loadRequested) {
            if (!world.LoadScene(kScene)) {
                throw std::runtime_error(std::string("slicer lab autoplay: no scene named ") + kScene);
            }
            _loadRequested = true;
        }
        return;  // the scene loads at the end of this frame
    }
    // Written once; writing it again would queue the whole play a second time.
    if (!_scripted) {
        WriteScript();
        _scripted = true;
    }
    _script.Pump(Engine::Input::State());
}

void SlicerLabAutoplay::WriteScript() {
    _script.Wait(2);  // the tools have started

    PressKey(Keys::kMouseClickCutKey);
    ClickAt("Floor", {0, 0.1f, -1.2f}, "MouseClickCut", "Floor");
    ClickAt("Box", {0, 0.1f, -0.5f}, "MouseClickCut", "Box");

    PressKey(Keys::kDrawCutKey);
    DragAcross("Sphere", {-0.9f, 0.2f, 0}, {0.9f, -0.1f, 0});

    for (int i = 0; i < kCrops; ++i) {
        PressKey(Keys::kCropKey, [this] { Report("TestCutterV3", "Crop Stone"); });
        PressKey(Keys::kKnifeUpKey);
    }
    for (int i = 0; i < kSteps; ++i) {
        PressKey(Keys::kStepKey, [this] { Report("MeshAutoTriangles", "Triangle Viewer"); });
    }
    // Queued last, so it runs after the final key's release and the wait that follows.
    _script.Do([this](Engine::InputState&) { _done = true; });
}

void SlicerLabAutoplay::PressKey(int key, std::function<void()> then) {
    _script.Do([key](Engine::InputState& input) { input.PushKey(key, true); }).Wait(1);
    // The callback runs before the release is pushed, so a report shows the result of the press
    // alone. Keys pressed without a callback pass an empty function, which must not be called.
    _script
        .Do([key, then = std::move(then)](Engine::InputState& input) {
            if (then) {
                then();
            }
            input.PushKey(key, false);
        })
        .Wait(1);
}

void SlicerLabAutoplay::ClickAt(const char* object, const Engine::Vector3& offset, const char* tool,
                                const char* target) {
    // The lambdas keep the bare name pointers until their step runs, so callers must pass strings
    // that outlive the script, such as literals.
    _script
        .Do([this, object, offset](Engine::InputState& input) {
            // The position goes first, so that the button press lands on the target and not where
            // the mouse was before.
            input.PushMousePosition(ScreenOf(object, offset));
            input.PushMouseButton(0, true);
        })
        .Wait(1);
    _script
        .Do([this, tool, target](Engine::InputState& input) {
            Report(tool, target);
            input.PushMouseButton(0, false);
        })
        .Wait(1);
}

// The press and the release are taken on the plane z = 0 of the object's centre, where DrawCut draws.
void SlicerLabAutoplay::DragAcross(const char* object, const Engine::Vector3& from,
                                   const Engine::Vector3& to) {
    _script
        .Do([this, object, from](Engine::InputState& input) {
            input.PushMousePosition(ScreenOf(object, from));
            input.PushMouseButton(0, true);
        })
        .Wait(1);
    // Starts at 1 because the press already stands at the start point. Over the Sphere x goes from
    // -0.9 to 0.9 in steps of 0.225: -0.675 first, and exactly 0.9 at i = 8, where the button is
    // released.
    for (int i = 1; i <= kDragFrames; ++i) {
        const Engine::Vector3 at =
            Engine::Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(kDragFrames));
        _script
            .Do([this, object, at](Engine::InputState& input) {
                input.PushMousePosition(ScreenOf(object, at));
            })
            .Wait(1);
    }
    _script.Do([](Engine::InputState& input) { input.PushMouseButton(0, false); }).Wait(1);
    // A step of its own, a frame after the release, so that the counts include the cut that the
    // release sets off.
    _script.Do([this, object](Engine::InputState&) { Report("DrawCut", object); }).Wait(1);
}

void SlicerLabAutoplay::Report(const char* tool, const char* target) {
    const Engine::GameObject& object = Find(target);
    const auto* filter = object.GetComponent<Engine::MeshFilter>();
    nlohmann::ordered_json line;
    line["tool"] = tool;
    line["target"] = target;
    line["objects"] = _app.world().ObjectCount();
    // A target without a mesh filter or mesh reports 0 triangles instead of failing.
    line["triangles"] = filter != nullptr && filter->sharedMesh ? filter->sharedMesh->triangleCount() : 0;
    // The flush puts each line out at once, so the finished actions stay visible if a later step
    // throws.
    _out << line.dump() << std::endl;
}

Engine::GameObject& SlicerLabAutoplay::Find(const char* name) const {
    Engine::GameObject* object = _app.world().Find(name);
    // Throwing here lets callers use the reference without a check; the exception leaves through
    // BeforeFrame when a queued step raises it.
    if (object == nullptr) {
        throw std::runtime_error(std::string("slicer lab autoplay: no object named ") + name);
    }
    return *object;
}

Engine::Vector2 SlicerLabAutoplay::ScreenOf(const char* object, const Engine::Vector3& offset) const {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        throw std::runtime_error("slicer lab autoplay: no main camera");
    }
    // The offset is added along the world's axes; the object's rotation and scale do not change
    // it.
    const Engine::Vector3 screen = camera->WorldToScreenPoint(Find(object).transform().position() + offset);
    return {screen.x, screen.y};
}
