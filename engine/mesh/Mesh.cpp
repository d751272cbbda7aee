/*
 * Holds editable triangle geometry: vertex attributes in parallel arrays indexed by vertex, and
 * one index list per sub-mesh. Data enters through the individual setters or in one go through
 * Assign, and is checked before it is stored, so stored indices name existing vertices and an
 * attribute is either empty or as long as the vertex array. _maxIndex carries the highest index in
 * use, or a bound above it, which lets SetVertices refuse a too short array without scanning
 * triangles. Vertices therefore go in before the attributes and triangles that refer to them, and
 * normals and texture coordinates before RecalculateTangents. The mutating methods advance
 * _revision.
 */
#include "engine/mesh/Mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

// Replaces the positions while keeping the triangles, so the new array must still cover _maxIndex:
// with a highest index of 5, at least 6 vertices are needed. The bounds are not touched here.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    ++_revision;
    // The comparison is signed because _maxIndex is -1 without triangles; an empty array then
    // passes, since 0 <= -1 is false. In unsigned arithmetic -1 would become a huge value and
    // reject everything.
    if (static_cast<long long>(vertices.size()) <= _maxIndex) {
        throw std::invalid_argument("Mesh::SetVertices: " + std::to_string(vertices.size()) +
                                    " vertices, but the triangles use vertex " + std::to_string(_maxIndex));
    }
    _vertices = std::move(vertices);
    // Attributes of another length no longer describe these vertices.
    auto fit = [this](auto& attribute) {
        // Runs after _vertices has been replaced, so the new count is what each attribute is
        // measured against.
        if (!attribute.empty() && attribute.size() != _vertices.size()) {
            attribute.clear();
        }
    };
    fit(_normals);
    fit(_uv);
    fit(_uv2);
    fit(_tangents);
}

// Shared check of the attribute setters. An empty array is accepted and removes the attribute;
// otherwise there must be one entry per current vertex.
void Mesh::CheckAttributeSize(std::size_t size, const char* what) const {
    if (size != 0 && size != _vertices.size()) {
        throw std::invalid_argument(std::string("Mesh: ") + std::to_string(size) + " " + what + " for " +
                                    std::to_string(_vertices.size()) + " vertices");
    }
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    ++_revision;
    // Checked before the move, so a throw leaves the previous normals in place.
    CheckAttributeSize(normals.size(), "normals");
    _normals = std::move(normals);
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uvs) {
    ++_revision;
    // Channel 0 is stored in _uv, which RecalculateTangents reads; channel 1 goes to _uv2.
    if (channel != 0 && channel != 1) {
        throw std::invalid_argument("Mesh::SetUVs: channel must be 0 or 1");
    }
    CheckAttributeSize(uvs.size(), "texture coordinates");
    (channel == 0 ? _uv : _uv2) = std::move(uvs);
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    ++_revision;
    CheckAttributeSize(tangents.size(), "tangents");
    _tangents = std::move(tangents);
}

namespace {

// high = the largest of 0 and the entries, bits = the union of the entries' bits.
void ScanIndices(const int* entries, std::size_t count, int& high, unsigned int& bits) {
    std::size_t k = 0;
    int largest = 0;
    unsigned int all = 0;
#if defined(__SSE2__)
    // Four independent chains of four lanes each: one chain alone waits on its own compare and select.
    __m128i h[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    __m128i b = _mm_setzero_si128();
    // Takes 16 entries per round and leaves the remainder to the scalar loop: of 37 entries, 32
    // are handled here and 5 there.
    for (; k + 16 <= count; k += 16) {
        for (int j = 0; j < 4; ++j) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + k + 4 * j));
            const __m128i greater = _mm_cmpgt_epi32(v, h[j]);
            // SSE2 has no maximum for signed 32-bit lanes, so the compare mask picks v where it is
            // greater and keeps the old value elsewhere.
            h[j] = _mm_or_si128(_mm_and_si128(greater, v), _mm_andnot_si128(greater, h[j]));
            b = _mm_or_si128(b, v);
        }
    }
    alignas(16) int lanes[16];
    alignas(16) unsigned int unions[4];
    for (int j = 0; j < 4; ++j) {
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4 * j), h[j]);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(unions), b);
    for (const int lane : lanes) {
        largest = std::max(largest, lane);
    }
    all = unions[0] | unions[1] | unions[2] | unions[3];
