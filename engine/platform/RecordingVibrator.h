#pragma once

#include "engine/platform/Vibrator.h"

namespace Engine {

// Counts vibrations instead of vibrating: for tests and for devices without a vibration backend.
class RecordingVibrator final : public Vibrator {
public:
    void Vibrate() override;

    int count = 0;
};

}  // namespace Engine
