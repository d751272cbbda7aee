/*
 * Slides a panel away once the watched animator parameter turns true, and reports the end through
 * onFinished. OnStart records the resting position and subscribes, OnParameter starts or cancels
 * the slide, and OnFrame moves the panel while it plays.
 */
#include "content/SlideAwayClip.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

namespace Content {

void SlideAwayClip::OnStart() {
    if (auto* rect = gameObject().GetComponent<Engine::RectTransform>()) {
        _home = rect->anchoredPosition;
    }
    // The flag prevents a second subscription if OnStart runs again.
    if (!_listening && animator) {
        _listening = true;
        animator->onParameterChanged.AddListener(
            *this, [this](const std::string& name, bool value) { OnParameter(name, value); });
    }
}

void SlideAwayClip::OnParameter(const std::string& name, bool value) {
    if (name != parameter) {
        return;
    }
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (!value) {
        _playing = false;
        if (rect != nullptr) {
            rect->anchoredPosition = _home;
        }
        return;
    }
    _time = 0;
    _playing = true;
}

void SlideAwayClip::OnFrame() {
    if (!_playing) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // A duration of zero or less finishes on the first frame instead of dividing by it.
    const float t = duration > 0 ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    // Smoothstep, slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives 0.5.
    const float eased = t * t * (3 - 2 * t);
    if (auto* rect = gameObject().GetComponent<Engine::RectTransform>()) {
        rect->anchoredPosition = _home + offset * eased;
    }
    if (t >= 1.0f) {
        // Cleared before the event, so a listener already sees the clip as stopped and may start
        // it again.
        _playing = false;
        onFinished.Invoke();
    }
}

}  // namespace Content