#endif
    // Continues from where the vector loop stopped, or covers the whole list when SSE2 is not
    // available.
    for (; k < count; ++k) {
        largest = std::max(largest, entries[k]);
        all |= static_cast<unsigned int>(entries[k]);
    }
    high = largest;
    bits = all;
}

}  // namespace

// Replaces the whole content at once. The checks come before the first swap, so a rejected
// argument leaves the geometry as it was. Passing bounds spares the pass over the vertices.
void Mesh::Assign(std::vector<Vector3>&& vertices, std::vector<Vector3>&& normals, std::vector<Vector2>&& uv,
                  std::vector<Vector2>&& uv2, std::vector<Vector4>&& tangents,
                  std::vector<std::vector<int>>&& subMeshes, const Bounds* bounds, bool indicesInRange) {
    ++_revision;
    const std::size_t count = vertices.size();
    const auto checkSize = [count](std::size_t size, const char* what) {
        if (size != 0 && size != count) {
            throw std::invalid_argument(std::string("Mesh::Assign: ") + std::to_string(size) + " " + what +
                                        " for " + std::to_string(count) + " vertices");
        }
    };
    checkSize(normals.size(), "normals");
    checkSize(uv.size(), "texture coordinates");
    checkSize(uv2.size(), "texture coordinates");
    checkSize(tangents.size(), "tangents");
    unsigned int largest = 0;
    bool any = false;
    for (const std::vector<int>& list : subMeshes) {
        if (list.size() % 3 != 0) {
            throw std::invalid_argument("Mesh::Assign: index count is not a multiple of 3");
        }
        // The caller vouches for the indices, so they are not scanned and the last vertex stands
        // in as the highest one. With 100 vertices _maxIndex becomes 99 even if the triangles stop
        // at 40, so it is an upper bound rather than an exact value.
        if (indicesInRange) {
            any = any || !list.empty();
            largest = count > 0 ? static_cast<unsigned int>(count - 1) : 0;
            continue;
        }
        // Every entry is valid when none has its sign bit set and the largest is below the count.
        int high = 0;
        unsigned int bits = 0;
        ScanIndices(list.data(), list.size(), high, bits);
        // A union above the largest int means some entry is negative. The slow loop then finds the
        // first bad entry for the message. An empty list in a mesh without vertices also gets
        // here, as 0 >= 0, but has nothing to loop over and passes.
        if (bits > static_cast<unsigned int>(std::numeric_limits<int>::max()) ||
            static_cast<std::size_t>(high) >= count) {
            for (const int i : list) {
                if (i < 0 || static_cast<std::size_t>(i) >= count) {
                    throw std::invalid_argument("Mesh::Assign: index " + std::to_string(i) +
                                                " names no vertex of " + std::to_string(count));
                }
            }
        }
        any = any || !list.empty();
        largest = std::max(largest, static_cast<unsigned int>(high));
    }
    // Swapping hands the previous arrays back to the caller's vectors instead of freeing them
    // here.
    _vertices.swap(vertices);
    _normals.swap(normals);
    _uv.swap(uv);
    _uv2.swap(uv2);
    _tangents.swap(tangents);
    _subMeshes.swap(subMeshes);
    // any separates "no triangles" (-1) from "the highest index is 0", as largest is 0 in both
    // cases.
    _maxIndex = any ? static_cast<int>(largest) : -1;
    if (bounds != nullptr) {
        _bounds = *bounds;
    } else {
        RecalculateBounds();
    }
}

// Growing adds empty sub-meshes, shrinking drops the last ones with their triangles; a negative
// count acts as 0. The highest index is computed afresh because the dropped lists may have held
// it.
void Mesh::SetSubMeshCount(int count) {
    ++_revision;
    _subMeshes.resize(static_cast<std::size_t>(std::max(count, 0)));
    _maxIndex = -1;
    for (const auto& list : _subMeshes) {
        for (int i : list) {
            _maxIndex = std::max(_maxIndex, i);
        }
    }
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        throw std::out_of_range("Mesh::GetTriangles: no sub-mesh " + std::to_string(subMesh));
    }
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

