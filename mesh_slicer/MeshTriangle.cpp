/*
 * Copies corner data into a triangle's own lists, taking the lengths as given, and empties them
 * again.
 */
#include "mesh_slicer/MeshTriangle.h"

namespace MeshSlicer {

MeshTriangle::MeshTriangle(std::span<const Engine::Vector3> _vertices,
                           std::span<const Engine::Vector3> _normals, std::span<const Engine::Vector2> _uvs,
                           int _submeshIndex) {
    Clear();
    vertices.assign(_vertices.begin(), _vertices.end());
    normals.assign(_normals.begin(), _normals.end());
    uvs.assign(_uvs.begin(), _uvs.end());
    // Has to follow Clear, which sets the number back to 0.
    _submesh = _submeshIndex;
}

void MeshTriangle::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    _submesh = 0;
}

}  // namespace MeshSlicer
