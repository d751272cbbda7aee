#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Content {

// The way a panel comes in: from `offset` canvas units away from its authored place, its RectTransform
// slides home over `duration` seconds of game time (eased out), fading in with a CanvasGroup, from the
// first frame the panel is shown.
class SlideInClip : public Engine::Component {
public:
    Engine::Vector2 offset{0, -300};  ///< Canvas units.
    float duration = 0.35f;           ///< Seconds.

    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vector2 _home;
    float _time = 0;
    bool _done = false;
};

}  // namespace Content
