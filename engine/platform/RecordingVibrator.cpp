/*
 * Raises a public counter and logs a line for each request.
 */
#include "engine/platform/RecordingVibrator.h"

#include "engine/platform/Log.h"

namespace Engine {

void RecordingVibrator::Vibrate() {
    ++count;
    Log::Debug("vibrate (no vibrator on this device)");
}

}  // namespace Engine
