/*
 * Turns anchors, pivot and offsets into rectangles. RectIn does the arithmetic for one given
 * parent rect, while CanvasRect and ParentRect call each other up the transform chain until a
 * canvas, or failing that the screen, supplies a rect. ScreenRect converts the result through the
 * canvas.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Engine {

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One - pivot);
}

// With width 100, pivot 0.5 and position 0, moving the left offset from -50 to -30 gives width 80
// and position 10, so the right offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 change = offset - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vector2::Scale(change, Vector2::One - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2::Scale(change, pivot);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 parentMin = parentRect.Min();
    const Vector2 parentSize = parentRect.Size();
    const Vector2 boxMin = parentMin + Vector2::Scale(parentSize, anchorMin);
    const Vector2 boxSize = parentMin + Vector2::Scale(parentSize, anchorMax) - boxMin;
    const Vector2 size = boxSize + sizeDelta;
    // A parent 200 wide from 0, anchors 0 and 1, sizeDelta -40 and pivot 0.5 give size 160, pivot
    // at 100 and left edge 20.
    const Vector2 pivotPosition = boxMin + Vector2::Scale(boxSize, pivot) + anchoredPosition;
    return {pivotPosition - Vector2::Scale(size, pivot), size};
}

Rect RectTransform::ParentRect() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        // Tested before RectTransform, because an object carrying both must answer with the
        // region's rect.
        if (const Canvas* c = object.GetComponent<Canvas>()) {
            return c->RegionRect(region);
        }
        if (const RectTransform* r = object.GetComponent<RectTransform>()) {
            return r->CanvasRect();
        }
    }
    return Screen::rect();
}

Rect RectTransform::CanvasRect() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) {
        return c->CanvasRect();
    }
    return RectIn(ParentRect());
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    return c != nullptr ? c->ToScreen(CanvasRect()) : CanvasRect();
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

RectTransform& RectTransform::Create(World& world, std::string name, Transform* parent) {
    GameObject& object = world.CreateObject(std::move(name), parent);
    // Without a layer of that name the index is negative and the object keeps its layer.
    if (const int ui = Layers::NameToLayer("UI"); ui >= 0) {
        object.layer = ui;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace Engine
