#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace UI {

// The way into a screen, on an object named kName: `cover`, the object's screen-filling image over
// everything, takes every pointer and fades from opaque to clear over `duration` seconds of game time
// from the screen's first frame; then the object goes inactive. Until then nothing on the screen can be
// pressed.
class ScreenFade : public Engine::Component {
public:
    static constexpr const char* kName = "Screen Fade";

    Engine::Ref<Engine::Image> cover;
    float duration = 0.25f;  ///< Seconds.

    void OnFrame() override;

    // Whether the current world's screen is still fading in.
    static bool AnyFading();

private:
    float _time = 0;
};

}  // namespace UI
