/*
 * Maps a reference resolution onto the screen and finds which element lies under a screen point.
 * Layout stays in canvas units: a raycast takes the scale and root rect once, passes parent rects
 * down the tree and converts to pixels only for the final containment test. Canvases register
 * themselves on creation in a list shared through UiState, and InputCanvases prunes, filters and
 * sorts that list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {

// Every canvas whose OnCreate ran, of any world; a destroyed one reads as null and is dropped.
std::vector<Ref<Canvas>>& Registry() {
    return UiState::Current().canvases;
}

// An object without a RectTransform passes its parent's rect on unchanged. Children are searched
// before the object's own rect is tested, so a child sticking out of its parent can still be hit.
GameObject* Visit(GameObject& object, const Rect& parentRect, float scale, const Vector2& point) {
    if (!object.activeSelf() || object.IsDestroyPending() || object.GetComponent<Canvas>() != nullptr) {
        return nullptr;
    }
    const RectTransform* element = object.GetComponent<RectTransform>();
    const Rect rect = element != nullptr ? element->RectIn(parentRect) : parentRect;
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = Visit((*it)->gameObject(), rect, scale, point)) {
            return hit;
        }
    }
    // Only the object itself is ruled out here: its children were already searched, using its rect
    // even if the RectTransform is disabled.
    if (element != nullptr && element->enabled && element->raycastTarget &&
        Canvas::Scaled(rect, scale).Contains(point)) {
        return &object;
    }
    return nullptr;
}

}  // namespace

float Canvas::ScaleFactor() const {
    const double refWidth = referenceResolution.x;
    const double refHeight = referenceResolution.y;
    if (!(refWidth > 0 && refHeight > 0 && std::isfinite(refWidth) && std::isfinite(refHeight))) {
        return 1;
    }
    // With a 1080 x 1920 reference, a 540 x 1920 screen and match 0.5, the logarithms are -1 and
    // 0, the blend is -0.5 and the scale is about 0.71.
    const double match = std::isnan(matchWidthOrHeight) ? 0.0 : Mathf::Clamp01(matchWidthOrHeight);
    const double logWidth = Mathf::Log2(Screen::width() / refWidth);
    const double logHeight = Mathf::Log2(Screen::height() / refHeight);
    return static_cast<float>(Mathf::Exp2(logWidth + (logHeight - logWidth) * match));
}

Rect Canvas::CanvasRect() const {
    return {Vector2::Zero, Screen::size() / ScaleFactor()};
}

GameObject* Canvas::Raycast(const Vector2& screenPoint) const {
    const float scale = ScaleFactor();
    const Rect rect = CanvasRect();
    // Starts at the children because Visit rejects any object that has a Canvas, which includes
    // this one.
    const auto& children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = Visit((*it)->gameObject(), rect, scale, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::InputCanvases(const World& world) {
    auto& registry = Registry();
    // Nothing unregisters a destroyed canvas, so dead entries are dropped here before the list is
    // read.
    std::erase_if(registry, [](const Ref<Canvas>& c) { return c.Get() == nullptr; });
    std::vector<Canvas*> found;
    for (const Ref<Canvas>& ref : registry) {
        Canvas* c = ref.Get();
        if (&c->world() == &world && c->isActiveAndEnabled()) {
            found.push_back(c);
        }
    }
    // Orders 0, 0 and 1 with instance ids 5, 9 and 2 come out as ids 2, 9, 5.
    std::sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder > b->sortingOrder;
        }
        return a->GetInstanceId() > b->GetInstanceId();
    });
    return found;
}

void Canvas::OnCreate() {
    Registry().emplace_back(this);
}

}  // namespace Engine
