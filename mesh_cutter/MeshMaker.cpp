/*
 * Collects unwelded triangles into parallel attribute lists and one index list per sub-mesh, then
 * turns them into an Engine::Mesh. Storage is reserved and, when large, mapped ahead; triangles
 * are then appended in bulk, optionally with cache-bypassing stores, while the box _lo .. _hi
 * grows along. GetMesh copies the result out and leaves the builder as it was, whereas MoveToMesh
 * swaps vectors with the mesh, so the builder ends up empty but holding the mesh's old storage for
 * the next use. _subMeshCount tells which index lists are in use, as _subIndices may be longer,
 * and _boundsTracked tells whether the box may be handed on.
 */
#include "mesh_cutter/MeshMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/mesh/FreshStorage.h"
#include "engine/platform/Log.h"

namespace MeshCutter {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Takes the pointers, not copies of the arrays, so a caller that keeps one still shares the
// corners. Null is accepted here: AddTriangle rejects it later for positions, uvs and normals, and
// reads null tangents as none given.
MeshMaker::Triangle::Triangle(std::shared_ptr<std::array<Vector3, 3>> vertices,
                              std::shared_ptr<std::array<Vector2, 3>> uvs,
                              std::shared_ptr<std::array<Vector3, 3>> normals,
                              std::shared_ptr<std::array<Vector4, 3>> tangents)
    : vertices(std::move(vertices)),
      uvs(std::move(uvs)),
      normals(std::move(normals)),
      tangents(std::move(tangents)) {}

// Allocates four new arrays on every call, so a triangle made here shares no corner storage with
// another one.
MeshMaker::Triangle MeshMaker::Triangle::WithNewArrays() {
    return Triangle(std::make_shared<std::array<Vector3, 3>>(), std::make_shared<std::array<Vector2, 3>>(),
                    std::make_shared<std::array<Vector3, 3>>(), std::make_shared<std::array<Vector4, 3>>());
}

void MeshMaker::Clear() {
    _vertices.Clear();
    _normals.Clear();
    _uvs.Clear();
    _uv2.Clear();
    _tangents.Clear();
    // Index lists past _subMeshCount are left as they are; ReserveIndices empties such a list when
    // it prepares it for use.
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        _subIndices[s].Clear();
    }
    _subMeshCount = 0;
    // An empty builder can track its box again, since the first vertex appended reseeds it.
    _boundsTracked = true;
}

void MeshMaker::Reserve(int triangles) {
    if (triangles <= 0) {
        return;
    }
    // Three entries per triangle because no vertex is shared: 1000 triangles ask for 3000. Widened
    // before the multiplication, which could overflow an int.
    const std::size_t more = static_cast<std::size_t>(triangles) * 3;
    _vertices.Reserve(more);
    _normals.Reserve(more);
    _uvs.Reserve(more);
    if (_keepTangents) {
        _tangents.Reserve(more);
    }
}

// The fullest attribute list decides: rooms of 30, 30 and 29 entries give 29 / 3 = 9 whole
// triangles. Index lists are not looked at, so their room has to be ensured separately.
int MeshMaker::TriangleRoom() const {
    std::size_t room = std::min({_vertices.Room(), _normals.Room(), _uvs.Room()});
    if (_keepTangents) {
        room = std::min(room, _tangents.Room());
    }
    return static_cast<int>(std::min<std::size_t>(room / 3, std::numeric_limits<int>::max()));
}

void MeshMaker::ReserveIndices(int submesh, int triangles) {
    if (submesh < 0 || triangles <= 0) {
        return;
    }
    const auto s = static_cast<std::size_t>(submesh);
    if (_subIndices.size() <= s) {
        _subIndices.resize(s + 1);
    }
    List<int>& list = _subIndices[s];
    // A list at or past the count belongs to no sub-mesh yet, so its contents are stale and
    // dropped before reserving. The count itself stays: reserving does not bring a sub-mesh into
    // being.
    if (s >= _subMeshCount) {
        list.Clear();
    }
    list.Reserve(static_cast<std::size_t>(triangles) * 3);
}

