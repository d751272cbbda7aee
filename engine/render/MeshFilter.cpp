/*
 * Tells an object's own mesh from a shared one by comparing sharedMesh with _ownMesh, so assigning
 * another sharedMesh makes the next mesh() copy again.
 */
#include "engine/render/MeshFilter.h"

namespace Engine {

Mesh& MeshFilter::mesh() {
    if (!sharedMesh || sharedMesh.get() != _ownMesh) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        _ownMesh = sharedMesh.get();
    }
    return *sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> own) {
    sharedMesh = std::move(own);
    _ownMesh = sharedMesh.get();
}

}  // namespace Engine
