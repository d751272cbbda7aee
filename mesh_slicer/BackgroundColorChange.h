#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace MeshSlicer {

// Cycles a camera's background colour through a gradient. The sampling position grows by 0.01 every
// frame (not scaled by the frame time) and goes back to 0 once it has passed 1; the colour is updated
// whenever timeUntilChange seconds have gone by since the last update (every frame for 0). With 32-bit
// floats the position is still just below 1 after 100 frames, so one sweep takes 101 frames.
class BackgroundColorChange : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> camera;
    Engine::Gradient gradient;
    float timeUntilChange = 0.0f;    ///< Seconds between colour updates.
    float currentTime = 0.0f;        ///< Seconds since the last update.
    float currentColorValue = 0.0f;  ///< Sampling position in the gradient.

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace MeshSlicer
