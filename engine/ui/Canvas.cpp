/*
 * Works out a canvas's scale from the screen, the rects its elements lay out in, and the element
 * under a screen point. Layout runs in canvas units from a region rect down through each
 * RectTransform, and the hit test converts to pixels only when it compares with the point. Scale
 * and rects are computed again on each call, so they follow the screen without being refreshed.
 * OnCreate enters a canvas in a registry shared by all worlds, which InputCanvases prunes, filters
 * by world and sorts.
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

GameObject* Visit(GameObject& object, const Rect& parentRect, float scale, const Vector2& point) {
    if (!object.activeSelf() || object.IsDestroyPending() || object.GetComponent<Canvas>() != nullptr) {
        return nullptr;
    }
    const RectTransform* element = object.GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's rect on to its children and can't be
    // hit itself.
    const Rect rect = element != nullptr ? element->RectIn(parentRect) : parentRect;
    const auto& children = object.transform().children();
    // Children are searched before this object's own rect is tested, so a child reaching outside
    // its parent, or below a disabled element, can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit = Visit((*it)->gameObject(), rect, scale, point)) {
            return hit;
        }
    }
    if (element != nullptr && element->enabled && element->raycastTarget &&
        Canvas::Scaled(rect, scale).Contains(point)) {
        return &object;
    }
    return nullptr;
}

}  // namespace

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::FitReference) {
        const float refWidth = referenceResolution.x;
        // Written as a negated "greater than" so that NaN fails too, which keeps the division
        // below finite.
        if (!(refWidth > 0 && std::isfinite(refWidth) && referenceResolution.y > 0 &&
              std::isfinite(referenceResolution.y))) {
            return 1;
        }
        return Screen::ReferenceFrame(referenceResolution).width / refWidth;
    }
    const double refWidth = referenceResolution.x;
    const double refHeight = referenceResolution.y;
    if (!(refWidth > 0 && refHeight > 0 && std::isfinite(refWidth) && std::isfinite(refHeight))) {
        return 1;
    }
    const double match = std::isnan(matchWidthOrHeight) ? 0.0 : Mathf::Clamp01(matchWidthOrHeight);
    const double logWidth = Mathf::Log2(Screen::width() / refWidth);
    const double logHeight = Mathf::Log2(Screen::height() / refHeight);
    // Example: reference 1080x1920 on a 2160x1920 screen with match 0.5 gives logs 1 and 0,
    // blended to 0.5, so the scale is 2^0.5, about 1.41.
    return static_cast<float>(Mathf::Exp2(logWidth + (logHeight - logWidth) * match));
}

Rect Canvas::CanvasRect() const {
    return {Vector2::Zero, Screen::size() / ScaleFactor()};
}

Rect Canvas::SafeRect() const {
    return Scaled(Screen::safeArea(), 1.0f / ScaleFactor());
}

Rect Canvas::RegionRect(LayoutRegion region) const {
    if (scaleMode != ScaleMode::FitReference || region == LayoutRegion::Screen) {
        return CanvasRect();
    }
    const float scale = ScaleFactor();
    const Rect reference = Scaled(Screen::ReferenceFrame(referenceResolution), 1.0f / scale);
    if (region == LayoutRegion::Reference) {
        return reference;
    }
    const Rect safe = SafeRect();
    // Takes its horizontal extent from the reference rect and its vertical extent from the safe
    // area.
    return {reference.x, safe.y, reference.width, safe.height};
}

Rect Canvas::ChildRect(const GameObject& child) const {
    const auto* element = child.GetComponent<RectTransform>();
    return RegionRect(element != nullptr ? element->region : LayoutRegion::Reference);
}

GameObject* Canvas::Raycast(const Vector2& screenPoint) const {
    const float scale = ScaleFactor();
    const auto& children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (GameObject* hit =
                Visit((*it)->gameObject(), ChildRect((*it)->gameObject()), scale, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::InputCanvases(const World& world) {
    auto& registry = Registry();
    // Must come before the loop below, which dereferences each entry without a null check.
    std::erase_if(registry, [](const Ref<Canvas>& c) { return c.Get() == nullptr; });
    std::vector<Canvas*> found;
    for (const Ref<Canvas>& ref : registry) {
        Canvas* c = ref.Get();
        if (&c->world() == &world && c->isActiveAndEnabled()) {
            found.push_back(c);
        }
    }
    std::sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder > b->sortingOrder;
        }
        // Instance ids are unique, so equal sorting orders never leave a tie and the result is the
        // same on each call.
        return a->GetInstanceId() > b->GetInstanceId();
    });
    return found;
}

void Canvas::OnCreate() {
    Registry().emplace_back(this);
}

}  // namespace Engine
