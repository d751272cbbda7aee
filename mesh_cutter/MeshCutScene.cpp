#include "mesh_cutter/MeshCut.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
// MeshCut's scene operation, over the scene-free CutMesh: kept apart so that the cutter's core links no
// scene or render layer.

namespace MeshCutter {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

Plane MeshCut::LocalBlade(const Engine::GameObject& victim, Vector3 anchorPoint, Vector3 normalDirection) {
    const Engine::Transform& pose = victim.transform();
    // The normal turns with the victim but ignores its scale; the point undergoes the whole transform.
    // A (nearly) zero direction gives a zero normal: every corner is then on the right.
    return Plane(pose.InverseTransformDirection(-normalDirection), pose.InverseTransformPoint(anchorPoint));
}

std::array<Engine::GameObject*, 2> MeshCut::Cut(Engine::GameObject& victim, Vector3 anchorPoint,
                                                Vector3 normalDirection,
                                                std::shared_ptr<const Engine::Material> capMaterial,
                                                std::shared_ptr<const Engine::Material> capMaterialBack) {
    return CutLocal(victim, LocalBlade(victim, anchorPoint, normalDirection), std::move(capMaterial),
                    std::move(capMaterialBack));
}

std::array<Engine::GameObject*, 2> MeshCut::CutLocal(
    Engine::GameObject& victim, const Plane& blade, std::shared_ptr<const Engine::Material> capMaterial,
    std::shared_ptr<const Engine::Material> capMaterialBack) {
    auto* filter = victim.GetComponent<Engine::MeshFilter>();
    auto* renderer = victim.GetComponent<Engine::MeshRenderer>();
    if (filter == nullptr || renderer == nullptr) {
        throw std::invalid_argument("MeshCut::Cut: the victim needs a MeshFilter and a MeshRenderer");
    }
    if (!capMaterial || !capMaterialBack) {
        throw std::invalid_argument("MeshCut::Cut: both cap materials are needed");
    }
    Engine::Transform& pose = victim.transform();

    // A victim cut before already ends with the cap materials. An empty list, or a null last entry, counts
    // as not ending with them.
    std::vector<std::shared_ptr<const Engine::Material>> materials = renderer->materials;
    if (materials.empty() || !materials.back() || materials.back()->name != capMaterialBack->name) {
        materials.push_back(capMaterial);
        materials.push_back(std::move(capMaterialBack));
    }
    // The index of capMaterial; a one-entry list that already ends with the back material caps into
    // sub-mesh 0 rather than a sub-mesh -1.
    const int capSubMesh = std::max(0, static_cast<int>(materials.size()) - 2);

    const std::shared_ptr<Mesh> source = filter->sharedMesh;
    static const Mesh kEmpty;
    auto leftMesh = std::make_shared<Mesh>();
    auto rightMesh = std::make_shared<Mesh>();
    CutMesh(source ? *source : kEmpty, blade, capSubMesh, *leftMesh, *rightMesh);

    victim.name = "left side";
    filter->SetMesh(std::move(leftMesh));

    Engine::GameObject& rightSide = victim.world().CreateObject("right side");
    auto& rightFilter = rightSide.AddComponent<Engine::MeshFilter>();
    auto& rightRenderer = rightSide.AddComponent<Engine::MeshRenderer>();
    rightSide.transform().SetPosition(pose.position());
    rightSide.transform().SetRotation(pose.rotation());
    rightFilter.SetMesh(std::move(rightMesh));
    if (pose.parent() != nullptr) {
        rightSide.transform().SetParent(pose.parent(), true);
    }
    rightSide.transform().SetLocalScale(pose.localScale());

    renderer->materials = materials;
    rightRenderer.materials = std::move(materials);
    return {&victim, &rightSide};
}

}  // namespace MeshCutter
