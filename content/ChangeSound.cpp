/*
 * Polls a value each frame and turns it into a step index whose changes trigger the sound.
 */
#include "content/ChangeSound.h"

#include <cmath>

namespace Content {

void ChangeSound::OnFrame() {
    // The negated comparison also rejects a NaN step.
    if (!watch || !sound || !(step > 0)) {
        return;
    }
    const float value = watch();
    if (!std::isfinite(value)) {
        return;
    }
    const auto current = static_cast<long long>(std::floor(value / step));
    if (_seen && current != _last && (!risingOnly || current > _last)) {
        if (pitchRise != 0) {
            sound->SetPitch(1 + pitchRise * value);
        }
        sound->Play();
    }
    _seen = true;
    _last = current;
}

}  // namespace Content
