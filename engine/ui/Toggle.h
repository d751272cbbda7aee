#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

// An on/off switch: a click flips it while interactable; every change of state invokes onValueChanged.
// Drawn as a sliding switch at the right end of its rect: a track in onColor or offColor with a white
// knob at the matching end; the knob slides there over knobSlideTime seconds of game time.
class Toggle : public Component, public PointerClickHandler {
public:
    bool interactable = true;
    Color onColor = Color(0.27f, 0.78f, 0.49f, 1);
    Color offColor = Color(0.4f, 0.42f, 0.48f, 1);
    Event<bool> onValueChanged;
    float knobSlideTime = 0.15f;  ///< Seconds; 0 jumps.

    bool isOn() const { return _isOn; }
    // Invokes onValueChanged when the state changes.
    void SetIsOn(bool on);
    // Jumps the knob as well: a state read from the settings shows at once.
    void SetIsOnWithoutNotify(bool on) {
        _isOn = on;
        _knob = on ? 1.0f : 0.0f;
    }
    // Where the knob is drawn: 0 at the off end, 1 at the on end.
    float knobPosition() const { return _knob; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnFrame() override;

private:
    bool _isOn = true;
    float _knob = 1;
};

}  // namespace Engine
