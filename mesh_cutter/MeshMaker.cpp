#include "mesh_cutter/MeshMaker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace MeshCutter {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

MeshMaker::Triangle::Triangle(std::shared_ptr<std::array<Vector3, 3>> vertices,
                              std::shared_ptr<std::array<Vector2, 3>> uvs,
                              std::shared_ptr<std::array<Vector3, 3>> normals,
                              std::shared_ptr<std::array<Vector4, 3>> tangents)
    : vertices(std::move(vertices)),
      uvs(std::move(uvs)),
      normals(std::move(normals)),
      tangents(std::move(tangents)) {}

MeshMaker::Triangle MeshMaker::Triangle::WithNewArrays() {
    return Triangle(std::make_shared<std::array<Vector3, 3>>(), std::make_shared<std::array<Vector2, 3>>(),
                    std::make_shared<std::array<Vector3, 3>>(), std::make_shared<std::array<Vector4, 3>>());
}

void MeshMaker::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _tangents.clear();
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        _subIndices[s].clear();
    }
    _subMeshCount = 0;
    _boundsTracked = true;
}

void MeshMaker::Reserve(int triangles) {
    if (triangles <= 0) {
        return;
    }
    const std::size_t more = static_cast<std::size_t>(triangles) * 3;
    _vertices.reserve(_vertices.size() + more);
    _normals.reserve(_normals.size() + more);
    _uvs.reserve(_uvs.size() + more);
    _tangents.reserve(_tangents.size() + more);
}

void MeshMaker::ReserveIndices(int submesh, int triangles) {
    if (submesh < 0 || triangles <= 0) {
        return;
    }
    const auto s = static_cast<std::size_t>(submesh);
    if (_subIndices.size() <= s) {
        _subIndices.resize(s + 1);
    }
    std::vector<int>& list = _subIndices[s];
    list.reserve((s < _subMeshCount ? list.size() : 0) + static_cast<std::size_t>(triangles) * 3);
}

std::vector<int>& MeshMaker::AddIndexLists(int submesh) {
    if (submesh < 0) {
        throw std::invalid_argument("MeshMaker::AddTriangle: negative sub-mesh");
    }
    const auto wanted = static_cast<std::size_t>(submesh) + 1;
    if (_subIndices.size() < wanted) {
        _subIndices.resize(wanted);
    }
    _subMeshCount = wanted;
    return _subIndices[static_cast<std::size_t>(submesh)];
}

void MeshMaker::AddTriangles(std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                             std::span<const Vector3> normals, std::span<const Vector4> tangents,
                             int submesh) {
    const std::size_t count = vertices.size() / 3 * 3;
    if (uvs.size() < count || normals.size() < count || (!tangents.empty() && tangents.size() < count)) {
        throw std::invalid_argument("MeshMaker::AddTriangles: attribute arrays shorter than the positions");
    }
    std::vector<int>& indices = IndexList(submesh);
    const int base = VertCount();
    const std::size_t at = indices.size();
    indices.resize(at + count);
    std::iota(indices.begin() + static_cast<std::ptrdiff_t>(at), indices.end(), base);
    if (count > 0 && _vertices.empty()) {
        _lo = _hi = vertices[0];
    }
    // In blocks, so that the bounds read what was just copied from the cache.
    constexpr std::size_t kBlock = 2048;
    const Vector3* positions = vertices.data();
    Vector3 lo = _lo;
    Vector3 hi = _hi;
    for (std::size_t from = 0; from < count; from += kBlock) {
        const std::size_t to = std::min(count, from + kBlock);
        _vertices.insert(_vertices.end(), positions + from, positions + to);
        for (std::size_t k = from; k < to; ++k) {
            lo = Vector3::Min(lo, positions[k]);
            hi = Vector3::Max(hi, positions[k]);
        }
    }
    _lo = lo;
    _hi = hi;
    _normals.insert(_normals.end(), normals.data(), normals.data() + count);
    _uvs.insert(_uvs.end(), uvs.data(), uvs.data() + count);
    if (tangents.empty()) {
        _tangents.resize(_tangents.size() + count);
    } else {
        _tangents.insert(_tangents.end(), tangents.data(), tangents.data() + count);
    }
}

