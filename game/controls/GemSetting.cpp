/*
 * Plays the gem's descent into its setting and announces the result. Set judges the meter once and
 * records the starting pose; OnFrame then derives each pose from that start, not from the previous
 * frame, until the time runs out. The _started and _arrived flags make the sequence run a single
 * time.
 */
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
    // Without a meter the pointer counts as fully deflected, which with the default angles (60
    // against 12) is not perfect.
    const float value = shootMeter ? shootMeter->GetCurrentValue() : 1.0f;
    // At the default angles a value of 0.2 or -0.2 gives 12 degrees, which still counts as
    // perfect.
    _perfect = std::fabs(value * meterAngle) <= targetDegrees;
    _startHeight = gemPlaceholder->transform().position().y;
    _gemStart = gemPlaceholder->transform().rotation();
    _jewelryStart =
        jewelryPlaceholder ? jewelryPlaceholder->transform().rotation() : Engine::Quaternion::Identity;
    _time = 0;
}

void GemSetting::OnFrame() {
    if (!_started || _arrived || !gemPlaceholder) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // A duration of 0 or less arrives on the first frame. The clamp makes the last pose land
    // exactly on the end, however long the frame was.
    const float t = duration > 0 ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    // Ease out: quick at first, settling into the seat.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    Engine::Vector3 position = gemPlaceholder->transform().position();
    // Halfway through the time eased is 0.875, so the gem has already covered seven eighths of the
    // distance.
    position.y = _startHeight - distance * eased;
    gemPlaceholder->transform().SetPosition(position);
    if (jewelryPlaceholder) {
        // Both turn about the same vertical: taking the jewelry's turn off the gem lines them up.
        gemPlaceholder->transform().SetRotation(
            Engine::Quaternion::Slerp(_gemStart, _jewelryStart * _gemStart, eased));
        jewelryPlaceholder->transform().SetRotation(
            Engine::Quaternion::Slerp(_jewelryStart, Engine::Quaternion::Identity, eased));
    }
    if (t < 1) {
        return;
    }
    // Set before the hook runs, so listeners of onSet already see HasArrived as true and the
    // result text in place.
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
