/*
 * Turns the live scene into plain, sorted lists that a backend can draw in order. Extract gathers
 * the active objects once, then reuses that list for each enabled camera and for the previews.
 * Both paths build mesh items through AddItems and order them with SortItems; they differ in where
 * the eye comes from, a Camera component or a position computed to fit the preview's meshes.
 * Cameras come first, and the preview part is skipped when no rect callback is given.
 */
#include "engine/render/SceneExtractor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
constexpr float kPreviewFieldOfView = 30;  ///< degrees

// The see-through test comes first, so a queue that reaches both thresholds is SeeThrough. A
// blended material in a lower queue still lands in Transparent, because it needs back to front
// order.
RenderPass PassOf(const Material& material) {
    const int queue = material.RenderQueue();
    if (queue >= Material::kSeeThroughQueue) {
        return RenderPass::SeeThrough;
    }
    return queue >= Material::kTransparentQueue || material.Blended() ? RenderPass::Transparent
                                                                      : RenderPass::Opaque;
}

// Every active object in hierarchy order (parents before children).
void CollectActive(const Transform& transform, std::vector<const GameObject*>& out) {
    const GameObject& object = transform.gameObject();
    // Testing activeSelf is enough: the walk stops at an inactive object, so its descendants are
    // never reached.
    if (!object.activeSelf() || object.IsDestroyPending()) {
        return;
    }
    out.push_back(&object);
    for (const Transform* child : transform.children()) {
        CollectActive(*child, out);
    }
}

// The draw items of one object's renderer, unsorted, with distances along `forward` from `eye`.
void AddItems(const GameObject& object, const Vector3& eye, const Vector3& forward,
              std::vector<DrawItem>& out) {
    const auto* renderer = object.GetComponent<MeshRenderer>();
    const auto* filter = object.GetComponent<MeshFilter>();
    if (renderer == nullptr || filter == nullptr || !renderer->enabled || !renderer->visible ||
        !filter->sharedMesh || filter->sharedMesh->subMeshCount() == 0) {
        return;
    }
    const std::shared_ptr<const Mesh> mesh = filter->sharedMesh;
    const Matrix4x4 model = object.transform().localToWorldMatrix();
    // This is depth along the view axis, not straight-line distance: with the eye at the origin
    // and forward (0,0,1), a centre at (3,0,4) gives 4, not 5. The items of one renderer share it.
    const float distance = Vector3::Dot(model.MultiplyPoint3x4(mesh->bounds().center) - eye, forward);
    const int last = mesh->subMeshCount() - 1;
    for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
        const Material* material = renderer->materials[i].get();
        // With two sub-meshes and three materials, i = 0, 1, 2 gives sub-meshes 0, 1, 1. The early
        // return on an empty mesh keeps last from being -1.
        const int subMesh = std::min(static_cast<int>(i), last);
        if (material == nullptr || mesh->GetTriangles(subMesh).empty()) {
            continue;
        }
        DrawItem item;
        item.mesh = mesh;
        item.subMesh = subMesh;
        item.material = material;
        item.model = model;
        item.pass = PassOf(*material);
        item.queue = material->RenderQueue();
        item.distance = distance;
        item.object = &object;
        out.push_back(std::move(item));
    }
}

// Distance decides only within one pass and queue. The sort is stable, so items equal in all
// three, such as one renderer's sub-meshes at the same distance, keep their hierarchy and material
// order.
void SortItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.pass != b.pass) {
            return a.pass < b.pass;
        }
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        return a.pass == RenderPass::Opaque ? a.distance < b.distance : a.distance > b.distance;
    });
}

// Moves the eye to the origin, then flips z so that what lies ahead gets negative view z: from an
// eye at z = -5, a point at z = 0 goes to 5 and then -5.
Matrix4x4 LookAlongZ(const Vector3& eye) {
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::Translate(-eye);
}
}  // namespace

