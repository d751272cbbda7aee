#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace UI {

// Makes a screen's main action breathe while the player waits: its image brightens and dims gently,
// one cycle every `period` seconds of game time, once nothing has been pressed for `delay` seconds (a
// press anywhere on the UI puts it back to rest). The image's colour when the component starts is the
// resting colour.
class IdlePulse : public Engine::Component {
public:
    float period = 1.6f;     ///< Seconds per cycle.
    float delay = 0.6f;      ///< Seconds before the first pulse.
    float strength = 0.18f;  ///< Most brightening, a fraction of the way to white.

    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Color _rest;
    float _time = 0;
};

}  // namespace UI
