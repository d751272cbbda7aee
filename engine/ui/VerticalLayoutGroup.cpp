/*
 * Places active children under one another by rewriting their anchors, pivot and position, leaving
 * their sizes alone.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void VerticalLayoutGroup::Arrange() {
    float top = padding;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        auto* rect = object.GetComponent<RectTransform>();
        if (rect == nullptr || !object.activeSelf() || object.IsDestroyPending()) {
            continue;
        }
        rect->anchorMin = Vector2(0.5f, 1);
        rect->anchorMax = Vector2(0.5f, 1);
        rect->pivot = Vector2(0.5f, 1);
        // Negative because y points up: with padding 10, spacing 5 and heights of 20, children
        // land at -10, -35, -60.
        rect->anchoredPosition = Vector2(0, -top);
        top += rect->sizeDelta.y + spacing;
    }
}

}  // namespace Engine
