/*
 * Keeps one text label under each piece of the wheel. OnFrame rebuilds the labels when the number
 * of pieces changes, then projects a point below each piece to the screen and places its label
 * there. `_labels` and `_reach` run parallel to the wheel's children, so index i means the same
 * piece in all three.
 */
#include "game/ui/RawStoneNames.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace UI {

namespace {
constexpr float kLabelWidth = 360;  ///< Canvas units.
constexpr float kLabelHeight = 60;  ///< Canvas units.

// The distance from a piece's pivot that its mesh never reaches, whichever way it spins.
float Reach(const Engine::GameObject& piece) {
    const auto* filter = piece.GetComponent<Engine::MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh) {
        return 0;
    }
    float reach = 0;
    // Takes the farthest vertex and scales it by the largest axis, giving a bound for any
    // rotation: a reach of 0.5 at scale (1, 2, 1) becomes 1.
    for (const Engine::Vector3& v : filter->sharedMesh->vertices()) {
        reach = std::max(reach, v.Magnitude());
    }
    const Engine::Vector3 scale = piece.transform().lossyScale();
    return reach * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}
}  // namespace

Engine::Text* RawStoneNames::Label(int i) const {
    return i >= 0 && i < static_cast<int>(_labels.size()) ? _labels[static_cast<std::size_t>(i)].Get()
                                                          : nullptr;
}

void RawStoneNames::OnFrame() {
    if (!wheel || !area || !rawStoneShapes) {
        return;
    }
    const auto& pieces = wheel->transform().children();
    // The count alone triggers a rebuild. This also covers the wheel being filled after this
    // component has started, when the count goes from 0 to the number of pieces.
    if (_labels.size() != pieces.size()) {
        for (const auto& label : _labels) {
            if (label) {
                world().Destroy(label->gameObject());
            }
        }
        _labels.clear();
        _reach.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const int index = static_cast<int>(i);
            // A piece beyond the end of the catalogue still gets a label, with empty text, so the
            // indices stay aligned.
            const auto shape = index < rawStoneShapes->Count() ? rawStoneShapes->Get(index) : nullptr;
            Engine::RectTransform& rect =
                Engine::RectTransform::Create(world(), "Stone Name", &area->transform());
            // Both anchors sit in the area's corner, so the position set below is an offset from
            // that corner.
            rect.anchorMin = rect.anchorMax = Engine::Vector2(0, 0);
            rect.sizeDelta = Engine::Vector2(kLabelWidth, kLabelHeight);
            rect.raycastTarget = false;
            auto& text = rect.gameObject().AddComponent<Engine::Text>();
            text.text = shape ? shape->name : "";
            _labels.emplace_back(&text);
            _reach.push_back(Reach(pieces[i]->gameObject()));
        }
    }
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::Canvas* canvas = area->canvas();
    if (camera == nullptr || canvas == nullptr) {
        return;
    }
    const float scale = canvas->ScaleFactor();
    const Engine::Rect areaRect = area->CanvasRect();
    const Engine::Rect safe = canvas->SafeRect();
    // The camera's own down direction, not the world's, so the label stays below the stone on
    // screen when the camera is tilted.
    const Engine::Vector3 down = camera->transform().rotation() * Engine::Vector3::Down;
    // -1 matches no piece, so without a carousel no label is lit.
    const int selected = carousel ? carousel->GetSelectedIndex() : -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Engine::Text* text = _labels[i].Get();
        if (text == nullptr) {
            continue;
        }
        const Engine::GameObject& piece = pieces[i]->gameObject();
        const Engine::Vector3 lowest = piece.transform().position() + down * _reach[i];
        const Engine::Vector3 at = camera->WorldToScreenPoint(lowest);
        auto* rect = text->gameObject().GetComponent<Engine::RectTransform>();
        const bool lit = static_cast<int>(i) == selected;
        text->color = lit ? selectedColor : color;
        text->bold = lit;
        text->fontSize = lit ? selectedFontSize : fontSize;
        // Hides the label of a piece that is not in front of the camera, where the projected point
        // has no useful place on screen.
        text->gameObject().SetActive(at.z > 0);
        const float half = kLabelWidth * 0.5f;
        // Dividing by the scale turns pixels into canvas units. With a safe area from 0 to 1080
        // the centre stays within 180 to 900, so pixel 100 at scale 2 gives 50 and is moved to
        // 180. The inner max keeps the bounds in order when the safe area is narrower than a
        // label.
        const float x =
            std::clamp(at.x / scale, safe.x + half, std::max(safe.x + half, safe.x + safe.width - half));
        // For pixel y 1000 at scale 2 and the default gap this gives 500 - 14 - 30 = 456, less the
        // area's own origin.
        rect->anchoredPosition =
            Engine::Vector2(x - areaRect.x, at.y / scale - gap - kLabelHeight * 0.5f - areaRect.y);
    }
}

}  // namespace UI
