/*
 * Brightens the object's image towards white along a cosine wave driven by idle time, computing
 * every frame from the stored resting colour so that changes never accumulate.
 */
#include "ui/IdlePulse.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace UI {

void IdlePulse::OnStart() {
    if (const auto* image = gameObject().GetComponent<Engine::Image>()) {
        _rest = image->color;
    }
}

void IdlePulse::OnFrame() {
    auto* image = gameObject().GetComponent<Engine::Image>();
    if (image == nullptr) {
        return;
    }
    // A press anywhere is the player at work: the pulse rests and waits again.
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    _time =
        events != nullptr && events->pressedObject() != nullptr ? 0.0f : _time + Engine::Time::deltaTime();
    float glow = 0;
    if (_time > delay && period > 0) {
        const float phase = (_time - delay) / period;
        // Starts from zero, so the pulse sets in without a jump. With the defaults, 1.4 seconds
        // idle is phase 0.5 and the full 0.18, lifting a channel of 0.5 to 0.59.
        glow = strength * 0.5f * (1 - Engine::Mathf::Cos(phase * 2 * Engine::Mathf::Pi));
    }
    image->color = Engine::Color(_rest.r + (1 - _rest.r) * glow, _rest.g + (1 - _rest.g) * glow,
                                 _rest.b + (1 - _rest.b) * glow, _rest.a);
}

}  // namespace UI
