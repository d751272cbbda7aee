#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"

namespace Engine {

class GameObject;
class World;

// The passes of a camera's drawing, in the order they are drawn.
enum class RenderPass {
    Opaque,       ///< queues below Material::kTransparentQueue, front to back
    Transparent,  ///< blended, back to front
    SeeThrough,   ///< ghosts over everything drawn before, back to front
    Particles,    ///< blended camera-facing squares, back to front
    Lines,        ///< guide lines
};

// One sub-mesh drawn with one material. The mesh is held so that it outlives the frame; the material
// and object are seen (they live at least until the world's next frame).
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;  ///< object to world
    RenderPass pass = RenderPass::Opaque;
    int queue = Material::kOpaqueQueue;
    float distance = 0;  ///< of the mesh's centre along the camera's forward, metres
    const GameObject* object = nullptr;
};

// A live particle as the camera sees it.
struct Billboard {
    Vector3 position;  ///< world space, metres
    float size = 0;    ///< edge length, metres
    Color color;
    float distance = 0;  ///< along the camera's forward, metres
};

// What one camera draws: its viewport in framebuffer pixels (origin bottom-left), how it clears, its
// matrices, and its passes' contents, each list in drawing order.
struct CameraView {
    const Camera* camera = nullptr;
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    Camera::ClearFlags clearFlags = Camera::ClearFlags::Gradient;
    Color backgroundTop;
    Color backgroundBottom;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;             ///< the camera's, world space
    std::vector<DrawItem> items;  ///< every mesh pass, sorted
    std::vector<Billboard> particles;
    std::vector<DebugDraw::Line> lines;
};

// A mesh on the "UI" layer drawn inside its rect (framebuffer pixels), framed by a camera of its own that
// looks at it along +Z. The user interface draws it where `object` comes in its hierarchy: above what
// was drawn before (its rect's background), below what comes after (a panel over it).
struct PreviewView {
    Rect rect;
    const GameObject* object = nullptr;  ///< seen: the topmost "UI" layer object of the preview
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    std::vector<DrawItem> items;
};

// One frame as data: built by SceneExtractor without GL, drawn by a RenderBackend.
struct RenderFrame {
    int width = 0;                    ///< framebuffer, pixels
    int height = 0;                   ///< framebuffer, pixels
    std::vector<CameraView> cameras;  ///< by depth, lowest first
    std::vector<PreviewView> previews;
    const World* world = nullptr;  ///< seen: the world drawn, for the user interface
    float time = 0;                ///< the world's clock in seconds, wrapped hourly: moving glints

    // Draw calls a backend makes for this frame's 3D part (one per item, per non-empty particle or line
    // list, per clear with a gradient).
    int DrawCalls() const;
    void Clear();
};

}  // namespace Engine
