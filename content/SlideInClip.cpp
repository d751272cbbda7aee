/*
 * Slides a panel in while fading it up: OnStart stores the authored place and moves the panel
 * away, then OnFrame brings it back until _done stops the work.
 */
#include "content/SlideInClip.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Content {

void SlideInClip::OnStart() {
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        // Without a RectTransform, OnFrame must never reach its unchecked lookups.
        _done = true;
        return;
    }
    _home = rect->anchoredPosition;
    rect->anchoredPosition = _home + offset;
    if (gameObject().GetComponent<Engine::CanvasGroup>() == nullptr) {
        gameObject().AddComponent<Engine::CanvasGroup>();
    }
    gameObject().GetComponent<Engine::CanvasGroup>()->alpha = 0;
}

void SlideInClip::OnFrame() {
    if (_done) {
        return;
    }
    _time += Engine::Time::deltaTime();
    const float t = duration > 0 ? std::min(1.0f, _time / duration) : 1.0f;
    // At half the duration 0.125 of the offset is left: 37.5 of 300 units.
    const float left = (1 - t) * (1 - t) * (1 - t);
    gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition = _home + offset * left;
    gameObject().GetComponent<Engine::CanvasGroup>()->alpha = t;
    _done = t >= 1;
}

}  // namespace Content
