#include "ui/ProgressBar.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

namespace UI {

using Engine::Mathf;

void ProgressBar::OnStart() {
    _time = 0;
    _currentValue = 0;
    Show(startValue);
}

void ProgressBar::OnFrame() {
    if (!_active) {
        return;
    }
    const float step = Engine::Time::deltaTime() / animationTime;
    // No duration (or a nonsensical one) means no animation: the bar goes straight to its end.
    if (!(animationTime > 0) || !Mathf::IsFinite(step)) {
        _time = 1;
    } else {
        _time += step;
    }
    const float t = Mathf::Clamp01(_time);
    // At the end, endValue itself: start + (end - start) can miss it by a rounding error, and the
    // animation would then never finish.
    _currentValue = t >= 1 ? endValue : startValue + (endValue - startValue) * t;
    Show(_currentValue);
    if (_currentValue == endValue) {
        _active = false;
        onEndAnimation.Invoke();
    }
}

void ProgressBar::Show(float value) {
    percentageAnimate->SetFillAmount(value / 100);
    percentageText->text = std::to_string(Mathf::RoundToInt(value)) + "%";
}

}  // namespace UI
