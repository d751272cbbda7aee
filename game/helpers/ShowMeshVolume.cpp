/*
 * Looks the object's mesh up afresh each frame, so a swapped mesh is picked up by the next call.
 */
#include "game/helpers/ShowMeshVolume.h"

#include "core/meshes/MeshVolume.h"
#include "engine/render/MeshFilter.h"

namespace Game::Helpers {

void ShowMeshVolume::OnFrame() {
    Engine::GameObject* object = _sceneObject.Get();
    const Engine::MeshFilter* filter =
        object != nullptr ? object->GetComponent<Engine::MeshFilter>() : nullptr;
    _mesh = filter != nullptr ? filter->sharedMesh.get() : nullptr;
    if (_mesh != nullptr) {
        // Volume grows with the product of the three factors: a mesh of volume 2 at scale (1, 2,
        // 3) gives 12.
        currentVolume = Core::Meshes::MeshVolume::VolumeOfMesh(*_mesh) * scale.x * scale.y * scale.z;
    }
}

}  // namespace Game::Helpers
