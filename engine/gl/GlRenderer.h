#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlSurface.h"
#include "engine/gl/GlUiPass.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

// The OpenGL ES 3.0 render backend: draws each RenderFrame's cameras (gradient background, opaque,
// blended and see-through meshes, particles, guide lines), then the user interface with the "UI" layer's
// previews in its order, into a 4x multisampled target of the frame's size (or the surface's, when that
// is smaller), and finishes it into the surface (scaled when the sizes differ). Meshes are uploaded once
// per revision and dropped once dead.
class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(std::unique_ptr<GlSurface> surface);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame) override;
    // Draw in two steps: the frame's commands into the multisampled target (false when there is
    // nothing to draw), then its resolve into the surface. On a software driver the resolve waits for
    // the frame's rasterising; on a GPU it is queued like the rest.
    bool Submit(const RenderFrame& frame);
    void Resolve();
    // Shows the last frame drawn.
    void Present() { _surface->Present(); }

    GlSurface& surface() { return *_surface; }
    // The finished frame as RGBA rows from the top (the surface's size).
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    // Uploads the mesh unless its current revision is on the GPU already (Draw does this for every item).
    void UploadIfStale(const std::shared_ptr<const Mesh>& mesh) { Upload(mesh); }
    // Waits until the GPU has finished every command given so far.
    void Finish() const;
    // Uploads of mesh data so far (a stone is uploaded again after each cut, not every frame).
    std::int64_t MeshUploads() const { return _meshUploads; }
    // Draw calls of the last frame: 3D passes, previews and the user interface.
    int DrawCallsLastFrame() const { return _drawCalls; }
    int Samples() const { return _samples; }

private:
    struct GpuMesh;
    struct Target;
    struct Programs;

    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void DropDeadMeshes();
    void EnsureTargets(int width, int height);
    void DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection, const Vector3& eye,
                   float time);
    void DrawParticles(const CameraView& view, const Matrix4x4& viewProjection);
    void DrawLines(const CameraView& view, const Matrix4x4& viewProjection);

    std::unique_ptr<GlSurface> _surface;
    std::unique_ptr<Programs> _programs;
    std::unique_ptr<Target> _target;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> _meshes;
    unsigned _dynamicVao = 0;
    unsigned _dynamicBuffer = 0;
    unsigned _emptyVao = 0;
    std::vector<float> _scratch;
    std::vector<std::uint32_t> _indexScratch;
    GlUiPass _uiPass;
    UiDrawList _uiList;
    std::vector<const GameObject*> _previewObjects;
    int _drawWidth = 0;
    int _drawHeight = 0;
    int _samples = 0;
    int _drawCalls = 0;
    std::int64_t _meshUploads = 0;
    std::int64_t _frames = 0;
};

}  // namespace Engine
