#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Content {

// Plays `sound` every frame in which the watched value has moved into another step of `step` (a wheel's
// index, a bar filling by tenths): at most once a frame, never for the value first read.
class ChangeSound : public Engine::Component {
public:
    std::function<float()> watch;
    float step = 1;
    bool risingOnly = false;  ///< Only when the value went up.
    float pitchRise = 0;      ///< The pitch is 1 + pitchRise x the value (a bar that rises as it fills).
    Engine::Ref<Engine::AudioSource> sound;

    void OnFrame() override;

private:
    bool _seen = false;
    long long _last = 0;  ///< The step the value was in at the last frame.
};

}  // namespace Content
