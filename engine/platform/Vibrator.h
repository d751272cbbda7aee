#pragma once

namespace Engine {

// Haptic feedback of the device.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // One short vibration; does nothing where the device cannot vibrate.
    virtual void Vibrate() = 0;
};

}  // namespace Engine
