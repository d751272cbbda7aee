#include "engine/platform/RecordingVibrator.h"

namespace Engine {

void RecordingVibrator::Vibrate() {
    ++count;
}

}  // namespace Engine