// Works in two passes over the lists of all makers: the first adds up their fresh bytes, the
// second collects the ranges if the total is worth mapping. The ranges are then merged into spans,
// advised, and populated where large enough.
void MeshMaker::MapNewStorage(std::span<MeshMaker* const> makers) {
    struct Range {
        const void* data;
        std::size_t bytes;
    };
    std::vector<Range> ranges;
    std::size_t total = 0;
    const auto each = [makers](const auto& visit) {
        for (MeshMaker* maker : makers) {
            visit(maker->_vertices);
            visit(maker->_normals);
            visit(maker->_uvs);
            visit(maker->_tangents);
            for (List<int>& list : maker->_subIndices) {
                visit(list);
            }
        }
    };
    each([&total](auto& list) { total += list.FreshBytes(); });
    // Small storage is left to the faults: nothing to gain there (and nothing is allocated here).
    const bool map = total >= Engine::FreshStorage::kMinBytes;
    each([&ranges, map](auto& list) {
        Range range{};
        // TakeFresh stands first in the condition so that it runs for every list, even when the
        // total is too small to map.
        if (list.TakeFresh(range.data, range.bytes) && map) {
            ranges.push_back(range);
        }
    });
    // Neighbours (lists allocated one after the other, apart by an allocator's header) as one span, so
    // that huge pages span their borders.
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return std::less<const void*>()(a.data, b.data); });
    std::vector<Range> spans;
    // Largest gap in bytes that is bridged between two ranges.
    constexpr std::uintptr_t kApart = 4096;
    for (const Range& range : ranges) {
        const auto from = reinterpret_cast<std::uintptr_t>(range.data);
        if (!spans.empty()) {
            Range& last = spans.back();
            const auto end = reinterpret_cast<std::uintptr_t>(last.data) + last.bytes;
            if (from >= end && from - end <= kApart) {
                // The merged length runs from the span's start to the new range's end, gap
                // included: a span of 0x1000 bytes at 0x100000 followed by a range at 0x101010
                // becomes 0x1010 bytes plus that range's own.
                last.bytes = from + range.bytes - reinterpret_cast<std::uintptr_t>(last.data);
                continue;
            }
        }
        spans.push_back(range);
    }
    for (const Range& span : spans) {
        Engine::FreshStorage::Advise(span.data, span.bytes);
    }
    // Where a list starts or a span ends, the allocator has written its headers: those huge pages are
    // made whole first, the others are mapped whole by the population.
    for (const Range& span : spans) {
        // Small spans keep the advice given above but are not populated.
        if (span.bytes < Engine::FreshStorage::kMinBytes) {
            continue;
        }
        const auto first = reinterpret_cast<std::uintptr_t>(span.data);
        std::uintptr_t made = 0;  // the last huge page made whole, 0 for none
        const auto makeHuge = [&made](std::uintptr_t at) {
            // Rounds down to the start of the enclosing huge page, which needs kHugePage to be a
            // power of two. With pages of 0x200000 bytes, 0x7f512345 gives 0x7f400000.
            const std::uintptr_t huge = at & ~(Engine::FreshStorage::kHugePage - 1);
            // The ranges are visited in ascending address order, so remembering one page is enough
            // to skip repeats when several short lists start in the same huge page.
            if (huge != made) {
                Engine::FreshStorage::MakeHuge(reinterpret_cast<const void*>(huge));
                made = huge;
            }
        };
        for (const Range& range : ranges) {
            const auto at = reinterpret_cast<std::uintptr_t>(range.data);
            if (at >= first && at < first + span.bytes) {
                makeHuge(at);
            }
        }
        // One past the last byte: the page where the data after this span begins.
        makeHuge(first + span.bytes);
        Engine::FreshStorage::Populate(span.data, span.bytes);
    }
}

