#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// A push button: a click invokes onClick while the button is interactable. Its look is the Image on
// its own object, tinted by pressedTint while the pointer holds it down, and drawn in disabledColor
// (with its children faded) while it is not interactable.
class Button : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    Color pressedTint = Color(0.8f, 0.8f, 0.84f, 1);
    Color disabledColor = Color(0.42f, 0.44f, 0.5f, 1);
    float disabledContentAlpha = 0.55f;  ///< Alpha of the children (the caption) while disabled.

    void OnPointerClick(const PointerEventData& data) override;
    // A click as if by the pointer; false when the button ignored it.
    bool Click();
};

}  // namespace Engine
