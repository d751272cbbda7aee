#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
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

    int VertCount() const { return static_cast<int>(_vertices.Size()); }

    // Empties every list; the per-sub-mesh index lists are dropped too (the builder then has no sub-mesh).
    // The storage is kept for the next use.
    void Clear();

    // Room for `triangles` more triangles in the vertex lists without growing them. Optional.
    void Reserve(int triangles);
    // How many more triangles fit in the vertex lists without growing them (at most INT_MAX).
    int TriangleRoom() const;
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

    // Maps the storage the builders' Reserve and ReserveIndices took new since the last call, every page
    // at once and in huge pages where the system has them (Engine::FreshStorage), instead of a fault per
    // page on first write. The builders are taken together: their lists, allocated one after the other,
    // then share huge pages across their borders.
    static void MapNewStorage(std::span<MeshMaker* const> makers);

    // While on, AddTriangles writes over the storage kept from earlier uses past the caches: for meshes
    // too large to stay cached, whose lists would only push the source out of the caches and cost reads
    // of their old contents. The result is the same either way. Off for a new builder.
    void SetStreaming(bool on) { _streaming = on; }
    // Whether tangents given with triangles are kept (the default); without, the mesh gets none.
    void KeepTangents(bool keep) { _keepTangents = keep; }

    // Appends vertices.size() / 3 triangles whose corners are consecutive entries, as AddTriangle with
    // tangents would one by one. Preconditions: `uvs` and `normals` are as long as `vertices`, `tangents`
    // too or empty (zero tangents, when tangents are kept), and submesh >= 0 (std::invalid_argument
    // otherwise).
    void AddTriangles(std::span<const Engine::Vector3> vertices, std::span<const Engine::Vector2> uvs,
                      std::span<const Engine::Vector3> normals, std::span<const Engine::Vector4> tangents,
                      int submesh);

    // A new mesh named "Generated Mesh" from the lists, which stay as they are. Both texture-coordinate
    // channels get the same values; tangents only when more than one was collected. Normals and tangents
    // are used as collected, not recomputed. A builder fed with and without tangents throws
    // std::invalid_argument here.
    Engine::Mesh GetMesh() const;
    // Makes `mesh` what GetMesh would return, by moving the lists into it rather than copying them, but
    // for the second texture-coordinate channel, which stays empty (a copy of the first is not stored),
    // and the tangents, present only when the builder was fed with them. The builder is then empty (as
    // after Clear) and keeps the mesh's previous lists as storage for its next use. Throws as GetMesh
    // does, leaving both unchanged.
    void MoveToMesh(Engine::Mesh& mesh);
    // The reverse of MoveToMesh: empties the builder (as Clear) and takes the lists of `mesh` as storage,
    // so that a mesh rebuilt again and again is written where it was (no new memory, and lines possibly
    // still cached). `mesh` is left empty: no vertices, no sub-meshes, an empty box.
    void TakeStorage(Engine::Mesh& mesh);

    // Merges each vertex into the highest-indexed earlier vertex equal to it in position, normal and
    // texture coordinate (approximate vector equality; tangents are not compared), then logs
    // "Doubles found N". Cost grows with the square of the vertex count: not for the cut itself.
    void RemoveDoubles();

