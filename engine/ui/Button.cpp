/*
 * Pointer clicks and clicks made from code share one path that ignores a non-interactable or
 * inactive button.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace Engine