// Expects a sub-mesh at or past _subMeshCount, because the count is set rather than raised and a
// lower index would drop sub-meshes. Skipped ones come into use too: with a count of 1, sub-mesh 3
// makes it 4. The returned reference lasts until _subIndices next grows.
MeshMaker::List<int>& MeshMaker::AddIndexLists(int submesh) {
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

namespace {

// Grows the box lo .. hi over p[0] .. p[n - 1] in order, exactly as Vector3::Min and Max one point at a
// time would (the SSE min and max return their second operand on ties and NaN, as those do).
void GrowBox(const Vector3* p, std::size_t n, Vector3& lo, Vector3& hi) {
    // The tail below reads p[n - 1], so an empty run must leave here with the box untouched.
    if (n == 0) {
        return;
    }
#if defined(__SSE2__)
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are read as packed floats");
    __m128 low = _mm_setr_ps(lo.x, lo.y, lo.z, 0.0f);
    __m128 high = _mm_setr_ps(hi.x, hi.y, hi.z, 0.0f);
    std::size_t k = 0;
    if (n >= 16) {
        // Four points at a time in three loads (lanes x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3), each load
        // with its own min, max and sum (a NaN makes the sum NaN), each axis's lanes merged at the end.
        // That picks the values one point at a time picks but where it meets a NaN or picks between -0 and
        // +0: then the box is grown one point at a time after all.
        const float* f = &p[0].x;
        // The first group seeds all three accumulators, which is why the loop starts at group 1.
        // Seeding the sums as well lets a NaN among the first four points show.
        __m128 min[3] = {_mm_loadu_ps(f), _mm_loadu_ps(f + 4), _mm_loadu_ps(f + 8)};
        __m128 max[3] = {min[0], min[1], min[2]};
        __m128 sum[3] = {min[0], min[1], min[2]};
        const std::size_t groups = n / 4;
        for (std::size_t g = 1; g < groups; ++g) {
            for (std::size_t j = 0; j < 3; ++j) {
                // Group g starts at float 12g, as four points are twelve floats: g = 1, j = 0
                // loads x4 y4 z4 x5.
                const __m128 lanes = _mm_loadu_ps(f + 12 * g + 4 * j);
                min[j] = _mm_min_ps(min[j], lanes);
                max[j] = _mm_max_ps(max[j], lanes);
                sum[j] = _mm_add_ps(sum[j], lanes);
            }
        }
        // Stored in order, lane 3m + a holds axis a.
        alignas(16) float mins[12];
        alignas(16) float maxs[12];
        alignas(16) float sums[12];
        for (std::size_t j = 0; j < 3; ++j) {
            _mm_store_ps(mins + 4 * j, min[j]);
            _mm_store_ps(maxs + 4 * j, max[j]);
            _mm_store_ps(sums + 4 * j, sum[j]);
        }
        float l[3] = {lo.x, lo.y, lo.z};
        float h[3] = {hi.x, hi.y, hi.z};
        bool doubtful = false;
        for (std::size_t a = 0; a < 3; ++a) {
            // std::min and std::max could silently lose a NaN already in the incoming box, so it
            // is looked for before merging.
            doubtful = doubtful || std::isnan(l[a]) || std::isnan(h[a]);
            for (std::size_t m = 0; m < 4; ++m) {
                l[a] = std::min(l[a], mins[3 * m + a]);
                h[a] = std::max(h[a], maxs[3 * m + a]);
                // Opposite infinities in one lane also give a NaN sum. That merely costs the
                // slower walk, not a wrong box.
                doubtful = doubtful || std::isnan(sums[3 * m + a]);
            }
            // -0 and +0 compare equal, so which of them survives depends on the order of the
            // points, and a bound of zero is therefore recomputed in order.
            doubtful = doubtful || l[a] == 0.0f || h[a] == 0.0f;
        }
        // When doubtful, low, high and k still have their starting values, so the loop below
        // redoes every point from the original box.
        if (!doubtful) {
            low = _mm_setr_ps(l[0], l[1], l[2], 0.0f);
            high = _mm_setr_ps(h[0], h[1], h[2], 0.0f);
            // With n = 18 this is 16: the loop takes point 16 and the tail point 17. With n = 16
            // the loop has nothing left and the tail repeats point 15, which changes nothing.
            k = groups * 4;
        }
    }
    // Four bytes past each point but the last still lie in the array: the fourth lane is ignored.
    for (; k + 1 < n; ++k) {
        const __m128 point = _mm_loadu_ps(&p[k].x);
        low = _mm_min_ps(low, point);
        high = _mm_max_ps(high, point);
    }
    // Built from its three components, since a four-float load at the last point would read past
    // the array.
    const __m128 last = _mm_setr_ps(p[n - 1].x, p[n - 1].y, p[n - 1].z, 0.0f);
    low = _mm_min_ps(low, last);
    high = _mm_max_ps(high, last);
    alignas(16) float l[4];
    alignas(16) float h[4];
    _mm_store_ps(l, low);
    _mm_store_ps(h, high);
    lo = Vector3(l[0], l[1], l[2]);
    hi = Vector3(h[0], h[1], h[2]);
#else
    for (std::size_t k = 0; k < n; ++k) {
        lo = Vector3::Min(lo, p[k]);
        hi = Vector3::Max(hi, p[k]);
    }
#endif
}

}  // namespace

// Appends whole triangles, every three consecutive vertices forming one, and numbers them in
// sequence. Attribute arrays may be longer than the positions; the surplus is ignored.
void MeshMaker::AddTriangles(std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                             std::span<const Vector3> normals, std::span<const Vector4> tangents,
                             int submesh) {
    // Drops an incomplete last triangle: 8 vertices count as 6.
    const std::size_t count = vertices.size() / 3 * 3;
    if (uvs.size() < count || normals.size() < count || (!tangents.empty() && tangents.size() < count)) {
        throw std::invalid_argument("MeshMaker::AddTriangles: attribute arrays shorter than the positions");
    }
    // Fetched before any vertex is stored, so a failure here leaves the attribute lists unchanged.
    List<int>& indices = IndexList(submesh);
    if (count == 0) {
        return;
    }
    // With 6 vertices stored, 3 new ones get the indices 6, 7 and 8.
    const int base = VertCount();
    // Seeds the box from a real point. The size must be tested before the appends below, which
    // make it non-zero.
    if (_vertices.Size() == 0) {
        _lo = _hi = vertices[0];
    }
    const bool stream = _streaming;
    // In blocks, so that the bounds read what was just copied from the cache.
    constexpr std::size_t kBlock = 2048;
    const Vector3* positions = vertices.data();
    for (std::size_t from = 0; from < count; from += kBlock) {
        // For 6000 vertices the blocks are 2048, 2048 and 1904.
        const std::size_t n = std::min(count - from, kBlock);
        _vertices.Append(positions + from, n, stream);
        GrowBox(positions + from, n, _lo, _hi);
    }
    _normals.Append(normals.data(), count, stream);
    _uvs.Append(uvs.data(), count, stream);
    if (!_keepTangents) {
        // not stored
    } else if (tangents.empty()) {
        // Zeros keep the tangent list as long as the positions; MoveToMesh rejects a list of
        // differing length.
        _tangents.AppendZeros(count, stream);
    } else {
        _tangents.Append(tangents.data(), count, stream);
    }
    // Last: an index names a vertex already stored, even should an append above fail.
    indices.AppendSequence(base, count, stream);
    // Streaming stores are weakly ordered, so one fence after the last of them makes the data
    // visible before any later store, such as one that publishes the mesh to another thread.
    if (stream) {
        StreamFence();
    }
}

// Copies with stores that bypass the cache, so a large copy does not push other data out of it.
// The ranges must not overlap, and the caller has to issue StreamFence afterwards. For 100 bytes
// to an address 4 past a boundary: 12 bytes of head, one block of 64, one of 16, and a tail of 8.
void MeshMaker::StreamCopy(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
#if defined(__SSE2__)
    // Up to the first 16-byte boundary of the target, then 16-byte stores.
    const std::size_t head = std::min(bytes, (16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16);
    // Needed because _mm_stream_si128 requires a 16-byte aligned target. The source may have any
    // alignment, hence the unaligned loads.
    std::memcpy(out, in, head);
    std::size_t k = head;
    for (; k + 64 <= bytes; k += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 48), d);
    }
    for (; k + 16 <= bytes; k += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)));
    }
    std::memcpy(out + k, in + k, bytes - k);
