/*
 * Accumulates time while active and turns its sine into the pointer's angle.
 */
#include "ui/ShootMeter.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Time.h"

namespace UI {

void ShootMeter::OnFrame() {
    if (!_active) {
        return;
    }
    _currentTime += Engine::Time::deltaTime();
    _currentValue = Engine::Mathf::Sin(_currentTime * speed);
    // With angle 40 and a value of -0.5 the pointer stands at -20 degrees.
    pointerPlaceholder->transform().SetEulerAngles(Engine::Vector3(0, 0, angle * _currentValue));
}

}  // namespace UI
