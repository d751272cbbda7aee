#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// An on/off switch: a click flips it while interactable; every change of state invokes onValueChanged.
class Toggle : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Invokes onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }

    void OnPointerClick(const PointerEventData& data) override;

private:
    bool _isOn = true;
};

}  // namespace Engine