private:
    // A list written from the front over storage kept from earlier uses: entries below Size() are the
    // list, the vector may hold more, left from before. Appending overwrites those leftovers with plain
    // copies, which need neither construction nor a second pass, before it grows the vector.
    template <class T>
    class List {
        static_assert(std::is_trivially_copyable_v<T>, "entries are copied as bytes");

    public:
        std::size_t Size() const { return _count; }
        // Entries that fit past Size() without growing.
        std::size_t Room() const { return _items.capacity() - _count; }
        const T* Data() const { return _items.data(); }
        const T& operator[](std::size_t i) const { return _items[i]; }
        // Keeps the entries as storage.
        void Clear() { _count = 0; }
        // Room for `more` entries past Size() without growing. New storage is marked for MapNewStorage.
        void Reserve(std::size_t more) {
            if (_items.capacity() < _count + more) {
                _items.resize(_count);
                _items.reserve(_count + more);
                _fresh = true;
            }
        }
        // The bytes past Size() when Reserve took new storage since the last TakeFresh, else 0.
        std::size_t FreshBytes() const { return _fresh ? (_items.capacity() - _count) * sizeof(T) : 0; }
        // Whether Reserve took new storage since the last call; the storage past Size() when it did.
        bool TakeFresh(const void*& data, std::size_t& bytes) {
            const bool fresh = _fresh;
            _fresh = false;
            data = _items.data() + _count;
            bytes = (_items.capacity() - _count) * sizeof(T);
            return fresh;
        }
        void Append3(const T& a, const T& b, const T& c) {
            if (_items.size() >= _count + 3) [[likely]] {
                T* at = _items.data() + _count;
                at[0] = a;
                at[1] = b;
                at[2] = c;
                _count += 3;
            } else {
                Grow3(a, b, c);
            }
        }
        // With `stream`, leftovers are overwritten past the caches (see StreamCopy). Precondition: `from`
        // does not point into this list.
        void Append(const T* from, std::size_t n, bool stream) {
            const std::size_t over = std::min(n, _items.size() - _count);
            if (stream) {
                StreamCopy(static_cast<void*>(_items.data() + _count), from, over * sizeof(T));
            } else {
                std::copy(from, from + over, _items.data() + _count);
            }
            _items.insert(_items.end(), from + over, from + n);
            _count += n;
        }
        // Appends n value-initialised entries: all bits zero, for the float vectors.
        void AppendZeros(std::size_t n, bool stream) {
            const std::size_t over = std::min(n, _items.size() - _count);
            if (stream) {
                StreamZero(static_cast<void*>(_items.data() + _count), over * sizeof(T));
            } else {
                std::fill_n(_items.data() + _count, over, T{});
            }
            _count += n;
            if (_items.size() < _count) {
                _items.resize(_count);
            }
        }
        // Appends first, first + 1, ..., first + n - 1; with `stream`, leftovers are overwritten past the
        // caches (StreamSequence).
        void AppendSequence(T first, std::size_t n, bool stream) {
            const std::size_t over = std::min(n, _items.size() - _count);
            T* at = _items.data() + _count;
            if constexpr (std::is_same_v<T, int>) {
                if (stream) {
                    StreamSequence(at, first, over);
                }
            }
            for (std::size_t k = stream && std::is_same_v<T, int> ? over : 0; k < over; ++k) {
                at[k] = first + static_cast<T>(k);
            }
            _items.resize(std::max(_items.size(), _count + n));
            at = _items.data() + _count;
            for (std::size_t k = over; k < n; ++k) {
                at[k] = first + static_cast<T>(k);
            }
            _count += n;
        }
        // Drops the leftovers: the vector then holds exactly the list, for handing it over or editing it.
        std::vector<T>& Exact() {
            _items.resize(_count);
            return _items;
        }
        // After the vector of Exact() was edited in place.
        void Resync() { _count = _items.size(); }
        // Swaps the vector with `other`. The list is then `other`'s entries when `keep`, else empty over
        // them.
        void Swap(std::vector<T>& other, bool keep) {
            _items.swap(other);
            _count = keep ? _items.size() : 0;
        }

    private:
        // Append3 past the leftovers; out of line, so that Append3 stays small. New storage (a first
        // use) has no leftovers: the vector is lengthened a block at a time within its capacity, the
        // block's zeros overwritten while still cached, so that the appends that follow take the short
        // way instead of coming here one by one.
        [[gnu::noinline]] void Grow3(const T& a, const T& b, const T& c) {
            constexpr std::size_t kBlock = 2048;
            const T copies[3] = {a, b, c};  // the entries may lie in the vector about to move
            _items.resize(std::max(_count + 3, std::min(_items.capacity(), _count + kBlock)));
            std::copy(copies, copies + 3, _items.data() + _count);
            _count += 3;
        }

        std::vector<T> _items;
        std::size_t _count = 0;
        bool _fresh = false;
    };

    // memcpy and memset with stores that bypass the caches where the platform has them, for lists too
    // large to stay cached: writing them then costs no reads of the old contents and does not push the
    // source mesh out of the caches. Followed by StreamFence before the lists are read elsewhere.
    static void StreamCopy(void* to, const void* from, std::size_t bytes);
    static void StreamZero(void* to, std::size_t bytes);
    static void StreamFence();
    // to[k] = first + k for k < n, as StreamCopy stores.
    static void StreamSequence(int* to, int first, std::size_t n);

    // Drops vertex `duplicate` and makes the index lists name `first` (< duplicate) in its place.
    void DoubleFound(int first, int duplicate);
    // The index list of sub-mesh `submesh`, creating empty lists up to it.
    List<int>& IndexList(int submesh) {
        if (submesh >= 0 && static_cast<std::size_t>(submesh) < _subMeshCount) {
            return _subIndices[static_cast<std::size_t>(submesh)];
        }
        return AddIndexLists(submesh);
    }
    List<int>& AddIndexLists(int submesh);
    // Hands the lists to `mesh` (with the box when `box` is given) and takes the mesh's lists as storage.
    void SwapWithMesh(Engine::Mesh& mesh, const Engine::Bounds* box);
    // Keeps _lo and _hi as RecalculateBounds would find them over the vertices so far.
    void Track(const Engine::Vector3& p) {
        _lo = Engine::Vector3::Min(_lo, p);
        _hi = Engine::Vector3::Max(_hi, p);
    }

    List<Engine::Vector3> _vertices;
    List<Engine::Vector3> _normals;   ///< entry i belongs to vertex i
    List<Engine::Vector2> _uvs;       ///< entry i belongs to vertex i
    List<Engine::Vector2> _uv2;       ///< always empty: storage taken from a mesh's second channel
    List<Engine::Vector4> _tangents;  ///< one per vertex, or empty when fed without tangents
    bool _keepTangents = true;
    // Index lists of sub-meshes 0 .. _subMeshCount - 1. Lists past the count are cleared ones kept from
    // earlier uses for their storage: Clear drops the sub-meshes without freeing their lists.
    std::vector<List<int>> _subIndices;
    std::size_t _subMeshCount = 0;
    // The box around the vertices, valid while _boundsTracked and there are vertices.
    Engine::Vector3 _lo;
    Engine::Vector3 _hi;
    bool _boundsTracked = true;
    bool _streaming = false;
};

