/*
 * Carries a world's frame to the screen by having SceneExtractor refill one stored RenderFrame and
 * passing it to the backend. The backend pointer is set at construction and after each swap, so
 * drawing needs no null check. Camera fitting is a separate walk over the hierarchy that uses
 * neither.
 */
#include "engine/render/RenderSystem.h"

#include "engine/platform/EngineContext.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
// Inactive objects and disabled cameras are fitted as well, so a camera switched on later already
// has the size of the last fit.
void FitBelow(const Transform& transform, int width, int height, const Rect& referenceFrame) {
    for (Camera* camera : transform.gameObject().GetComponents<Camera>()) {
        camera->FitTo(width, height, referenceFrame);
    }
    for (const Transform* child : transform.children()) {
        FitBelow(*child, width, height, referenceFrame);
    }
}
}  // namespace

RenderSystem::RenderSystem() : _backend(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current() {
    return EngineContext::Current().render.GetOrCreate();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend.reset();
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

bool RenderSystem::Render(const World& world, int framebufferWidth, int framebufferHeight, bool draw) {
    const bool ready = draw && !world.StartsPending();
    if (ready) {
        // Only a drawn frame overwrites _frame, so after a skipped one LastFrame() still gives the
        // previous picture.
        SceneExtractor::Extract(world, framebufferWidth, framebufferHeight, _frame, previewRect);
        _backend->Draw(_frame);
    }
    DebugDraw::Clear();
    return ready;
}

void RenderSystem::FitCameras(const World& world, int screenWidth, int screenHeight,
                              const Rect& referenceFrame) {
    for (const GameObject* root : world.RootObjects()) {
        FitBelow(root->transform(), screenWidth, screenHeight, referenceFrame);
    }
}

}  // namespace Engine
