#include "app/web/WebQuery.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonNesting.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/controls/KnifeTouchDrag.h"
#include "ui/ScreenFade.h"

namespace {
// Screen pixels (origin bottom left) to page CSS pixels (origin top left).
struct PageMapping {
    Engine::Rect canvas;
    float sx = 1;
    float sy = 1;

    explicit PageMapping(const Engine::Rect& canvasRect)
        : canvas(canvasRect),
          sx(canvasRect.width / static_cast<float>(Engine::Screen::width())),
          sy(canvasRect.height / static_cast<float>(Engine::Screen::height())) {}

    float X(float x) const { return canvas.x + x * sx; }
    float Y(float y) const { return canvas.y + (static_cast<float>(Engine::Screen::height()) - y) * sy; }
};
}  // namespace

std::string WebQuery::Answer(const Engine::World& world, const std::string& request,
                             const Engine::Rect& canvas) {
    nlohmann::json names;
    try {
        Engine::JsonNesting::Check(request);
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
            continue;
        }
        const std::string name = entry.get<std::string>();
        const Engine::GameObject* object = world.Find(name);
        const auto* rect = object != nullptr ? object->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            elements[name] = nullptr;
            continue;
        }
        const Engine::Rect r = rect->ScreenRect();
        const auto* button = object->GetComponent<Engine::Button>();
        const bool active = object->activeInHierarchy();
        elements[name] = {{"x", page.X(r.x)},
                          {"y", page.Y(r.y + r.height)},
                          {"width", r.width * page.sx},
                          {"height", r.height * page.sy},
                          {"active", active},
                          {"interactable", active && (button == nullptr || (button->interactable &&
                                                                            button->isActiveAndEnabled()))}};
        if (const auto* text = object->GetComponent<Engine::Text>()) {
            elements[name]["text"] = text->text;
        }
    }
    nlohmann::json knife = nullptr;
    const Engine::GameObject* knifeObject = world.Find("Knife");
    const Engine::Camera* camera = Engine::Camera::main();
    if (knifeObject != nullptr && camera != nullptr && knifeObject->activeInHierarchy()) {
        const Engine::Vector3 at = camera->WorldToScreenPoint(knifeObject->transform().position());
        if (at.z > 0) {
            knife = {{"x", page.X(at.x)}, {"y", page.Y(at.y)}};
            if (const auto* drag = knifeObject->GetComponent<Game::Controls::KnifeTouchDrag>()) {
                knife["dragged"] = drag->IsDragged();
                knife["coolingDown"] = drag->IsCoolingDown();
                knife["enteredGreenZone"] = drag->EnteredGreenZone();
                knife["strokesStopped"] = drag->StrokesStopped();
                knife["resting"] = drag->AtRest();
            }
        }
    }
    return nlohmann::json{
        {"scene", world.ActiveSceneName()},
        {"screen", {{"width", Engine::Screen::width()}, {"height", Engine::Screen::height()}}},
        {"fading", UI::ScreenFade::AnyFading()},
        {"elements", elements},
        {"knife", knife}}
        .dump();
}
