#pragma once

#include "engine/platform/Vibrator.h"

namespace Engine {

// Counts vibrations instead of vibrating, each logged at debug level: for tests and for devices without
// a vibrator (the desktop).
class RecordingVibrator final : public Vibrator {
public:
    void Vibrate() override;

    int count = 0;
};

}  // namespace Engine
