/*
 * Measures how far a horizontal cut reaches above the lowest point of the gem's ghost and, when
 * that is deep enough, shows the part below the cut as a fading overlay. Check does the measuring,
 * builds the overlay mesh and restarts the timer _shown; OnFrame then lowers the alpha and hides
 * the object. The overlay object and its material are made at the first warning and reused
 * afterwards.
 */
#include "game/fx/CutIntoGemFlash.h"

#include <limits>

#include "engine/math/Plane.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "mesh_cutter/MeshCut.h"

namespace Game::FX {

void CutIntoGemFlash::Check() {
    if (!gem || !knifePlane) {
        return;
    }
    auto* filter = gem->GetComponent<Engine::MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh) {
        return;
    }
    const Engine::Mesh& mesh = *filter->sharedMesh;
    const Engine::Transform& pose = gem->transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (const Engine::Vector3& vertex : mesh.vertices()) {
        // Compared in world space, since the ghost may be turned. A mesh without vertices leaves
        // this at infinity, which makes the depth negative and ends the check below.
        lowest = std::min(lowest, pose.TransformPoint(vertex).y);
    }
    const Engine::Vector3 cutPoint = knifePlane->transform().position();
    const float depth = cutPoint.y - lowest;
    // With depthToWarn 0.02, a first cut 0.03 deep warns, one at 0.04 does not, and one at 0.06
    // does, being past 0.05.
    if (!(depth > _deepest + depthToWarn)) {
        return;
    }
    _deepest = depth;
    ++_warnings;

    // The ghost below the cut, in the ghost's own space: what the cut took out of the gem.
    const Engine::Plane blade(pose.InverseTransformDirection(Engine::Vector3(0, 1, 0)),
                              pose.InverseTransformPoint(cutPoint));
    Engine::Mesh above;
    auto below = std::make_shared<Engine::Mesh>();
    ::MeshCutter::MeshCut::CutMesh(mesh, blade, 0, above, *below);
    if (!_flash) {
        Engine::GameObject& flash = world().CreateObject("Gem Cut Flash", &gem->transform());
        flash.AddComponent<Engine::MeshFilter>();
        flash.AddComponent<Engine::MeshRenderer>();
        _material = std::make_shared<Engine::Material>();
        _material->name = "Gem Cut Flash";
        _material->shading = Engine::Shading::SeeThrough;
        _material->transparent = true;
        _material->cull = Engine::CullMode::Off;
        _material->queue = Engine::Material::kSeeThroughQueue + 1;
        _flash = &flash;
    }
    _flash->GetComponent<Engine::MeshFilter>()->SetMesh(below);
    // One entry per submesh and at least one, all sharing a single material, so one alpha change
    // fades the whole overlay.
    _flash->GetComponent<Engine::MeshRenderer>()->materials.assign(
        static_cast<std::size_t>(std::max(below->subMeshCount(), 1)), _material);
    _material->color = flashColor;
    _flash->SetActive(true);
    // Restarts the fade even if an earlier flash is still showing.
    _shown = 0;
    if (crack) {
        crack->Play();
    }
    if (vibrate) {
        vibrate->DoVibrate();
    }
}

void CutIntoGemFlash::OnFrame() {
    if (_shown < 0 || !_flash) {
        return;
    }
    _shown += Engine::Time::deltaTime();
    if (_shown >= flashTime) {
        _shown = -1;
        _flash->SetActive(false);
        return;
    }
    // A sharp flash, then an even fade.
    _material->color.a = flashColor.a * (1.0f - _shown / flashTime);
}

}  // namespace Game::FX
