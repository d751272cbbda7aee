#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Triangle mesh: per-vertex positions, normals, two texture-coordinate channels and optional tangents,
// and one triangle index list per sub-mesh (three indices per triangle; sub-mesh i is drawn with
// material i of the object's renderer). Positions are in the owning object's local space.
//
// Attribute arrays other than positions are either empty or as long as the position array. Index
// lists are checked when set, so every stored index names an existing vertex.
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Vector2>& uv2() const { return _uv2; }
    const std::vector<Vector4>& tangents() const { return _tangents; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }

    // Throws std::invalid_argument when the new count is below an index in use.
    void SetVertices(std::vector<Vector3> vertices);
    void SetVertices(std::span<const Vector3> vertices) {
        SetVertices(std::vector<Vector3>(vertices.begin(), vertices.end()));
    }
    // The other attributes: empty, or one per vertex (std::invalid_argument otherwise).
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(int channel, std::vector<Vector2> uvs);  ///< channel 0 or 1
    void SetTangents(std::vector<Vector4> tangents);

    // Replaces every attribute and index list at once (sub-mesh i gets subMeshes[i]), with one check over
    // all of them: attributes empty or one per vertex, index counts multiples of 3, every index naming a
    // vertex (std::invalid_argument otherwise, the mesh unchanged). The box is computed over the vertices
    // unless `bounds` gives it. Each argument is left holding the list it replaced, so that its storage
    // can be reused. With `indicesInRange`, the caller vouches for every index naming a vertex (it made
    // the lists itself): they are not scanned, and the last vertex is taken to be in use.
    void Assign(std::vector<Vector3>&& vertices, std::vector<Vector3>&& normals, std::vector<Vector2>&& uv,
                std::vector<Vector2>&& uv2, std::vector<Vector4>&& tangents,
                std::vector<std::vector<int>>&& subMeshes, const Bounds* bounds = nullptr,
                bool indicesInRange = false);

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Adds empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    // The index list of a sub-mesh; std::out_of_range for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Sets a sub-mesh's index list (growing the sub-mesh count when needed). Throws
    // std::invalid_argument when the count is not a multiple of 3 or an index names no vertex.
    void SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds = true);
    // Every sub-mesh's indices, in sub-mesh order.
    std::vector<int> triangles() const;
    int triangleCount() const;

    const Bounds& bounds() const { return _bounds; }
    // Axis-aligned box around every vertex; empty (zero size at the origin) without vertices.
    void RecalculateBounds();
    // Each vertex's normal from the triangles that use it: the normalised sum of their area-weighted
    // face normals. Vertices that no triangle uses get a zero normal.
    void RecalculateNormals();
    // Per-vertex tangents from positions, normals and the first texture-coordinate channel; w is the
    // handedness (+1 or -1). Needs normals and uvs (does nothing without them).
    void RecalculateTangents();
    // Reorders each sub-mesh's triangles for the vertex cache, then the vertices for fetch locality;
    // the mesh looks the same afterwards.
    void Optimize();

    void Clear();

    // Changes with every call of a mutator above (never goes back), so a renderer can tell that its
    // uploaded copy is stale. A copy starts at the source's revision.
    std::uint64_t revision() const { return _revision; }

private:
    void CheckAttributeSize(std::size_t size, const char* what) const;

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Vector2> _uv2;
    std::vector<Vector4> _tangents;
    std::vector<std::vector<int>> _subMeshes;
    int _maxIndex = -1;  ///< Largest index in any sub-mesh.
    Bounds _bounds;
    std::uint64_t _revision = 0;
};

}  // namespace Engine
