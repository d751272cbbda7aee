/*
 * Ties the stone being cut to its saved record. Restore comes first: it either replays a matching
 * record onto the stone or starts a new one, and sets the stone that RecordCut measures later.
 * Until it has set a record, RecordCut and RecordFace do nothing. Both change the record in memory
 * and then write it whole through Save.
 */
#include "game/progress/CutProgress.h"

#include <algorithm>
#include <exception>

#include "core/meshes/MeshVolume.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshFilter.h"

namespace Game::Progress {

// Falls back to a shared empty mesh, so callers get a valid reference even when the stone has no
// filter or no mesh.
const Engine::Mesh& CutProgress::StoneMesh() const {
    static const Engine::Mesh kEmpty;
    const auto* filter = _stone->GetComponent<Engine::MeshFilter>();
    return filter != nullptr && filter->sharedMesh ? *filter->sharedMesh : kEmpty;
}

void CutProgress::Restore(Engine::GameObject* stone) {
    _stone = stone;
    acceptedOrders->Load();
    const auto& order = *acceptedOrders->GetLast();
    std::optional<CutRecord> saved = CutRecord::Load();
    if (saved && saved->Continues(*acceptedOrders)) {
        // A saved face 7 on a stone with 5 faces becomes 4. The inner max keeps the upper bound at
        // 0 when there are no faces, since std::clamp needs low <= high.
        faces->currentFaces = std::clamp(saved->face, 0, std::max(0, faces->GetFacesAmount() - 1));
        faces->InitFirstAngle();
        faces->transform().SetRotation(faces->TargetRotation());
        // Order matters, as each plane cuts what the earlier ones left. On a first Restore the
        // record is still unset here, so a RecordCut call during the replay would not add the
        // plane twice.
        for (const Engine::Plane& plane : saved->planes) {
            cutter->Replay(plane);
        }
        const Engine::Mesh& mesh = StoneMesh();
        const float volume = Core::Meshes::MeshVolume::VolumeOfMesh(mesh);
        if (volume != saved->volume || mesh.vertexCount() != saved->vertices) {
            Engine::Log::Warning(Engine::Log::Format(
                "The resumed stone differs from the saved one: volume {0} (saved {1}), {2} vertices ({3})",
                volume, saved->volume, mesh.vertexCount(), saved->vertices));
        }
        Engine::Log::Info(Engine::Log::Format("Resumed order {0} after {1} cuts at face {2}", saved->order,
                                              saved->planes.size(), faces->currentFaces));
        // Stores the clamped face, and does so before the move empties the local record.
        saved->face = faces->currentFaces;
        _record = std::move(saved);
        _resumed = true;
        onResumed.Invoke(faces->currentFaces);
        return;
    }
    if (saved) {
        CutRecord::Discard();
    }
    // Held in memory only; the file is first written at the next recorded cut or face.
    _record = CutRecord{};
    _record->order = order.hash;
    _record->rawStone = order.rawStoneShape ? order.rawStoneShape->name : "";
    _record->face = faces->currentFaces;
}

void CutProgress::RecordCut() {
    if (!_record) {
        return;
    }
    _record->planes.push_back(cutter->LastBlade());
    const Engine::Mesh& mesh = StoneMesh();
    _record->volume = Core::Meshes::MeshVolume::VolumeOfMesh(mesh);
    _record->vertices = mesh.vertexCount();
    Save();
}

void CutProgress::RecordFace(int face) {
    if (!_record || _cuttingOver) {
        return;
    }
    _record->face = face;
    Save();
}

void CutProgress::Finish() {
    // Dropped before the file, so a later cut or face event finds no record and cannot write the
    // file again.
    _record.reset();
    CutRecord::Discard();
}

void CutProgress::Save() {
    try {
        _record->Save();
    } catch (const std::exception& error) {
        // Told to the player; the level plays on, resumable from the last saved cut.
        Engine::Platform::Saves().NoteFailure(error);
    }
}

}  // namespace Game::Progress
