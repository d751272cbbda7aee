#include "engine/web/WebVibrator.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, lapidary_vibrate, (int milliseconds), {
    try {
        if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
        // Before the player has touched the page the browser refuses, and says so on the console.
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on

namespace Engine {

void WebVibrator::Vibrate() {
    lapidary_vibrate(kMilliseconds);
}

}  // namespace Engine