void SceneExtractor::Extract(const World& world, int framebufferWidth, int framebufferHeight,
                             RenderFrame& frame, const PreviewRect& previewRect) {
    frame.Clear();
    frame.world = &world;
    // The wrap is done in double before narrowing, so a long-running clock keeps its fine steps in
    // the float: 7205.5 s becomes 5.5.
    frame.time = static_cast<float>(std::fmod(world.GetClock().TimeExact(), 3600.0));
    frame.width = framebufferWidth;
    frame.height = framebufferHeight;

    std::vector<const GameObject*> objects;
    for (const GameObject* root : world.RootObjects()) {
        CollectActive(root->transform(), objects);
    }

    std::vector<const Camera*> cameras;
    for (const GameObject* object : objects) {
        for (const Camera* camera : object->GetComponents<Camera>()) {
            if (camera->enabled) {
                cameras.push_back(camera);
            }
        }
    }
    // Cameras of equal depth stay in hierarchy order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const float fbWidth = static_cast<float>(framebufferWidth);
    const float fbHeight = static_cast<float>(framebufferHeight);
    for (const Camera* camera : cameras) {
        CameraView view;
        view.camera = camera;
        // The camera's rect holds fractions of the framebuffer: x = 0.5 at a width of 1920 starts
        // at pixel 960.
        view.viewportX = Mathf::RoundToInt(camera->rect.x * fbWidth);
        view.viewportY = Mathf::RoundToInt(camera->rect.y * fbHeight);
        view.viewportWidth = Mathf::RoundToInt(camera->rect.width * fbWidth);
        view.viewportHeight = Mathf::RoundToInt(camera->rect.height * fbHeight);
        view.clearFlags = camera->clearFlags;
        view.backgroundTop = camera->backgroundColor;
        view.backgroundBottom = camera->backgroundColorBottom;
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform().position();
        const Vector3 forward = camera->transform().forward();
        for (const GameObject* object : objects) {
            // The range test must precede the shift, which is undefined for a negative or too
            // large count. An object with a layer outside the range is drawn by no camera.
            if (object->layer < 0 || object->layer >= Layers::kCount ||
                ((camera->cullingMask >> object->layer) & 1u) == 0) {
                continue;
            }
            AddItems(*object, view.position, forward, view.items);
            const auto* particles = object->GetComponent<ParticleSystem>();
            if (particles != nullptr && particles->enabled) {
                for (const ParticleSystem::Particle& p : particles->Particles()) {
                    view.particles.push_back(
                        {p.position, p.size, p.color, Vector3::Dot(p.position - view.position, forward)});
                }
            }
        }
        SortItems(view.items);
        std::stable_sort(view.particles.begin(), view.particles.end(),
                         [](const Billboard& a, const Billboard& b) { return a.distance > b.distance; });
        frame.cameras.push_back(std::move(view));
    }
    // Guide lines go to the lowest-depth camera alone, so they are not repeated in each view.
    if (!frame.cameras.empty()) {
        frame.cameras.front().lines = DebugDraw::Lines();
    }

    const int uiLayer = Layers::NameToLayer("UI");
    if (!previewRect || uiLayer < 0) {
        return;
    }
    // One preview per topmost "UI" layer object with a mesh below it: the mesh under its rect.
    for (const GameObject* object : objects) {
        // The object itself must carry the renderer; a "UI" object without one starts no preview,
        // but its child with one can.
        if (object->layer != uiLayer || object->GetComponent<MeshRenderer>() == nullptr) {
            continue;
        }
        const Transform* parent = object->transform().parent();
        if (parent != nullptr && parent->gameObject().layer == uiLayer &&
            parent->gameObject().GetComponent<MeshRenderer>() != nullptr) {
            continue;  // drawn with its parent's preview
        }
        const std::optional<Rect> rect = previewRect(*object);
        // Refusing an empty rect here also keeps the aspect division below from dividing by zero.
        if (!rect || rect->width <= 0 || rect->height <= 0) {
            continue;
        }
        PreviewView preview;
        preview.rect = *rect;
        preview.object = object;
        std::vector<const GameObject*> subtree;
        CollectActive(object->transform(), subtree);
        // Framed by a sphere round every mesh in the subtree, each mesh's own sphere about its bounds'
        // centre: a turning preview keeps its size (a box round the turned mesh would grow and shrink).
        std::vector<std::pair<Vector3, float>> spheres;
        Vector3 low;
        Vector3 high;
        for (const GameObject* part : subtree) {
            const auto* filter = part->GetComponent<MeshFilter>();
            if (filter == nullptr || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) {
                continue;
            }
            const Matrix4x4 model = part->transform().localToWorldMatrix();
            const Vector3 localCentre = filter->sharedMesh->bounds().center;
            float localRadius = 0;
            for (const Vector3& v : filter->sharedMesh->vertices()) {
                localRadius = std::max(localRadius, (v - localCentre).Magnitude());
            }
            const Vector3 scale = part->transform().lossyScale();
            // The largest axis scale keeps the sphere big enough under uneven scaling, and the
            // absolute value handles mirrored axes: radius 3 with scale (1,-2,1) becomes 6.
            const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            const Vector3 centre = model.MultiplyPoint3x4(localCentre);
            // The first centre seeds both corners, otherwise the origin would be drawn into the
            // box. This has to run before emplace_back, while spheres is still empty.
            low = spheres.empty() ? centre : Vector3::Min(low, centre);
            high = spheres.empty() ? centre : Vector3::Max(high, centre);
            spheres.emplace_back(centre, localRadius * largest);
        }
        if (spheres.empty()) {
            continue;
        }
        const Vector3 centre = (low + high) * 0.5f;
        // The small floor keeps the distance and the near plane above zero when a mesh has no
        // extent.
        float radius = 1e-4f;
        for (const auto& [at, r] : spheres) {
            // Centres at x = 0 and x = 4 with radii 1 and 2 put the middle at 2 and give max(2 +
            // 1, 2 + 2) = 4.
            radius = std::max(radius, (at - centre).Magnitude() + r);
        }
        const float aspect = rect->width / rect->height;
        const float halfFov = kPreviewFieldOfView * 0.5f * Mathf::Deg2Rad;
        const float fit = std::min(1.0f, aspect);  // the narrower side holds the sphere
        // Sine rather than tangent, because the frustum's sides must touch the sphere, not cut
        // through its middle. Radius 1 in a square rect gives 1 / 0.2588 * 1.05, about 4.06; an
        // aspect of 0.5 doubles that.
        const float distance = radius / (Mathf::Sin(halfFov) * fit) * 1.05f;
        preview.position = centre - Vector3(0, 0, distance);
        preview.view = LookAlongZ(preview.position);
        // The planes scale with the distance, so any preview size fits: the radius is under a
        // quarter of the distance, well inside the range from 0.1 to 4 times it.
        preview.projection =
            Matrix4x4::Perspective(kPreviewFieldOfView, aspect, distance * 0.1f, distance * 4);
        for (const GameObject* part : subtree) {
            AddItems(*part, preview.position, Vector3(0, 0, 1), preview.items);
        }
        SortItems(preview.items);
        frame.previews.push_back(std::move(preview));
    }
}

}  // namespace Engine
