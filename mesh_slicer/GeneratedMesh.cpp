/*
 * Gathers triangles into flat corner arrays, files their corner numbers by sub-mesh, and hands the
 * result to a mesh. Both ways of adding a triangle end in the array overload, so the check and the
 * numbering live in one place. Building the mesh only reads the arrays.
 */
#include "mesh_slicer/GeneratedMesh.h"

#include <stdexcept>
#include <string>

namespace MeshSlicer {

void GeneratedMesh::AddTriangle(const MeshTriangle& _triangle) {
    AddTriangle(_triangle.vertices, _triangle.normals, _triangle.uvs, _triangle.SubmeshIndex());
}

void GeneratedMesh::AddTriangle(std::span<const Engine::Vector3> _vertices,
                                std::span<const Engine::Vector3> _normals,
                                std::span<const Engine::Vector2> _uvs, int _submeshIndex,
                                [[maybe_unused]] std::span<const Engine::Vector4> _tangents) {
    // Tested before the first insert, so a rejected call leaves the arrays unchanged; the cast
    // below would turn -1 into a huge index.
    if (_submeshIndex < 0) {
        throw std::invalid_argument("GeneratedMesh::AddTriangle: negative sub-mesh " +
                                    std::to_string(_submeshIndex));
    }
    // Must be read before the insert: with 6 vertices present, the new triangle gets indices 6, 7
    // and 8.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), _vertices.begin(), _vertices.end());
    normals.insert(normals.end(), _normals.begin(), _normals.end());
    uvs.insert(uvs.end(), _uvs.begin(), _uvs.end());
    const auto submesh = static_cast<std::size_t>(_submeshIndex);
    // Sub-mesh 2 on an empty buffer makes three lists, the first two empty.
    if (submeshIndices.size() < submesh + 1) {
        submeshIndices.resize(submesh + 1);
    }
    submeshIndices[submesh].insert(submeshIndices[submesh].end(), {base, base + 1, base + 2});
}

Engine::Mesh GeneratedMesh::GetGeneratedMesh() const {
    Engine::Mesh mesh;
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetUVs(0, uvs);
    mesh.SetUVs(1, uvs);
    mesh.SetSubMeshCount(static_cast<int>(submeshIndices.size()));
    for (std::size_t n = 0; n < submeshIndices.size(); ++n) {
        mesh.SetTriangles(submeshIndices[n], static_cast<int>(n));
    }
    return mesh;
}

}  // namespace MeshSlicer
