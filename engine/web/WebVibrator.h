#pragma once

#include "engine/platform/Vibrator.h"

namespace Engine {

// Vibration through navigator.vibrate. Where the browser has none, or refuses (before the player has
// touched the page, or when the page is hidden), nothing happens and nothing is reported; before the
// first touch it is not even asked, so it logs no refusal on the console.
class WebVibrator final : public Vibrator {
public:
    static constexpr int kMilliseconds = 40;

    void Vibrate() override;
};

}  // namespace Engine
