/*
 * Animates an element's scale from frame time: Play rewinds to zero, even in mid-pop, and OnFrame
 * advances until the end is reached.
 */
#include "content/PopIn.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Content {

void PopIn::Play() {
    _playing = true;
    _time = 0;
    Apply(0);
}

void PopIn::OnFrame() {
    if (!_playing) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // A duration of zero or less finishes on the next frame.
    const float t = duration > 0 ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    Apply(t);
    _playing = t < 1;
}

float PopIn::ScaleAt(float t) {
    // Both branches meet at 1.15 when t is 0.4; at 0.7 the scale is 1.075.
    return t < 0.4f ? 1.15f * Engine::Mathf::Sin(t / 0.4f * Engine::Mathf::Pi * 0.5f)
                    : 1.15f - 0.15f * (t - 0.4f) / 0.6f;
}

void PopIn::Apply(float t) {
    const float scale = ScaleAt(t);
    transform().SetLocalScale(Engine::Vector3(scale, scale, 1));
}

}  // namespace Content