#else
    std::memcpy(out, in, bytes);
#endif
}

// The zeroing twin of StreamCopy, with the same alignment head, tail and need for a fence.
// All-zero bytes read back as 0.0f in float attributes.
void MeshMaker::StreamZero(void* to, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(to);
#if defined(__SSE2__)
    const std::size_t head = std::min(bytes, (16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16);
    std::memset(out, 0, head);
    std::size_t k = head;
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= bytes; k += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k), zero);
    }
    std::memset(out + k, 0, bytes - k);
#else
    std::memset(out, 0, bytes);
#endif
}

void MeshMaker::StreamSequence(int* to, int first, std::size_t n) {
    std::size_t k = 0;
#if defined(__SSE2__)
    // Plain stores up to the first aligned slot, at most three for an int-aligned target.
    for (; k < n && reinterpret_cast<std::uintptr_t>(to + k) % 16 != 0; ++k) {
        to[k] = first + static_cast<int>(k);
    }
    // Continues from where the head stopped: with first = 7 and a target 8 bytes past a boundary,
    // the head writes 7 and 8 and the first vector holds 9, 10, 11, 12.
    __m128i next = _mm_add_epi32(_mm_set1_epi32(first + static_cast<int>(k)), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i four = _mm_set1_epi32(4);
    for (; k + 4 <= n; k += 4) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k), next);
        next = _mm_add_epi32(next, four);
    }
