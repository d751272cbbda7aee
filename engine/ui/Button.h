#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// A push button: a click invokes onClick while the button is interactable.
class Button : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // A click as if by the pointer; false when the button ignored it.
    bool Click();
};

}  // namespace Engine
