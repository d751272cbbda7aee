#pragma once

#include <functional>
#include <optional>

#include "engine/math/Rect.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class GameObject;
class World;

// Turns the world into a RenderFrame: per camera (by depth) the visible mesh renderers of its layers as
// draw items, sorted by pass (opaque front to back, then blended and see-through back to front, each by
// queue first), the live particles back to front and the guide lines; then the "UI" layer's meshes in
// their rects. Reads the world only.
//
// Sub-mesh i is drawn with material i. A renderer with more materials than its mesh has sub-meshes draws
// its last sub-mesh once more with each surplus material (a cut stone's caps, or a gem's single surface,
// with the back material on its back faces); null materials and empty sub-meshes draw nothing.
class SceneExtractor {
public:
    // The framebuffer rect a "UI" layer object is drawn in, or nullopt when it has none (it is then left
    // out). Supplied by the layer that knows the layout.
    using PreviewRect = std::function<std::optional<Rect>(const GameObject&)>;

    static void Extract(const World& world, int framebufferWidth, int framebufferHeight, RenderFrame& frame,
                        const PreviewRect& previewRect = {});
};

}  // namespace Engine
