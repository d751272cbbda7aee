#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"

namespace Content {

// The authored "go away" animation of a panel: when `parameter` of `animator` turns true, the panel's
// RectTransform slides by `offset` canvas units over `duration` seconds (eased), then onFinished is
// invoked once. Turning the parameter false again puts the panel back.
class SlideAwayClip : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string parameter = "Declined";
    Engine::Vector2 offset{-1200, 0};  ///< Canvas units.
    float duration = 0.35f;            ///< Seconds.
    Engine::Event<> onFinished;

    void OnStart() override;
    void OnFrame() override;

    bool IsPlaying() const { return _playing; }

private:
    void OnParameter(const std::string& name, bool value);

    Engine::Vector2 _home;
    float _time = 0;
    bool _playing = false;
    bool _listening = false;
};

}  // namespace Content
