#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/mesh/Mesh.h"

namespace MeshCutter {

// Collects triangles one at a time and builds a mesh from them. Every added triangle appends three new
// vertices of its own (no sharing), so the mesh has exactly three vertices per triangle and each triangle
// keeps its own corner normals and texture coordinates. Only RemoveDoubles merges vertices.
//
// Feed a builder either always with tangents or always without: a mixture leaves the tangent list out of
// step with the vertices, and the mesh of such a builder is not defined.
class MeshMaker {
public:
    // One triangle's corner data: four shared three-entry arrays, entry k of each belonging to corner k.
    // The record holds references only: a copy shares the arrays, and writing an entry through one copy
    // changes what every copy sees. An array may be absent (null).
    struct Triangle {
        std::shared_ptr<std::array<Engine::Vector3, 3>> vertices;  ///< corner positions, mesh local space
        std::shared_ptr<std::array<Engine::Vector2, 3>> uvs;
        std::shared_ptr<std::array<Engine::Vector3, 3>> normals;
        std::shared_ptr<std::array<Engine::Vector4, 3>> tangents;

        Triangle() = default;
        Triangle(std::shared_ptr<std::array<Engine::Vector3, 3>> vertices,
                 std::shared_ptr<std::array<Engine::Vector2, 3>> uvs = nullptr,
                 std::shared_ptr<std::array<Engine::Vector3, 3>> normals = nullptr,
                 std::shared_ptr<std::array<Engine::Vector4, 3>> tangents = nullptr);

        // A record with four new arrays of three zero entries each.
        static Triangle WithNewArrays();
    };

    MeshMaker() = default;

    int VertCount() const { return static_cast<int>(_vertices.size()); }

    // Empties every list; the per-sub-mesh index lists are dropped too (the builder then has no sub-mesh).
    // The storage is kept for the next use.
    void Clear();

    // Room for `triangles` more triangles in the vertex lists without growing them. Optional.
    void Reserve(int triangles);
    // Room for `triangles` more triangles in the index list of sub-mesh `submesh` without growing it; the
    // sub-mesh is not created. Optional; a negative sub-mesh is ignored.
    void ReserveIndices(int submesh, int triangles);

    // Appends one triangle with corners 0, 1, 2 of the arrays (their order is the triangle's winding) to
    // sub-mesh `submesh`, creating empty index lists up to it. Precondition: submesh >= 0
    // (std::invalid_argument otherwise).
    void AddTriangle(std::span<const Engine::Vector3, 3> vertices, std::span<const Engine::Vector2, 3> uvs,
                     std::span<const Engine::Vector3, 3> normals,
                     std::span<const Engine::Vector4, 3> tangents, int submesh = 0);
    // As above without tangents.
    void AddTriangle(std::span<const Engine::Vector3, 3> vertices, std::span<const Engine::Vector2, 3> uvs,
                     std::span<const Engine::Vector3, 3> normals, int submesh = 0);
    // As above with the record's arrays; without tangents when the record has no tangent array.
    // Precondition: the record has its position, texture-coordinate and normal arrays, and submesh >= 0
    // (std::invalid_argument otherwise).
    void AddTriangle(const Triangle& triangle, int submesh);

    // Appends vertices.size() / 3 triangles whose corners are consecutive entries, as AddTriangle with
    // tangents would one by one. Preconditions: `uvs` and `normals` are as long as `vertices`, `tangents`
    // too or empty (zero tangents), and submesh >= 0 (std::invalid_argument otherwise).
    void AddTriangles(std::span<const Engine::Vector3> vertices, std::span<const Engine::Vector2> uvs,
                      std::span<const Engine::Vector3> normals, std::span<const Engine::Vector4> tangents,
                      int submesh);

    // A new mesh named "Generated Mesh" from the lists, which stay as they are. Both texture-coordinate
    // channels get the same values; tangents only when more than one was collected. Normals and tangents
    // are used as collected, not recomputed. A builder fed with and without tangents throws
    // std::invalid_argument here.
    Engine::Mesh GetMesh() const;
    // Makes `mesh` what GetMesh would return, by moving the lists into it rather than copying them. The
    // builder is then empty (as after Clear) and keeps the mesh's previous lists as storage for its next
    // use. Throws as GetMesh does, leaving both unchanged.
    void MoveToMesh(Engine::Mesh& mesh);

    // Merges each vertex into the highest-indexed earlier vertex equal to it in position, normal and
    // texture coordinate (approximate vector equality; tangents are not compared), then logs
    // "Doubles found N". Cost grows with the square of the vertex count: not for the cut itself.
    void RemoveDoubles();

private:
    // Drops vertex `duplicate` and makes the index lists name `first` (< duplicate) in its place.
    void DoubleFound(int first, int duplicate);
    // The index list of sub-mesh `submesh`, creating empty lists up to it.
    std::vector<int>& IndexList(int submesh) {
        if (submesh >= 0 && static_cast<std::size_t>(submesh) < _subMeshCount) {
            return _subIndices[static_cast<std::size_t>(submesh)];
        }
        return AddIndexLists(submesh);
    }
    std::vector<int>& AddIndexLists(int submesh);
    // Keeps _lo and _hi as RecalculateBounds would find them over the vertices so far.
    void Track(const Engine::Vector3& p) {
        _lo = Engine::Vector3::Min(_lo, p);
        _hi = Engine::Vector3::Max(_hi, p);
    }
    template <class T>
    static void Append(std::vector<T>& list, std::span<const T, 3> corners) {
        list.push_back(corners[0]);
        list.push_back(corners[1]);
        list.push_back(corners[2]);
    }

    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector3> _normals;   ///< entry i belongs to vertex i
    std::vector<Engine::Vector2> _uvs;       ///< entry i belongs to vertex i
    std::vector<Engine::Vector4> _tangents;  ///< one per vertex, or empty when fed without tangents
    // Index lists of sub-meshes 0 .. _subMeshCount - 1. Lists past the count are cleared ones kept from
    // earlier uses for their storage: Clear drops the sub-meshes without freeing their lists.
    std::vector<std::vector<int>> _subIndices;
    std::size_t _subMeshCount = 0;
    std::vector<Engine::Vector2> _uv2;  ///< storage for the mesh's second channel, empty between uses
    // The box around the vertices, valid while _boundsTracked and there are vertices.
    Engine::Vector3 _lo;
    Engine::Vector3 _hi;
    bool _boundsTracked = true;
};

// Appending runs for every triangle of a cut: kept inline.
inline void MeshMaker::AddTriangle(std::span<const Engine::Vector3, 3> vertices,
                                   std::span<const Engine::Vector2, 3> uvs,
                                   std::span<const Engine::Vector3, 3> normals, int submesh) {
    const int base = VertCount();
    std::vector<int>& indices = IndexList(submesh);
    if (base == 0) {
        _lo = _hi = vertices[0];
    }
    Track(vertices[0]);
    Track(vertices[1]);
    Track(vertices[2]);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    Append(_vertices, vertices);
    Append(_normals, normals);
    Append(_uvs, uvs);
}

inline void MeshMaker::AddTriangle(std::span<const Engine::Vector3, 3> vertices,
                                   std::span<const Engine::Vector2, 3> uvs,
                                   std::span<const Engine::Vector3, 3> normals,
                                   std::span<const Engine::Vector4, 3> tangents, int submesh) {
    AddTriangle(vertices, uvs, normals, submesh);
    Append(_tangents, tangents);
}

}  // namespace MeshCutter
