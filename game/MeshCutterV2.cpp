/*
 * Cuts a stone's mesh in two along a blade plane, keeping one piece. Crop only counts and arms;
 * the cut itself waits for OnFrame, which calls CropMesh. Replay skips the counter and the
 * distance test and cuts along a given plane. Both paths need cap materials, record the cut in
 * _cutsMade and _lastBlade, and finish in TidyAfterCut.
 */
#include "game/MeshCutterV2.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "mesh_cutter/MeshCut.h"

namespace Game {

// The starting position is the reference for the first distance test, so the first cut also needs
// a move of sliceThreshold.
void MeshCutterV2::OnStart() {
    LoadCapMaterials();
    _previousSlicePosition = transform().position();
}

// Only the gem material itself is checked here. Either cap material may still come out null, so
// CropMesh and Replay test both before cutting.
void MeshCutterV2::LoadCapMaterials() {
    acceptedOrders->Load();
    const auto& material = acceptedOrders->GetLast()->gemMaterial;
    if (!material) {
        throw Engine::MissingReferenceError("the last accepted order has no gem material");
    }
    capMaterialFront = material->cutFrontMaterial;
    capMaterialBack = material->cutBackMaterial;
}

// Null clears the victim. An object without a mesh is still accepted, just not warmed up.
void MeshCutterV2::SetVictim(Engine::GameObject* targetToSliceObject) {
    targetToSlice = targetToSliceObject;
    if (targetToSliceObject == nullptr) {
        return;
    }
    if (const auto* filter = targetToSliceObject->GetComponent<Engine::MeshFilter>();
        filter != nullptr && filter->sharedMesh) {
        WarmUp(*filter->sharedMesh);
    }
}

void MeshCutterV2::WarmUp(const Engine::Mesh& mesh) {
    if (mesh.vertexCount() == 0) {
        return;
    }
    Engine::Mesh kept;
    Engine::Mesh cutOff;
    // A plane through the centre of the bounds passes through the middle of the mesh's extent, so
    // the throwaway cut has work on both sides.
    const Engine::Plane blade(Engine::Vector3(0, -1, 0), mesh.bounds().center);
    ::MeshCutter::MeshCut::CutMesh(mesh, blade, mesh.subMeshCount(), kept, cutOff);
    kept.Optimize();
    kept.RecalculateBounds();
    kept.RecalculateNormals();
    kept.RecalculateTangents();
}

void MeshCutterV2::Crop() {
    if (_stopped) {
        return;
    }
    _sliceCounter += 1;
    // With countToSlice 5, the fifth report arms the cut and the sixth counts as 1 again. The
    // armed state is a flag, not a queue: arming twice before a frame still gives one cut.
    if (_sliceCounter >= countToSlice) {
        _canSlice = true;
        _sliceCounter = 0;
    }
}

// OnFrame does not look at _stopped, so clearing _canSlice is what drops a cut already armed.
void MeshCutterV2::StopCutting() {
    _stopped = true;
    _canSlice = false;
    _sliceCounter = 0;
}

void MeshCutterV2::OnFrame() {
    if (_canSlice) {
        // Cleared first: a cut that fails is dropped, not retried every frame.
        _canSlice = false;
        CropMesh();
    }
}

void MeshCutterV2::CropMesh() {
    const Engine::Vector3 here = transform().position();
    // A move that is too short uses up the armed cut, and another countToSlice reports are needed.
    // A move exactly equal to the threshold passes, so a threshold of 0 lets even a still knife
    // cut.
    if (Engine::Vector3::Distance(here, _previousSlicePosition) < sliceThreshold) {
        return;
    }
    // Every precondition is checked before the stone or this cutter changes.
    Engine::GameObject& stone = *targetToSlice;
    const Engine::Vector3 bladePoint = knifePlane->transform().position();
    auto* filter = stone.GetComponent<Engine::MeshFilter>();
    auto* collider = stone.GetComponent<Engine::MeshCollider>();
    if (filter == nullptr || stone.GetComponent<Engine::MeshRenderer>() == nullptr) {
        throw Engine::MissingReferenceError("the stone has no mesh filter or mesh renderer");
    }
    if (collider == nullptr) {
        throw Engine::MissingReferenceError("the stone has no mesh collider");
    }
    if (!capMaterialFront || !capMaterialBack) {
        throw Engine::MissingReferenceError("the cutter has no cap materials");
    }
    // Updated only after the checks, so a missing part leaves the reference position as it was.
    _previousSlicePosition = here;

    // The blade is converted to the stone's own space, which lets Replay pass a saved plane
    // straight to CutLocal.
    const Engine::Plane blade =
        ::MeshCutter::MeshCut::LocalBlade(stone, bladePoint, Engine::Vector3(0, -1, 0));
    const auto pieces = ::MeshCutter::MeshCut::CutLocal(stone, blade, capMaterialFront, capMaterialBack);
    onCutOff.Invoke(pieces[1]);
    world().Destroy(*pieces[1]);
    // Recorded before onCut fires, so its listeners see this cut's count and plane; onCutOff
    // listeners above still see the previous ones.
    ++_cutsMade;
    _lastBlade = blade;

    TidyAfterCut(stone);
    onCut.Invoke();
}

// Leaves _sliceCounter and _previousSlicePosition alone, so replayed cuts do not affect when the
// knife cuts next.
void MeshCutterV2::Replay(const Engine::Plane& blade) {
    Engine::GameObject& stone = *targetToSlice;
    if (!capMaterialFront || !capMaterialBack) {
        LoadCapMaterials();  // a replay may come before this cutter's start
    }
    if (!capMaterialFront || !capMaterialBack) {
        throw Engine::MissingReferenceError("the cutter has no cap materials");
    }
    const auto pieces = ::MeshCutter::MeshCut::CutLocal(stone, blade, capMaterialFront, capMaterialBack);
    world().Destroy(*pieces[1]);
    ++_cutsMade;
    _lastBlade = blade;
    TidyAfterCut(stone);
}

void MeshCutterV2::TidyAfterCut(Engine::GameObject& stone) {
    auto* filter = stone.GetComponent<Engine::MeshFilter>();
    auto* collider = stone.GetComponent<Engine::MeshCollider>();
    if (filter == nullptr || collider == nullptr) {
        throw Engine::MissingReferenceError("the stone has no mesh filter or mesh collider");
    }
    // The mesh is edited in place and the same object goes to filter and collider, so the drawn
    // and the colliding shape agree. Normals are rebuilt before tangents, which depend on them.
    std::shared_ptr<Engine::Mesh> mesh = filter->sharedMesh;
    mesh->Optimize();
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    filter->SetMesh(mesh);
    collider->SetSharedMesh(mesh);
}

}  // namespace Game
