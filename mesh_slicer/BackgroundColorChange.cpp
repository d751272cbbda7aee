/*
 * Advances two counters each frame, one timing the camera's colour updates, the other choosing the
 * gradient colour.
 */
#include "mesh_slicer/BackgroundColorChange.h"

#include "engine/scene/Time.h"

namespace MeshSlicer {

void BackgroundColorChange::OnStart() {
    currentTime = 0.0f;
    currentColorValue = 0.0f;
}

void BackgroundColorChange::OnFrame() {
    currentTime += Engine::Time::deltaTime();
    currentColorValue += 0.01f;
    if (currentTime >= timeUntilChange) {
        camera->backgroundColor = gradient.Evaluate(currentColorValue);
        currentTime = 0.0f;
    }
    // Wraps only after the sampling above, so Evaluate can receive a position just over 1.
    if (currentColorValue > 1.0f) {
        currentColorValue = 0.0f;
    }
}

}  // namespace MeshSlicer
