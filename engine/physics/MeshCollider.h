#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHull.h"

namespace Engine {

// A collider shaped like a mesh. Assigning a new mesh rebuilds the shape (the physics backend reads
// `sharedMesh` and `Revision()`); convex colliders use the hull of the mesh's vertices, reduced to at
// most ConvexHull::kMaxFaces faces. A non-convex collider is a triangle mesh when static; attached to a
// Rigidbody it is treated as convex. Changing the mesh in place without assigning it again is not seen.
class MeshCollider : public Collider {
public:
    bool convex = true;

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        ++_revision;
    }
    // Changes with every assignment of a mesh.
    unsigned Revision() const { return _revision; }

    // The reduced hull of the current mesh's vertices, computed on first use after each assignment
    // (empty without a mesh).
    const ConvexHull& Hull();

private:
    std::shared_ptr<Mesh> _mesh;
    unsigned _revision = 0;
    ConvexHull _hull;
    unsigned _hullRevision = 0;
    bool _hullBuilt = false;
};

}  // namespace Engine
