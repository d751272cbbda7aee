/*
 * Computes a mesh collider's convex hull on demand and keeps it until the mesh's revision changes.
 */
#include "engine/physics/MeshCollider.h"

namespace Engine {

const ConvexHull& MeshCollider::Hull() {
    if (!_hullBuilt || _hullRevision != _revision) {
        _hull = _mesh ? ConvexHull::Compute(_mesh->vertices()) : ConvexHull();
        _hullRevision = _revision;
        _hullBuilt = true;
    }
    return _hull;
}

}  // namespace Engine
