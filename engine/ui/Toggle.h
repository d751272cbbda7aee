#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// An on/off switch: a click flips it while interactable; every change of state invokes onValueChanged.
// Drawn as a sliding switch at the right end of its rect: a track in onColor or offColor with a white
// knob at the matching end.
class Toggle : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Color onColor = Color(0.27f, 0.78f, 0.49f, 1);
    Color offColor = Color(0.4f, 0.42f, 0.48f, 1);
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