#endif
    // The last one to three entries, or the whole sequence without SSE2.
    for (; k < n; ++k) {
        to[k] = first + static_cast<int>(k);
    }
}

void MeshMaker::StreamFence() {
#if defined(__SSE2__)
    // Without SSE2 the functions above use ordinary stores, so there is nothing to fence.
    _mm_sfence();
#endif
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

namespace {

template <class T>
std::vector<T> CopyOf(const T* data, std::size_t n) {
    return std::vector<T>(data, data + n);
}

}  // namespace

// Copies every list, so the builder can go on collecting and be asked again; MoveToMesh avoids
// these copies by giving the lists away.
Engine::Mesh MeshMaker::GetMesh() const {
    Engine::Mesh mesh;
    mesh.name = "Generated Mesh";
    mesh.SetVertices(CopyOf(_vertices.Data(), _vertices.Size()));
    mesh.SetNormals(CopyOf(_normals.Data(), _normals.Size()));
    mesh.SetUVs(0, CopyOf(_uvs.Data(), _uvs.Size()));
    mesh.SetUVs(1, CopyOf(_uvs.Data(), _uvs.Size()));
    // A single tangent entry counts as no tangents, as in MoveToMesh.
    if (_tangents.Size() > 1) {
        mesh.SetTangents(CopyOf(_tangents.Data(), _tangents.Size()));
    }
    // The sub-meshes must exist before their triangles are assigned by index.
    mesh.SetSubMeshCount(static_cast<int>(_subMeshCount));
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        const List<int>& list = _subIndices[s];
        mesh.SetTriangles(CopyOf(list.Data(), list.Size()), static_cast<int>(s), false);
    }
    mesh.RecalculateBounds();
    return mesh;
}

// Exchanges the builder's lists with the mesh's. The index lists pass through `lists`, which
// carries the builder's in and, after Assign, the mesh's previous ones back out. A null `box`
// means that no bounds are known here.
void MeshMaker::SwapWithMesh(Engine::Mesh& mesh, const Engine::Bounds* box) {
    std::vector<std::vector<int>> lists(_subMeshCount);
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        _subIndices[s].Exact();
        _subIndices[s].Swap(lists[s], false);
    }
    try {
        mesh.Assign(std::move(_vertices.Exact()), std::move(_normals.Exact()), std::move(_uvs.Exact()),
                    std::move(_uv2.Exact()), std::move(_tangents.Exact()), std::move(lists), box, true);
    } catch (...) {
        // The index lists had already left the builder, so they are put back before the error goes
        // on.
        for (std::size_t s = 0; s < _subMeshCount; ++s) {
            _subIndices[s].Swap(lists[s], true);
        }
        throw;
    }
    // Now holding the mesh's previous lists, whose entries serve as storage.
    _vertices.Clear();
    _normals.Clear();
    _uvs.Clear();
    _uv2.Clear();
    _tangents.Clear();
    // The mesh may have had more sub-meshes than the builder: one list here and three there grow
    // _subIndices to three, so that no storage is lost.
    if (_subIndices.size() < lists.size()) {
        _subIndices.resize(lists.size());
    }
    for (std::size_t s = 0; s < lists.size(); ++s) {
        _subIndices[s].Swap(lists[s], false);
    }
    // The lists received are spare storage, not sub-meshes of the next mesh.
    _subMeshCount = 0;
    _boundsTracked = true;
}

