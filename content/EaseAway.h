#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Content {

// A prop taken out of view: Play moves its transform by `offset` (in its parent's space) over `duration`
// seconds of game time, eased in and out, then deactivates its object.
class EaseAway : public Engine::Component {
public:
    Engine::Vector3 offset{0, -3, 0};
    float duration = 0.5f;  ///< Seconds.

    void Play();
    void OnFrame() override;

    bool IsPlaying() const { return _playing; }

private:
    bool _playing = false;
    float _time = 0;
    Engine::Vector3 _from;
};

}  // namespace Content
