/*
 * Either pointer event, click or drag, deactivates the whole object, not just this component.
 */
#include "ui/Tutor.h"

#include "engine/scene/GameObject.h"

namespace UI {

void Tutor::OnPointerClick(const Engine::PointerEventData&) {
    gameObject().SetActive(false);
}

void Tutor::OnDrag(const Engine::PointerEventData&) {
    gameObject().SetActive(false);
}

}  // namespace UI
