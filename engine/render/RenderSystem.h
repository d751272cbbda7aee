#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneExtractor.h"

namespace Engine {

class World;

// The current EngineContext's renderer: extracts each frame from the world and hands it to the backend
// (a NullRenderBackend until the application installs another). The static Current() reaches the
// context's instance, made on first use.
class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Current();

    // Replaces the backend (null: the NullRenderBackend again). The old one is destroyed first.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *_backend; }

    // Where "UI" layer meshes are drawn (see SceneExtractor); without it they are left out.
    SceneExtractor::PreviewRect previewRect;

    // Draws the world into a framebuffer of the given size, unless some of its components have yet to
    // start (the frame a scene was loaded): returns whether it drew. Clears the guide lines either way,
    // so each frame shows the lines added since the last.
    // With `draw` false only the lines are cleared (an offscreen run draws the frames it keeps).
    bool Render(const World& world, int framebufferWidth, int framebufferHeight, bool draw = true);
    // The frame extracted by the last Render that drew.
    const RenderFrame& LastFrame() const { return _frame; }

    // Sets every camera's pixel size from the screen's, and its reference frame (framebuffer pixels;
    // empty: the whole view) (see Camera::FitTo).
    static void FitCameras(const World& world, int screenWidth, int screenHeight,
                           const Rect& referenceFrame = {});

private:
    std::unique_ptr<RenderBackend> _backend;
    RenderFrame _frame;
};

}  // namespace Engine
