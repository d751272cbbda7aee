#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace UI {

// A tutorial hint that hides itself (deactivates its own object) at the first click or drag on it.
class Tutor : public Engine::Component,
              public Engine::PointerClickHandler,
              public Engine::PointerDragHandler {
public:
    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
};

}  // namespace UI