// Appending runs for every triangle of a cut: kept inline.
inline void MeshMaker::AddTriangle(std::span<const Engine::Vector3, 3> vertices,
                                   std::span<const Engine::Vector2, 3> uvs,
                                   std::span<const Engine::Vector3, 3> normals, int submesh) {
    const int base = VertCount();
    List<int>& indices = IndexList(submesh);
    if (base == 0) {
        _lo = _hi = vertices[0];
    }
    Track(vertices[0]);
    Track(vertices[1]);
    Track(vertices[2]);
    _vertices.Append3(vertices[0], vertices[1], vertices[2]);
    _normals.Append3(normals[0], normals[1], normals[2]);
    _uvs.Append3(uvs[0], uvs[1], uvs[2]);
    // Last: an index names a vertex already stored, even should an append above fail.
    indices.Append3(base, base + 1, base + 2);
}

inline void MeshMaker::AddTriangle(std::span<const Engine::Vector3, 3> vertices,
                                   std::span<const Engine::Vector2, 3> uvs,
                                   std::span<const Engine::Vector3, 3> normals,
                                   std::span<const Engine::Vector4, 3> tangents, int submesh) {
    AddTriangle(vertices, uvs, normals, submesh);
    if (_keepTangents) {
        _tangents.Append3(tangents[0], tangents[1], tangents[2]);
    }
}

}  // namespace MeshCutter
