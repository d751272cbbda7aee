#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace UI {

// The timing meter of the jewelry step: a pointer swinging about the z axis between -angle and +angle
// degrees. The meter value is sin(speed * running time), in [-1, 1]; it swings from the start of its
// scene until SetInactive.
class ShootMeter : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> pointerPlaceholder;
    float angle = 0;  ///< Largest deflection of the pointer, degrees.
    float speed = 1;  ///< Angular frequency of the swing, radians per second.

    void OnFrame() override;

    float GetCurrentValue() const { return _currentValue; }
    // Stops the swing; the pointer and the value keep their last state.
    void SetInactive() { _active = false; }

private:
    float _currentValue = 0;
    float _currentTime = 0;
    bool _active = true;
};

}  // namespace UI
