#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

// A collider shaped like a mesh. Assigning a new mesh rebuilds the shape (the physics backend reads
// `sharedMesh` and `Revision()`); convex colliders use the hull of the mesh's vertices.
class MeshCollider : public Component {
public:
    bool convex = true;
    bool isTrigger = false;

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        ++_revision;
    }
    // Changes with every assignment of a mesh.
    unsigned Revision() const { return _revision; }

private:
    std::shared_ptr<Mesh> _mesh;
    unsigned _revision = 0;
};

}  // namespace Engine