// Replaces one sub-mesh's triangles. The indices are checked against the current vertices before
// anything is stored.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    ++_revision;
    if (subMesh < 0) {
        throw std::invalid_argument("Mesh::SetTriangles: negative sub-mesh");
    }
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("Mesh::SetTriangles: index count is not a multiple of 3");
    }
    int largest = -1;
    const int count = vertexCount();
    for (int i : triangles) {
        if (i < 0 || i >= count) {
            throw std::invalid_argument("Mesh::SetTriangles: index " + std::to_string(i) +
                                        " names no vertex of " + std::to_string(count));
        }
        largest = std::max(largest, i);
    }
    // A sub-mesh beyond the end extends the list, leaving the ones between empty: index 3 on a
    // mesh with one sub-mesh gives four, of which 1 and 2 are empty.
    if (subMesh >= subMeshCount()) {
        _subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    // Only ever raised here, since other sub-meshes may still use the old maximum. After a
    // replacement it can exceed the indices really in use, until SetSubMeshCount or Optimize
    // computes it again.
    _maxIndex = std::max(_maxIndex, largest);
    if (calculateBounds) {
        RecalculateBounds();
    }
}

// Joins the lists in sub-mesh order into a new vector; the borders between sub-meshes are not kept
// in the result.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(triangleCount()) * 3);
    for (const auto& list : _subMeshes) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& list : _subMeshes) {
        n += list.size() / 3;
    }
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    ++_revision;
    if (_vertices.empty()) {
        _bounds = Bounds(Vector3::Zero, Vector3::Zero);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it. Vertices no triangle uses still count.
    Vector3 lo = _vertices[0];
    Vector3 hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

// Sums the face normals at each vertex and normalises the sums, giving smooth shading across
// shared vertices. Vertices duplicated at the same position stay separate, so an edge between them
// stays hard.
void Mesh::RecalculateNormals() {
    ++_revision;
    std::vector<Vector3> sums(_vertices.size(), Vector3::Zero);
    for (const auto& list : _subMeshes) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const auto a = static_cast<std::size_t>(list[t]);
            const auto b = static_cast<std::size_t>(list[t + 1]);
            const auto c = static_cast<std::size_t>(list[t + 2]);
            // Cross product length is twice the area: the sum is area-weighted.
            const Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums) {
        const float length = n.Magnitude();
        // The sum is zero for a vertex without triangles or with only degenerate ones; the test
        // avoids dividing by it.
        n = length > 0 ? n / length : Vector3::Zero;
    }
    _normals = std::move(sums);
}

// Derives tangents from the direction in which the texture coordinates of channel 0 grow. Without
// matching normals and coordinates it returns and leaves the existing tangents alone.
void Mesh::RecalculateTangents() {
    ++_revision;
    if (_normals.size() != _vertices.size() || _uv.size() != _vertices.size()) {
        return;
    }
    std::vector<Vector3> tan(_vertices.size(), Vector3::Zero);
    std::vector<Vector3> bitan(_vertices.size(), Vector3::Zero);
    for (const auto& list : _subMeshes) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const std::size_t i[3] = {static_cast<std::size_t>(list[t]),
                                      static_cast<std::size_t>(list[t + 1]),
                                      static_cast<std::size_t>(list[t + 2])};
            const Vector3 e1 = _vertices[i[1]] - _vertices[i[0]];
            const Vector3 e2 = _vertices[i[2]] - _vertices[i[0]];
            const Vector2 d1 = _uv[i[1]] - _uv[i[0]];
            const Vector2 d2 = _uv[i[2]] - _uv[i[0]];
            // Each edge is a mix of the two texture axes: e1 = s * d1.x + u * d1.y, and likewise
            // e2 with d2. det is the determinant of that system. With d1 = (2, 0) and d2 = (0, 1)
            // it is 2, so s = e1 / 2 and u = e2.
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle has no area in texture space, so the system has no unique solution and
            // the division below would fail.
            if (det == 0.0f) {
                continue;
            }
            const float r = 1.0f / det;
            const Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
            for (std::size_t k : i) {
                tan[k] += s;
                bitan[k] += u;
            }
        }
    }
    std::vector<Vector4> result(_vertices.size());
    for (std::size_t k = 0; k < _vertices.size(); ++k) {
        const Vector3& n = _normals[k];
        // Removes the part along the normal, so the averaged tangent lies across it, then restores
        // unit length.
        Vector3 t = (tan[k] - n * Vector3::Dot(n, tan[k])).Normalized();
        // Right serves as the helper axis unless the normal nearly coincides with it, where the
        // cross product would shrink towards zero; a normal of (1, 0, 0) therefore uses Up.
        if (t.SqrMagnitude() == 0.0f) {
            // No texture gradient here: any direction across the normal will do.
            t = Vector3::Cross(n, std::abs(n.x) < 0.9f ? Vector3::Right : Vector3::Up).Normalized();
        }
        // w stores handedness: Cross(n, t) * w points to the same side as the accumulated
        // bitangent, which lets mirrored texture coordinates be told apart.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bitan[k]) < 0.0f ? -1.0f : 1.0f;
        result[k] = Vector4(t.x, t.y, t.z, w);
    }
    _tangents = std::move(result);
}