void MeshMaker::MoveToMesh(Engine::Mesh& mesh) {
    // Tangents must match the positions one to one or be absent. Checked before anything is moved,
    // so on this error both builder and mesh are unchanged.
    if (_tangents.Size() > 1 && _tangents.Size() != _vertices.Size()) {
        throw std::invalid_argument("MeshMaker::MoveToMesh: fed both with and without tangents");
    }
    if (_tangents.Size() <= 1) {
        _tangents.Clear();
    }
    Engine::Bounds box;
    // Without vertices _lo and _hi hold nothing current, so the default box is passed on instead.
    if (_boundsTracked && _vertices.Size() > 0) {
        box.SetMinMax(_lo, _hi);
    }
    SwapWithMesh(mesh, _boundsTracked ? &box : nullptr);
    // Set after the swap, so a swap that throws does not rename the mesh.
    mesh.name = "Generated Mesh";
}

void MeshMaker::TakeStorage(Engine::Mesh& mesh) {
    // Emptied first, so the swap hands the mesh empty lists and leaves it without geometry while
    // its storage comes here.
    Clear();
    const Engine::Bounds none;
    SwapWithMesh(mesh, &none);
}

// Merges vertices that agree in position, normal and texture coordinate, comparing each with all
// those kept before it, so the time grows with the square of the vertex count. Tangents are not
// compared: the earlier vertex's tangent survives.
void MeshMaker::RemoveDoubles() {
    // Erasing shifts the lists: without their leftovers, as plain vectors.
    std::vector<Vector3>& vertices = _vertices.Exact();
    std::vector<Vector3>& normals = _normals.Exact();
    std::vector<Vector2>& uvs = _uvs.Exact();
    int found = 0;
    int i = 0;
    while (i < static_cast<int>(vertices.size())) {
        const auto at = static_cast<std::size_t>(i);
        const Vector3 p = vertices[at];
        const Vector3 m = normals[at];
        const Vector2 t = uvs[at];
        int match = -1;
        for (int j = i - 1; j >= 0; --j) {
            const auto k = static_cast<std::size_t>(j);
            if (vertices[k] == p && normals[k] == m && uvs[k] == t) {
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
        // MoveToMesh then passes no box. The flag stays off until the builder is next emptied.
        _boundsTracked = false;
    }
    Engine::Log::Info(Engine::Log::Format("Doubles found {0}", found));
}

// Redirects the indices before erasing the vertex. Needs first < duplicate, as `first` would
// otherwise shift as well. With first = 0 and duplicate = 2, the indices 0 1 2 3 become 0 1 0 2.
// Each call walks all index lists in use.
void MeshMaker::DoubleFound(int first, int duplicate) {
    for (std::size_t s = 0; s < _subMeshCount; ++s) {
        for (int& e : _subIndices[s].Exact()) {
            if (e > duplicate) {
                e -= 1;
            } else if (e == duplicate) {
                e = first;
            }
        }
        // The entries were edited through the plain vector, so the list is brought back in step
        // with it; the erasures below do the same.
        _subIndices[s].Resync();
    }
    const auto at = static_cast<std::ptrdiff_t>(duplicate);
    const auto erase = [at](auto& list) {
        std::vector<std::remove_cvref_t<decltype(list[0])>>& items = list.Exact();
        items.erase(items.begin() + at);
        list.Resync();
    };
    erase(_vertices);
    erase(_normals);
    erase(_uvs);
    // A builder fed without tangents has none to drop; a mixed one may have fewer than `duplicate`.
    if (static_cast<std::size_t>(duplicate) < _tangents.Size()) {
        erase(_tangents);
    }
}

}  // namespace MeshCutter