void MeshMaker::AddTriangle(const Triangle& triangle, int submesh) {
    if (!triangle.vertices || !triangle.uvs || !triangle.normals) {
        throw std::invalid_argument("MeshMaker::AddTriangle: the triangle lacks positions, uvs or normals");
    }
    if (triangle.tangents) {
        AddTriangle(*triangle.vertices, *triangle.uvs, *triangle.normals, *triangle.tangents, submesh);
    } else {
        AddTriangle(*triangle.vertices, *triangle.uvs, *triangle.normals, submesh);
    }
}

Engine::Mesh MeshMaker::GetMesh() const {
    Engine::Mesh mesh;
    mesh.name = "Generated Mesh";
    mesh.SetVertices(_vertices);
    mesh.SetNormals(_normals);
    mesh.SetUVs(0, _uvs);
    mesh.SetUVs(1, _uvs);
    if (_tangents.size() > 1) {
        mesh.SetTangents(_tangents);
    }
    mesh.SetSubMeshCount(static_cast<int>(_subMeshCount));
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        mesh.SetTriangles(_subIndices[s], static_cast<int>(s), false);
    }
    mesh.RecalculateBounds();
    return mesh;
}

void MeshMaker::MoveToMesh(Engine::Mesh& mesh) {
    if (_tangents.size() > 1 && _tangents.size() != _vertices.size()) {
        throw std::invalid_argument("MeshMaker::MoveToMesh: fed both with and without tangents");
    }
    if (_tangents.size() <= 1) {
        _tangents.clear();
    }
    _uv2.assign(_uvs.data(), _uvs.data() + _uvs.size());
    _subIndices.resize(_subMeshCount);
    Engine::Bounds box;
    if (_boundsTracked && !_vertices.empty()) {
        box.SetMinMax(_lo, _hi);
    }
    mesh.Assign(std::move(_vertices), std::move(_normals), std::move(_uvs), std::move(_uv2),
                std::move(_tangents), std::move(_subIndices), _boundsTracked ? &box : nullptr);
    mesh.name = "Generated Mesh";
    // Now holding the mesh's previous lists.
    _subMeshCount = _subIndices.size();
    Clear();
    _uv2.clear();
}

void MeshMaker::RemoveDoubles() {
    int found = 0;
    int i = 0;
    while (i < VertCount()) {
        const auto at = static_cast<std::size_t>(i);
        const Vector3 p = _vertices[at];
        const Vector3 m = _normals[at];
        const Vector2 t = _uvs[at];
        int match = -1;
        for (int j = i - 1; j >= 0; --j) {
            const auto k = static_cast<std::size_t>(j);
            if (_vertices[k] == p && _normals[k] == m && _uvs[k] == t) {
                match = j;
                break;
            }
        }
        if (match >= 0) {
            // The vertex after i moves into slot i and is examined next.
            DoubleFound(match, i);
            ++found;
        } else {
            ++i;
        }
    }
    if (found > 0) {
        _boundsTracked = false;
    }
    Engine::Log::Info(Engine::Log::Format("Doubles found {0}", found));
}

void MeshMaker::DoubleFound(int first, int duplicate) {
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        for (int& e : _subIndices[s]) {
            if (e > duplicate) {
                e -= 1;
            } else if (e == duplicate) {
                e = first;
            }
        }
    }
    const auto at = static_cast<std::ptrdiff_t>(duplicate);
    _vertices.erase(_vertices.begin() + at);
    _normals.erase(_normals.begin() + at);
    _uvs.erase(_uvs.begin() + at);
    // A builder fed without tangents has none to drop; a mixed one may have fewer than `duplicate`.
    if (static_cast<std::size_t>(duplicate) < _tangents.size()) {
        _tangents.erase(_tangents.begin() + at);
    }
}

}  // namespace MeshCutter
