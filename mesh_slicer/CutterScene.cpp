#include "mesh_slicer/Cutter.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

// Cutter's scene operations, over the scene-free slicing: kept apart so that the slicer's core links no
// scene, render or physics layer.

namespace MeshSlicer {

using Engine::GameObject;
using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

namespace {

// Name of the object that receives the right piece of a scene cut.
constexpr const char* kPieceName = "New Game Object";
// World offset of that object from the source object.
constexpr Vector3 kPieceOffset{0.0f, 0.05f, 0.0f};

// The parts of a scene object that a cut reads and replaces.
struct Victim {
    Engine::MeshFilter& filter;
    Engine::MeshRenderer& renderer;
    std::shared_ptr<const Engine::Material> firstMaterial;
};

// Corner data is checked by the caller (Cutter::RequireCornerData).
Victim RequireVictim(GameObject& object) {
    auto* filter = object.GetComponent<Engine::MeshFilter>();
    auto* renderer = object.GetComponent<Engine::MeshRenderer>();
    if (filter == nullptr || renderer == nullptr || renderer->materials.empty()) {
        throw std::invalid_argument("MeshSlicer::Cutter: " + object.name +
                                    " needs a mesh filter and a renderer with a material");
    }
    return {*filter, *renderer, renderer->materials.front()};
}

// The cutting plane in the object's local space: the normal turned by the inverse world rotation only,
// the point carried through the inverse of the whole world transform.
Plane LocalPlane(const Engine::Transform& transform, const Vector3& contactPoint, const Vector3& direction) {
    return Plane(transform.InverseTransformDirection(-direction),
                 transform.InverseTransformPoint(contactPoint));
}

// Gives the object its piece: mesh, a new convex collider of it and one material per sub-mesh.
void GivePiece(GameObject& object, Engine::MeshFilter& filter, Engine::MeshRenderer& renderer,
               const std::shared_ptr<const Engine::Material>& material, std::shared_ptr<Mesh> piece) {
    renderer.materials.assign(static_cast<std::size_t>(piece->subMeshCount()), material);
    auto& collider = object.AddComponent<Engine::MeshCollider>();
    collider.convex = true;
    collider.SetSharedMesh(piece);
    filter.SetMesh(std::move(piece));
}

}  // namespace

void Cutter::Cut(GameObject& _originalSceneObject, const Vector3& _contactPoint, const Vector3& _direction,
                 [[maybe_unused]] const std::shared_ptr<const Engine::Material>& _cutMaterial, bool fill,
                 bool _addRigidbody) {
    if (currentlyCutting) {
        return;
    }
    const CuttingScope scope;
    Victim victim = RequireVictim(_originalSceneObject);
    if (victim.filter.sharedMesh) {
        RequireCornerData(*victim.filter.sharedMesh);
    }
    Engine::Transform& transform = _originalSceneObject.transform();
    const Plane plane = LocalPlane(transform, _contactPoint, _direction);
    victim.filter.mesh();  // Makes the object's mesh its own.
    originalMesh = victim.filter.sharedMesh;

    Pieces pieces = SliceOriginalMesh(plane, fill, true);
    auto left = std::make_shared<Mesh>(std::move(pieces.left));
    auto right = std::make_shared<Mesh>(std::move(pieces.right));
    GivePiece(_originalSceneObject, victim.filter, victim.renderer, victim.firstMaterial, std::move(left));

    GameObject& piece = _originalSceneObject.world().CreateObject(kPieceName);
    piece.transform().SetPosition(transform.position() + kPieceOffset);
    piece.transform().SetRotation(transform.rotation());
    piece.transform().SetLocalScale(transform.localScale());
    auto& renderer = piece.AddComponent<Engine::MeshRenderer>();
    auto& filter = piece.AddComponent<Engine::MeshFilter>();
    GivePiece(piece, filter, renderer, victim.firstMaterial, std::move(right));
    if (_addRigidbody) {
        piece.AddComponent<Engine::Rigidbody>();
    }
}

void Cutter::Crop(GameObject& _originalSceneObject, const Vector3& _contactPoint, const Vector3& _direction,
                  [[maybe_unused]] const std::shared_ptr<const Engine::Material>& _cutMaterial, bool fill,
                  [[maybe_unused]] bool _addRigidbody) {
    if (currentlyCutting) {
        return;
    }
    const CuttingScope scope;
    Victim victim = RequireVictim(_originalSceneObject);
    if (victim.filter.sharedMesh) {
        RequireCornerData(*victim.filter.sharedMesh);
    }
    const Plane plane = LocalPlane(_originalSceneObject.transform(), _contactPoint, _direction);
    victim.filter.mesh();
    originalMesh = victim.filter.sharedMesh;

    Pieces pieces = SliceOriginalMesh(plane, fill, false);
    GivePiece(_originalSceneObject, victim.filter, victim.renderer, victim.firstMaterial,
              std::make_shared<Mesh>(std::move(pieces.left)));
}

}  // namespace MeshSlicer
