#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// What a pointer callback receives. Screen pixels, origin bottom-left.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;  ///< Movement since the previous drag report (see EventSystem); zero for a click.
    int button = 0;
    Vector2 pressPosition = Vector2::Zero;  ///< Where the pointer went down.
};

// Implemented by components that react to a click (press and release over the same object).
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Implemented by components that react while a pointer that went down on them moves.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace Engine
