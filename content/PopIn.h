#pragma once

#include "engine/scene/Component.h"

namespace Content {

// An element that pops in when Play is called: its scale grows from nothing to 1.15 in the first 40 % of
// `duration` seconds and settles back to 1 by the end.
class PopIn : public Engine::Component {
public:
    float duration = 0.3f;  ///< Seconds.

    void Play();
    void OnFrame() override;

    bool IsPlaying() const { return _playing; }

    // The pop's scale at `t` in [0, 1] of its duration.
    static float ScaleAt(float t);

private:
    void Apply(float t);

    bool _playing = false;
    float _time = 0;
};

}  // namespace Content
