/*
 * Answers a page's JSON request for named UI elements with one JSON object describing the screen.
 * Besides the elements asked for, the answer reports the scene, knife, stone, save notice and
 * fading state. Positions are converted from screen pixels to the page's CSS pixels through one
 * mapping built from the canvas rectangle. The world is only read; a request that cannot be parsed
 * gets an object with just an "error" key.
 */
#include "app/web/WebQuery.h"

#include <nlohmann/json.hpp>

#include "content/StartScene.h"
#include "core/meshes/MeshVolume.h"
#include "core/movement/RotateByFaces.h"
#include "engine/platform/JsonNesting.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/MeshCutterV2.h"
#include "game/controls/KnifeTouchDrag.h"
#include "game/progress/CutProgress.h"
#include "ui/SaveNotice.h"
#include "ui/ScreenFade.h"

namespace {
// Screen pixels (origin bottom left) to page CSS pixels (origin top left).
struct PageMapping {
    // The canvas's place on the page, in CSS pixels.
    Engine::Rect canvas;
    float sx = 1;
    float sy = 1;

    // The scale is CSS pixels per screen pixel: a 1080 pixel wide screen shown on a canvas 540
    // wide gives `sx` 0.5. The two axes scale separately, so a stretched canvas still maps
    // correctly.
    explicit PageMapping(const Engine::Rect& canvasRect)
        : canvas(canvasRect),
          sx(canvasRect.width / static_cast<float>(Engine::Screen::width())),
          sy(canvasRect.height / static_cast<float>(Engine::Screen::height())) {}

    float X(float x) const { return canvas.x + x * sx; }
    // Flips the axis: with a screen height of 1920, `sy` 0.5 and the canvas at 10, the screen's
    // top (1920) maps to 10 and its bottom (0) to 970.
    float Y(float y) const { return canvas.y + (static_cast<float>(Engine::Screen::height()) - y) * sy; }
};
}  // namespace

std::string WebQuery::Answer(const Engine::World& world, const std::string& request,
                             const Engine::Rect& canvas) {
    nlohmann::json names;
    try {
        // Comes before the parse, so a request it throws on is never parsed.
        Engine::JsonNesting::Check(request);
        // `at` throws when "names" is missing or the request is no object, so both end in the
        // error answer.
        names = nlohmann::json::parse(request).at("names");
        if (!names.is_array()) {
            throw std::runtime_error("\"names\" is not an array");
        }
    } catch (const std::exception& e) {
        return nlohmann::json{{"error", e.what()}}.dump();
    }
    const PageMapping page(canvas);
    nlohmann::json elements = nlohmann::json::object();
    for (const nlohmann::json& entry : names) {
        if (!entry.is_string()) {
            // An entry that is no string is skipped and gets no key in the answer.
            continue;
        }
        const std::string name = entry.get<std::string>();
        const Engine::GameObject* object = world.Find(name);
        const auto* rect = object != nullptr ? object->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            // Null tells the page that the name was looked up but has no object, or one without a
            // RectTransform. An inactive element that is found is still described, with "active"
            // false.
            elements[name] = nullptr;
            continue;
        }
        const Engine::Rect r = rect->ScreenRect();
        const auto* button = object->GetComponent<Engine::Button>();
        const bool active = object->activeInHierarchy();
        // The page wants the top edge, so "y" maps `r.y + r.height`. On a 1920 high screen at
        // scale 0.5 with the canvas at 0, a rect at 100 of height 50 gets y 885 and height 25. An
        // element without a Button counts as interactable whenever it is active.
        elements[name] = {{"x", page.X(r.x)},
                          {"y", page.Y(r.y + r.height)},
                          {"width", r.width * page.sx},
                          {"height", r.height * page.sy},
                          {"active", active},
                          {"interactable", active && (button == nullptr || (button->interactable &&
                                                                            button->isActiveAndEnabled()))}};
        // Only a Text on the object itself is read, not one on a child; without it the "text" key
        // is absent.
        if (const auto* text = object->GetComponent<Engine::Text>()) {
            elements[name]["text"] = text->text;
        }
    }
    nlohmann::json knife = nullptr;
    const Engine::GameObject* knifeObject = world.Find("Knife");
    const Engine::Camera* camera = Engine::Camera::main();
    if (knifeObject != nullptr && camera != nullptr && knifeObject->activeInHierarchy()) {
        const Engine::Vector3 at = camera->WorldToScreenPoint(knifeObject->transform().position());
        // A point behind the camera has no meaningful place on the screen, so the knife then stays
        // null.
        if (at.z > 0) {
            knife = {{"x", page.X(at.x)}, {"y", page.Y(at.y)}};
            // These keys appear only when the knife has the drag component.
            if (const auto* drag = knifeObject->GetComponent<Game::Controls::KnifeTouchDrag>()) {
                knife["dragged"] = drag->IsDragged();
                knife["coolingDown"] = drag->IsCoolingDown();
                knife["enteredGreenZone"] = drag->EnteredGreenZone();
                knife["strokesStopped"] = drag->StrokesStopped();
                knife["resting"] = drag->AtRest();
            }
        }
    }
    // The stone being cut: its mesh, the face it is at, and whether the level was taken up again.
    nlohmann::json stone = nullptr;
    // Unlike the knife's position, this needs neither an active knife nor a camera, so the stone
    // can be reported while "knife" is null.
    const auto* cutter = knifeObject != nullptr ? knifeObject->GetComponent<Game::MeshCutterV2>() : nullptr;
    const Engine::GameObject* holder = world.Find("Stone Holder");
    if (cutter != nullptr && cutter->targetToSlice && holder != nullptr) {
        const auto* filter = cutter->targetToSlice->GetComponent<Engine::MeshFilter>();
        const auto* faces = holder->GetComponent<Core::Movement::RotateByFaces>();
        const auto* progress = holder->GetComponent<Game::Progress::CutProgress>();
        // Mesh and faces are both required, else the stone stays null. Progress is optional:
        // without it "resumed" is false.
        if (filter != nullptr && filter->sharedMesh && faces != nullptr) {
            stone = {{"vertices", filter->sharedMesh->vertexCount()},
                     {"volume", Core::Meshes::MeshVolume::VolumeOfMesh(*filter->sharedMesh)},
                     {"face", faces->GetCurrentFace()},
                     {"cuts", cutter->CutsMade()},
                     {"resumed", progress != nullptr && progress->Resumed()}};
        }
    }
    // The save notice while it shows.
    nlohmann::json notice = nullptr;
    if (const Engine::GameObject* persistent = world.Find(Content::kPersistentObject)) {
        const auto* saveNotice = persistent->GetComponent<UI::SaveNotice>();
        if (saveNotice != nullptr && saveNotice->IsShowing() && saveNotice->text) {
            notice = saveNotice->text->text;
        }
    }
    // These keys are present in every successful answer; an absent stone, notice or knife is null
    // rather than left out.
    return nlohmann::json{
        {"scene", world.ActiveSceneName()},
        {"stone", stone},
        {"notice", notice},
        {"screen", {{"width", Engine::Screen::width()}, {"height", Engine::Screen::height()}}},
        {"fading", UI::ScreenFade::AnyFading()},
        {"elements", elements},
        {"knife", knife}}
        .dump();
}
