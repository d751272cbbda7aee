/*
 * Runs a timed move: Play records the start position, and OnFrame advances from it until the
 * object is deactivated.
 */
#include "content/EaseAway.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Content {

void EaseAway::Play() {
    if (_playing || !gameObject().activeSelf()) {
        return;
    }
    _playing = true;
    _time = 0;
    _from = transform().localPosition();
}

void EaseAway::OnFrame() {
    if (!_playing) {
        return;
    }
    _time += Engine::Time::deltaTime();
    const float t = duration > 0 ? std::min(1.0f, _time / duration) : 1.0f;
    // Smoothstep: t = 0.25 gives 0.15625, and the speed is zero at both ends.
    const float e = t * t * (3 - 2 * t);
    transform().SetLocalPosition(_from + offset * e);
    if (t >= 1) {
        _playing = false;
        gameObject().SetActive(false);
    }
}

}  // namespace Content
