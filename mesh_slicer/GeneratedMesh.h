#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/mesh/Mesh.h"
#include "mesh_slicer/MeshTriangle.h"

namespace MeshSlicer {

// Collects the triangles of one output piece and builds a mesh from them. Vertices are never shared:
// every appended triangle adds three new vertices with its own normals and texture coordinates, so as
// long as only three-corner triangles are appended
//   - vertices, normals and uvs have the same length, a multiple of 3;
//   - the indices of an appended triangle are base, base + 1, base + 2 (base = vertex count before);
//   - submeshIndices holds (largest sub-mesh number appended) + 1 lists; lists that received no
//     triangle exist and are empty.
class GeneratedMesh {
public:
    // Appends the triangle's corners in order and base, base + 1, base + 2 to the index list of its
    // sub-mesh, adding empty lists up to that one. Always appends exactly three indices.
    // Preconditions: the triangle has three corners (otherwise GetGeneratedMesh throws later);
    // SubmeshIndex() >= 0 (std::invalid_argument otherwise, and nothing is appended).
    void AddTriangle(const MeshTriangle& _triangle);
    // The same append from arrays. _tangents is accepted and not read: generated meshes carry no
    // tangents. Preconditions as above: three entries per array, _submeshIndex >= 0.
    void AddTriangle(std::span<const Engine::Vector3> _vertices, std::span<const Engine::Vector3> _normals,
                     std::span<const Engine::Vector2> _uvs, int _submeshIndex,
                     std::span<const Engine::Vector4> _tangents = {});

    // A new, unnamed mesh of the collected triangles: positions, normals, both texture-coordinate
    // channels set from uvs, one sub-mesh per index list, bounds recomputed; normals are used as they are.
    // The buffer is kept, so a second call gives an equal, separate mesh.
    // Precondition: the invariants above hold (std::invalid_argument from Engine::Mesh otherwise).
    Engine::Mesh GetGeneratedMesh() const;

    std::vector<Engine::Vector3> vertices;         ///< Vertex positions.
    std::vector<Engine::Vector3> normals;          ///< Entry i belongs to vertex i.
    std::vector<Engine::Vector2> uvs;              ///< Entry i belongs to vertex i.
    std::vector<std::vector<int>> submeshIndices;  ///< List n: sub-mesh n's indices, three per triangle.
};

}  // namespace MeshSlicer
