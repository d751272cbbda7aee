#include "game/controls/GemSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"

namespace Game::Controls {

void GemSetting::Set() {
    if (_started || !gemPlaceholder) {
        return;
    }
    _started = true;
    const float value = shootMeter ? shootMeter->GetCurrentValue() : 1.0f;
    _perfect = std::fabs(value * meterAngle) <= targetDegrees;
    _startHeight = gemPlaceholder->transform().position().y;
    _time = 0;
}

void GemSetting::OnFrame() {
    if (!_started || _arrived || !gemPlaceholder) {
        return;
    }
    _time += Engine::Time::deltaTime();
    const float t = duration > 0 ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    // Ease out: quick at first, settling into the seat.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    Engine::Vector3 position = gemPlaceholder->transform().position();
    position.y = _startHeight - distance * eased;
    gemPlaceholder->transform().SetPosition(position);
    if (t < 1) {
        return;
    }
    _arrived = true;
    if (clink) {
        clink->Play();
    }
    if (resultText) {
        resultText->text = _perfect ? "Perfect setting!" : "Set";
        resultText->gameObject().SetActive(true);
    }
    if (_perfect) {
        if (glint) {
            glint->Play();
        }
        if (sparkle) {
            sparkle->gameObject().SetActive(true);
            sparkle->Play();
        }
    }
    onSet.Invoke();
}

}  // namespace Game::Controls