// Reorders triangles for the vertex cache, then vertices by first use. Triangles stay within their
// sub-mesh, but vertex numbers change, so indices held elsewhere no longer apply.
void Mesh::Optimize() {
    ++_revision;
    const std::size_t vertexCountU = _vertices.size();
    if (vertexCountU == 0) {
        return;
    }
    std::vector<unsigned int> all;
    all.reserve(static_cast<std::size_t>(triangleCount()) * 3);
    std::vector<std::size_t> offsets;
    for (auto& list : _subMeshes) {
        // Remembers where this sub-mesh starts in the joined list, so its reordered indices can be
        // found again at the end.
        offsets.push_back(all.size());
        std::vector<unsigned int> indices(list.begin(), list.end());
        if (!indices.empty()) {
            meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertexCountU);
        }
        all.insert(all.end(), indices.begin(), indices.end());
    }
    // Fetch order over the whole mesh; vertices no triangle uses are dropped.
    std::vector<unsigned int> remap(vertexCountU);
    // remap maps an old vertex to its new place, or to ~0u when unused. For the triangle (2, 3, 0)
    // over 4 vertices it is {2, ~0u, 0, 1}, kept is 3 and the triangle becomes (0, 1, 2).
    const std::size_t kept =
        meshopt_optimizeVertexFetchRemap(remap.data(), all.data(), all.size(), vertexCountU);
    auto apply = [&](auto& attribute) {
        // Skips absent attributes. The count was saved before the first call because that call
        // already changes the size of _vertices.
        if (attribute.size() != vertexCountU) {
            return;
        }
        std::remove_reference_t<decltype(attribute)> moved(kept);
        for (std::size_t v = 0; v < vertexCountU; ++v) {
            if (remap[v] != ~0u) {
                moved[remap[v]] = attribute[v];
            }
        }
        attribute = std::move(moved);
    };
    apply(_vertices);
    apply(_normals);
    apply(_uv);
    apply(_uv2);
    apply(_tangents);
    _maxIndex = -1;
    for (std::size_t s = 0; s < _subMeshes.size(); ++s) {
        auto& list = _subMeshes[s];
        for (std::size_t k = 0; k < list.size(); ++k) {
            // Reads the cache-optimised order from all, not the old list, and translates it to the
            // new vertex numbers.
            list[k] = static_cast<int>(remap[all[offsets[s] + k]]);
            _maxIndex = std::max(_maxIndex, list[k]);
        }
    }
}

// Resetting _maxIndex lets SetVertices accept an array of any length again. _revision goes on
// counting rather than starting over.
void Mesh::Clear() {
    ++_revision;
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _uv2.clear();
    _tangents.clear();
    _subMeshes.clear();
    _maxIndex = -1;
    _bounds = Bounds(Vector3::Zero, Vector3::Zero);
}

}  // namespace Engine
