#include "mesh_cutter/MeshCut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/mesh/FreshStorage.h"
#include "engine/mesh/OutlineCloser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace MeshCutter {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

Plane MeshCut::_blade;
const Mesh* MeshCut::_victim_mesh = nullptr;
MeshMaker MeshCut::_leftSide;
MeshMaker MeshCut::_rightSide;
MeshMaker::Triangle MeshCut::_triangleCache = MeshMaker::Triangle::WithNewArrays();
std::vector<Vector3> MeshCut::_newVerticesCache;
std::array<bool, 3> MeshCut::_isLeftSideCache{};
int MeshCut::_capMatSub = 1;
MeshMaker::Triangle MeshCut::_leftTriangleCache = MeshMaker::Triangle::WithNewArrays();
MeshMaker::Triangle MeshCut::_rightTriangleCache = MeshMaker::Triangle::WithNewArrays();
MeshMaker::Triangle MeshCut::_newTriangleCache = MeshMaker::Triangle::WithNewArrays();
OutlineJoiner MeshCut::_capJoiner;
std::vector<int> MeshCut::_capPolygonIndicesCache;
std::vector<int> MeshCut::_capNextCache;
std::unique_ptr<unsigned char[]> MeshCut::_sideCache;
std::size_t MeshCut::_sideCapacity = 0;
std::vector<OutlineJoiner::SourceEdge> MeshCut::_edgeCache;
std::vector<std::vector<int>> MeshCut::_capOutlines;
std::vector<std::vector<int>> MeshCut::_capChains;
std::vector<int> MeshCut::_capTriangles;
Engine::RegionTriangulator MeshCut::_capTriangulator;

namespace {

// From this many source vertices on, the pieces are written past the caches: both together then take
// some 9 MB and more (60 bytes a vertex), with the 5 MB of the source read next to them, too much for
// the caches to hold from one cut to the next.
constexpr std::size_t kStreamVertices = 150000;

// Vertices whose sides are marked at a time: 96 KB of positions, read again from the cache right after.
constexpr std::size_t kMarkChunk = 8192;

// Corner `to` of `target` = corner `from` of `source`, all four attributes.
void CopyCorner(const MeshMaker::Triangle& source, int from, const MeshMaker::Triangle& target, int to) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    (*target.vertices)[t] = (*source.vertices)[f];
    (*target.uvs)[t] = (*source.uvs)[f];
    (*target.normals)[t] = (*source.normals)[f];
    (*target.tangents)[t] = (*source.tangents)[f];
}

#if defined(__SSE2__)
// The sides of four points, regrouped from three loads into x, y and z lanes, as 0 or -1 per lane. Each
// lane computes ((x nx + y ny) + z nz) + d > 0 as the plain loop does.
inline __m128i FourSides(const float* f, __m128 nx, __m128 ny, __m128 nz, __m128 d) {
    const __m128 a = _mm_loadu_ps(f);      // x0 y0 z0 x1
    const __m128 b = _mm_loadu_ps(f + 4);  // y1 z1 x2 y2
    const __m128 c = _mm_loadu_ps(f + 8);  // z2 x3 y3 z3
    const __m128 x =
        _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
    const __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                    _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                    _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 sum =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, nx), _mm_mul_ps(y, ny)), _mm_mul_ps(z, nz)), d);
    return _mm_castps_si128(_mm_cmpgt_ps(sum, _mm_setzero_ps()));
}
#endif

// side[v] = 1 when p[v] is left of `blade` (IsLeft), else 0.
void MarkSides(const Plane& blade, const Vector3* p, std::size_t count, unsigned char* side) {
    // The plane in locals: the byte stores could otherwise alias it.
    const Vector3 normal = blade.normal;
    const float distance = blade.distance;
    std::size_t v = 0;
#if defined(__SSE2__)
    const __m128 nx = _mm_set1_ps(normal.x);
    const __m128 ny = _mm_set1_ps(normal.y);
    const __m128 nz = _mm_set1_ps(normal.z);
    const __m128 d = _mm_set1_ps(distance);
    const __m128i one = _mm_set1_epi8(1);
    // Sixteen points at a time: their lanes narrowed to sixteen bytes.
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are read as packed floats");
    for (const float* f = reinterpret_cast<const float*>(p); v + 16 <= count; v += 16, f += 48) {
        const __m128i s0 = FourSides(f, nx, ny, nz, d);
        const __m128i s1 = FourSides(f + 12, nx, ny, nz, d);
        const __m128i s2 = FourSides(f + 24, nx, ny, nz, d);
        const __m128i s3 = FourSides(f + 36, nx, ny, nz, d);
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(side + v), _mm_and_si128(bytes, one));
    }
#endif
    for (; v < count; ++v) {
        side[v] = Vector3::Dot(normal, p[v]) + distance > 0.0f ? 1 : 0;
    }
}

}  // namespace

// --- Cut --------------------------------------------------------------------------------------------------

MeshCut::CutInfo MeshCut::CutMesh(const Mesh& source, const Plane& localBlade, int capSubMesh, Mesh& left,
                                  Mesh& right) {
    if (capSubMesh < 0) {
        throw std::invalid_argument("MeshCut::CutMesh: negative cap sub-mesh");
    }
    _blade = localBlade;
    _capMatSub = capSubMesh;
    _victim_mesh = &source;
    // Each piece is built in the storage of the mesh it goes to, unless that mesh is the source.
    if (&left != &source) {
        _leftSide.TakeStorage(left);
    } else {
        _leftSide.Clear();
    }
    if (&right != &source) {
        _rightSide.TakeStorage(right);
    } else {
        _rightSide.Clear();
    }
    // Tangents only where the source has them: no zero channel is stored.
    const bool tangents = !source.tangents().empty() && source.tangents().size() == source.vertices().size();
    _leftSide.KeepTangents(tangents);
    _rightSide.KeepTangents(tangents);
    _newVerticesCache.clear();
    _edgeCache.clear();

    SplitTriangles();
    _victim_mesh = nullptr;
    CutInfo info;
    info.segments = static_cast<int>(_newVerticesCache.size() / 2);
    info.outlines = Cap_the_Cut(info.openOutlines);

    // The source has been read in full: it may be one of the outputs. The builders keep the outputs'
    // previous lists for the next cut.
    _leftSide.MoveToMesh(left);
    left.name = "Split Mesh Left";
    _rightSide.MoveToMesh(right);
    right.name = "Split Mesh Right";
    return info;
}

MeshCut::CutInfo MeshCut::Cap(std::span<const Vector3> cutEdge, const Plane& blade, int capSubMesh,
                              Mesh& left, Mesh& right) {
    if (capSubMesh < 0) {
        throw std::invalid_argument("MeshCut::Cap: negative cap sub-mesh");
    }
    _blade = blade;
    _capMatSub = capSubMesh;
    _leftSide.Clear();
    _rightSide.Clear();
    _leftSide.KeepTangents(false);
    _rightSide.KeepTangents(false);
    const Vector3* data = _newVerticesCache.data();
    const bool aliases = cutEdge.data() >= data && cutEdge.data() < data + _newVerticesCache.size();
    if (aliases) {
        // Part of the last cut's edge (CutEdge()): copy before the storage is overwritten.
        std::vector<Vector3> copy(cutEdge.begin(), cutEdge.end());
        _newVerticesCache.swap(copy);
    } else {
        _newVerticesCache.assign(cutEdge.begin(), cutEdge.end());
    }
    _edgeCache.clear();  // Source edges unknown: points join by distance alone.
    CutInfo info;
    info.segments = static_cast<int>(_newVerticesCache.size() / 2);
    info.outlines = Cap_the_Cut(info.openOutlines);
    _leftSide.MoveToMesh(left);
    _rightSide.MoveToMesh(right);
    return info;
}

void MeshCut::SplitTriangles() {
    const Mesh& mesh = *_victim_mesh;
    const std::vector<Vector3>& positions = mesh.vertices();
    const std::vector<Vector3>& normals = mesh.normals();
    const std::vector<Vector2>& uvs = mesh.uv();
    const std::vector<Vector4>& tangents = mesh.tangents();
    // The mesh type keeps every attribute empty or one per vertex; an empty one reads as zero.
    const bool hasNormals = !normals.empty();
    const bool hasUvs = !uvs.empty();
    const bool hasTangents = !tangents.empty();

    // Pieces this large would not stay cached, nor let the source stay: they are written past the caches.
    const bool stream = positions.size() >= kStreamVertices;
    _leftSide.SetStreaming(stream);
    _rightSide.SetStreaming(stream);

    // The side of every vertex, in one pass over the positions.
    const std::size_t vertexCount = positions.size();
    if (_sideCapacity < vertexCount) {
        // Not value-initialised: every entry a cut reads is marked first.
        _sideCache.reset();
        _sideCache = std::unique_ptr<unsigned char[]>(new unsigned char[vertexCount]);
        _sideCapacity = vertexCount;
        Engine::FreshStorage::Advise(_sideCache.get(), vertexCount);
        Engine::FreshStorage::Populate(_sideCache.get(), vertexCount);
    }
    unsigned char* const side = _sideCache.get();
    // The sides are marked ahead of the walk below a chunk at a time, so that a chunk's positions are
    // still cached when its triangles are copied: sides are known for the vertices below `marked`.
    std::size_t marked = 0;
    const auto markTo = [&](std::size_t needed) {
        const std::size_t to = std::min(vertexCount, std::max(needed, marked + kMarkChunk));
        MarkSides(_blade, positions.data() + marked, to - marked, side + marked);
        marked = to;
    };

    // Storage kept from earlier cuts (the game's) mostly holds either piece whole: reserved so, as it
    // is. Storage kept from cuts like this one (the pieces cut again) together holds the source, and each
    // holds a good part of it: used as it is, growing should a piece need more. New storage (the first cut
    // of a process) is reserved for what each piece will receive, counted from the sides: a whole
    // triangle goes to its side, a split one gives one triangle to its lone corner's side and two to the
    // other, and the caps add at most about two per split one. Twice the source's size of new storage
    // would mostly be fresh pages, and every page written costs a fault.
    const int triangles = mesh.triangleCount();
    const int leftRoom = _leftSide.TriangleRoom();
    const int rightRoom = _rightSide.TriangleRoom();
    if (leftRoom >= triangles && rightRoom >= triangles) {
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const int listTriangles = static_cast<int>(mesh.GetTriangles(s).size() / 3);
            _leftSide.ReserveIndices(s, listTriangles);
            _rightSide.ReserveIndices(s, listTriangles);
        }
    } else if (static_cast<long long>(leftRoom) + rightRoom >= triangles && leftRoom >= triangles / 8 &&
               rightRoom >= triangles / 8) {
        // used as it is
    } else {
        markTo(vertexCount);
        ReserveCounted(side);
    }

    // A triangle's corners are gathered in locals; only a triangle to be split goes through the scratch
    // record (and its sides are taken again there). Unwelded meshes (every cut's output) mostly hold runs
    // of whole triangles on one side whose corners are consecutive vertices: such a run is found from the
    // index list and the sides, and appended in one go, with the same result as triangle by triangle.
    const bool runsPossible = hasNormals && hasUvs;
    std::array<Vector3, 3> tv;
    std::array<Vector2, 3> tu;
    std::array<Vector3, 3> tn;
    std::array<Vector4, 3> tt{};
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetTriangles(s);
        const int* const indices = list.data();
        const std::size_t end = list.size() / 3 * 3;
        std::size_t i = 0;
        while (i < end) {
            const auto a = static_cast<std::size_t>(indices[i]);
            const auto b = static_cast<std::size_t>(indices[i + 1]);
            const auto c = static_cast<std::size_t>(indices[i + 2]);
            if (const std::size_t top = std::max({a, b, c}); top >= marked) [[unlikely]] {
                markTo(top + 1);
            }
            const int leftCorners = side[a] + side[b] + side[c];
            const bool whole = leftCorners == 0 || leftCorners == 3;
            if (whole && b == a + 1 && c == a + 2 && runsPossible) {
                // The run goes on while the entries keep counting up from `a` with the side of `a`; it
                // ends at the last whole triangle. Checked a block at a time, branch-free, then singly.
                const unsigned char runSide = side[a];
                // Up to the marked vertices: a run past them goes on as the next one.
                const std::size_t limit = std::min(end - i, marked - a);
                const int* const from = indices + i;
                const unsigned char* const sides = side + a;
                const auto first = static_cast<unsigned int>(a);
                constexpr unsigned int kBlock = 64;
                std::size_t k = 3;
                while (k + kBlock <= limit) {
                    // In 32-bit lanes (entries) and byte lanes (sides), which vectorise best.
                    const int* const blockEntries = from + k;
                    const unsigned char* const blockSides = sides + k;
                    const unsigned int blockFirst = first + static_cast<unsigned int>(k);
                    unsigned int differ = 0;
                    for (unsigned int j = 0; j < kBlock; ++j) {
                        differ |= static_cast<unsigned int>(blockEntries[j]) ^ (blockFirst + j);
                    }
                    unsigned char sideDiffer = 0;
                    for (unsigned int j = 0; j < kBlock; ++j) {
                        sideDiffer |= static_cast<unsigned char>(blockSides[j] ^ runSide);
                    }
                    if ((differ | sideDiffer) != 0) {
                        break;
                    }
                    k += kBlock;
                }
                while (k < limit && static_cast<std::size_t>(from[k]) == a + k && sides[k] == runSide) {
                    ++k;
                }
                const std::size_t n = k / 3 * 3;
                const std::span<const Vector4> runTangents =
                    hasTangents ? std::span<const Vector4>(tangents).subspan(a, n)
                                : std::span<const Vector4>();
                (runSide != 0 ? _leftSide : _rightSide)
                    .AddTriangles(std::span<const Vector3>(positions).subspan(a, n),
                                  std::span<const Vector2>(uvs).subspan(a, n),
                                  std::span<const Vector3>(normals).subspan(a, n), runTangents, s);
                i += n;
                continue;
            }
            i += 3;
            const std::size_t corners[3] = {a, b, c};
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t v = corners[k];
                tv[k] = positions[v];
                tn[k] = hasNormals ? normals[v] : Vector3::Zero;
                tu[k] = hasUvs ? uvs[v] : Vector2::Zero;
                if (hasTangents) {
                    tt[k] = tangents[v];
                }
            }
            if (leftCorners == 3) {
                _leftSide.AddTriangle(tv, tu, tn, tt, s);
            } else if (leftCorners == 0) {
                _rightSide.AddTriangle(tv, tu, tn, tt, s);
            } else {
                *_triangleCache.vertices = tv;
                *_triangleCache.uvs = tu;
                *_triangleCache.normals = tn;
                *_triangleCache.tangents = tt;
                Cut_this_Face(_triangleCache, s);
            }
        }
    }
}

void MeshCut::ReserveCounted(const unsigned char* side) {
    const Mesh& mesh = *_victim_mesh;
    std::size_t leftTotal = 0;
    std::size_t rightTotal = 0;
    std::size_t splitTotal = 0;
    std::size_t capListLeft = 0;  // the cap sub-mesh's own triangles, when the source has that sub-mesh
    std::size_t capListRight = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetTriangles(s);
        // Triangles by their count of left corners, 0 to 3.
        std::array<std::size_t, 4> byLeft{};
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            ++byLeft[static_cast<std::size_t>(side[static_cast<std::size_t>(list[i])] +
                                              side[static_cast<std::size_t>(list[i + 1])] +
                                              side[static_cast<std::size_t>(list[i + 2])])];
        }
        const std::size_t left = byLeft[3] + byLeft[1] + 2 * byLeft[2];
        const std::size_t right = byLeft[0] + byLeft[2] + 2 * byLeft[1];
        _leftSide.ReserveIndices(s, static_cast<int>(left));
        _rightSide.ReserveIndices(s, static_cast<int>(right));
        leftTotal += left;
        rightTotal += right;
        splitTotal += byLeft[1] + byLeft[2];
        if (s == _capMatSub) {
            capListLeft = left;
            capListRight = right;
        }
    }
    const std::size_t capRoom = 2 * splitTotal + 16;
    _leftSide.ReserveIndices(_capMatSub, static_cast<int>(capListLeft + capRoom));
    _rightSide.ReserveIndices(_capMatSub, static_cast<int>(capListRight + capRoom));
    _leftSide.Reserve(static_cast<int>(leftTotal + capRoom));
    _rightSide.Reserve(static_cast<int>(rightTotal + capRoom));
    MeshMaker* const makers[] = {&_leftSide, &_rightSide};
    MeshMaker::MapNewStorage(makers);
}

void MeshCut::Cut_this_Face(const MeshMaker::Triangle& triangle, int submesh) {
    int leftCount = 0;
    int rightCount = 0;
    for (int k = 0; k < 3; ++k) {
        _isLeftSideCache[static_cast<std::size_t>(k)] =
            IsLeft((*triangle.vertices)[static_cast<std::size_t>(k)]);
        if (_isLeftSideCache[static_cast<std::size_t>(k)]) {
            CopyCorner(triangle, k, _leftTriangleCache, leftCount++);
        } else {
            CopyCorner(triangle, k, _rightTriangleCache, rightCount++);
        }
    }
    if (leftCount == 0 || leftCount == 3) {
        // Not crossed after all: copied whole, as a triangle on one side is.
        (leftCount == 3 ? _leftSide : _rightSide).AddTriangle(triangle, submesh);
        return;
    }

    // C0 is the lone corner, C1 and C2 the pair in their source order.
    const bool loneIsLeft = leftCount == 1;
    const MeshMaker::Triangle& lone = loneIsLeft ? _leftTriangleCache : _rightTriangleCache;
    const MeshMaker::Triangle& pair = loneIsLeft ? _rightTriangleCache : _leftTriangleCache;
    MeshMaker& loneSide = loneIsLeft ? _leftSide : _rightSide;
    MeshMaker& pairSide = loneIsLeft ? _rightSide : _leftSide;

    const Vector3 c0 = (*lone.vertices)[0];
    for (std::size_t k = 0; k < 2; ++k) {
        const Vector3 ck = (*pair.vertices)[k];
        const Vector3 edge = ck - c0;
        const float length = edge.Magnitude();
        // Signed distance from C0 to the plane along the edge (0 for an edge along the plane, or one too
        // short to have a direction); as a fraction of the edge, clamped by the interpolations. An edge
        // whose length underflows to 0 takes C0.
        // An edge lying in the plane to within rounding, its ends sorted to different sides, is measured
        // from its left end, as the triangle on its other side measures it when that end is its lone
        // corner: both then make the same point (measured from either end, the two points would be the
        // edge's two ends, and the outline would lose the edge).
        if (!loneIsLeft && OnPlane(c0) && OnPlane(ck)) {
            const float fromLeft = _blade.DistanceAlongRay(ck, (c0 - ck).Normalized());
            const float t = length > 0.0f ? fromLeft / length : 0.0f;
            (*_newTriangleCache.vertices)[k] = Vector3::Lerp(ck, c0, t);
            (*_newTriangleCache.uvs)[k] = Vector2::Lerp((*pair.uvs)[k], (*lone.uvs)[0], t);
            (*_newTriangleCache.normals)[k] = Vector3::Lerp((*pair.normals)[k], (*lone.normals)[0], t);
            (*_newTriangleCache.tangents)[k] = Vector4::Lerp((*pair.tangents)[k], (*lone.tangents)[0], t);
            continue;
        }
        const float along = _blade.DistanceAlongRay(c0, edge.Normalized());
        const float r = length > 0.0f ? along / length : 0.0f;
        (*_newTriangleCache.vertices)[k] = Vector3::Lerp(c0, ck, r);
        (*_newTriangleCache.uvs)[k] = Vector2::Lerp((*lone.uvs)[0], (*pair.uvs)[k], r);
        (*_newTriangleCache.normals)[k] = Vector3::Lerp((*lone.normals)[0], (*pair.normals)[k], r);
        (*_newTriangleCache.tangents)[k] = Vector4::Lerp((*lone.tangents)[0], (*pair.tangents)[k], r);
    }
    const Vector3& i0 = (*_newTriangleCache.vertices)[0];
    const Vector3& i1 = (*_newTriangleCache.vertices)[1];
    if (i0 != i1) {
        _newVerticesCache.push_back(i0);
        _newVerticesCache.push_back(i1);
        _edgeCache.push_back({c0, (*pair.vertices)[0]});
        _edgeCache.push_back({c0, (*pair.vertices)[1]});
    }

    // (C0, I0, I1) on the lone corner's side; the quadrilateral C1, C2, I1, I0 on the other side, split
    // along its diagonal C1-I1.
    CopyCorner(lone, 0, _triangleCache, 0);
    CopyCorner(_newTriangleCache, 0, _triangleCache, 1);
    CopyCorner(_newTriangleCache, 1, _triangleCache, 2);
    NormalCheck(_triangleCache);
    loneSide.AddTriangle(_triangleCache, submesh);

    CopyCorner(pair, 0, _triangleCache, 0);
    CopyCorner(_newTriangleCache, 0, _triangleCache, 1);
    CopyCorner(_newTriangleCache, 1, _triangleCache, 2);
    NormalCheck(_triangleCache);
    pairSide.AddTriangle(_triangleCache, submesh);

    CopyCorner(pair, 0, _triangleCache, 0);
    CopyCorner(pair, 1, _triangleCache, 1);
    CopyCorner(_newTriangleCache, 1, _triangleCache, 2);
    NormalCheck(_triangleCache);
    pairSide.AddTriangle(_triangleCache, submesh);
}

void MeshCut::NormalCheck(MeshMaker::Triangle& triangle) {
    const std::array<Vector3, 3>& p = *triangle.vertices;
    const std::array<Vector3, 3>& n = *triangle.normals;
    const Vector3 face = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    const Vector3 mean = (n[0] + n[1] + n[2]) / 3.0f;
    if (Vector3::Dot(face, mean) < 0.0f) {
        std::swap((*triangle.vertices)[0], (*triangle.vertices)[2]);
        std::swap((*triangle.uvs)[0], (*triangle.uvs)[2]);
        std::swap((*triangle.normals)[0], (*triangle.normals)[2]);
        if (triangle.tangents) {
            std::swap((*triangle.tangents)[0], (*triangle.tangents)[2]);
        }
    }
}

// --- Caps -------------------------------------------------------------------------------------------------

int MeshCut::Cap_the_Cut(int& openOutlines) {
    _capJoiner.Reset(_newVerticesCache, _edgeCache);
    std::size_t closed = 0;
    std::size_t open = 0;
    for (;;) {
        if (closed == _capOutlines.size()) {
            _capOutlines.emplace_back();
        }
        if (!_capJoiner.NextOutline(_capOutlines[closed])) {
            break;
        }
        if (_capJoiner.LastClosed()) {
            ++closed;
            continue;
        }
        // An open chain: its ends, without the closing repeat.
        if (open == _capChains.size()) {
            _capChains.emplace_back();
        }
        _capChains[open].assign(_capOutlines[closed].begin(), _capOutlines[closed].end() - 1);
        ++open;
    }
    _capOutlines.resize(closed);
    _capChains.resize(open);
    int outlines = static_cast<int>(closed);

    // Chain ends within a small step of the section's size are one point parted by rounding; where the
    // walk left a chain open or met a point shared by more than two segments, the outlines are traced
    // round the faces the segments bound.
    const bool junctions = _capJoiner.HasJunction();
    if (!_capChains.empty() || junctions) {
        Engine::OutlineCloser::Close(_newVerticesCache, _blade.normal, junctions, _newVerticesCache,
                                     _capOutlines, _capChains, true);
        outlines = static_cast<int>(_capOutlines.size());
    }

    // A single convex outline (every cut of a convex mesh) is filled by the walk. Every region of a
    // section with more outlines, convex or not, is ear-clipped inside its bounds and wound about the
    // normal in double: far from the origin the walk's float winding checks misjudge thin cap triangles.
    if (_capOutlines.size() == 1) {
        _capTriangulator.Build(_newVerticesCache, _capOutlines, _blade.normal);
        if (_capTriangulator.Regions().empty() || _capTriangulator.IsConvex(0)) {
            FillCap_Method1(_capOutlines[0]);
        } else {
            FillRegion(_capTriangulator.Regions()[0]);
        }
    } else if (!_capOutlines.empty()) {
        _capTriangulator.Build(_newVerticesCache, _capOutlines, _blade.normal);
        std::vector<unsigned char> inRegion(_capOutlines.size(), 0);
        for (const Engine::RegionTriangulator::Region& region : _capTriangulator.Regions()) {
            inRegion[static_cast<std::size_t>(region.outer)] = 1;
            for (const int hole : region.holes) {
                inRegion[static_cast<std::size_t>(hole)] = 1;
            }
        }
        // In outline order; outlines bounding no area are walked as before.
        std::size_t next = 0;
        const auto& regions = _capTriangulator.Regions();
        for (std::size_t o = 0; o < _capOutlines.size(); ++o) {
            if (inRegion[o] == 0) {
                FillCap_Method1(_capOutlines[o]);
                continue;
            }
            while (next < regions.size() && static_cast<std::size_t>(regions[next].outer) < o) {
                ++next;
            }
            if (next < regions.size() && static_cast<std::size_t>(regions[next].outer) == o) {
                FillRegion(regions[next]);
            }
        }
    }

    // What could not be closed is filled as if closed by a straight edge.
    for (std::vector<int>& chain : _capChains) {
        chain.push_back(chain.front());
        FillCap_Method1(chain);
    }
    openOutlines = static_cast<int>(_capChains.size());
    return outlines + openOutlines;
}

Vector3 MeshCut::CapCentre(const std::vector<int>& indices) {
    // The closing repeat is summed too, so the first corner weighs twice.
    Vector3 centre = Vector3::Zero;
    for (const int index : indices) {
        centre += _newVerticesCache[static_cast<std::size_t>(index)];
    }
    centre /= static_cast<float>(indices.size());
    return centre;
}

void MeshCut::EmitCap(int a, int b, int d, const Vector3& centre, bool woundAboutNormal) {
    const auto point = [](int index) -> const Vector3& {
        return _newVerticesCache[static_cast<std::size_t>(index)];
    };
    // One unit of the plane spans one texture repeat; the centre maps to (0.5, 0.5). The v axis is used as
    // it comes: it is at right angles to n only when n.z is 0.
    const Vector3 n = _blade.normal;
    const Vector3 vAxis(n.y, -n.x, n.z);
    const Vector3 uAxis = Vector3::Cross(n, vAxis);
    const auto uv = [&](const Vector3& x) {
        const Vector3 offset = x - centre;
        return Vector2(Vector3::Dot(offset, uAxis) + 0.5f, Vector3::Dot(offset, vAxis) + 0.5f);
    };
    std::array<Vector3, 3>& tv = *_newTriangleCache.vertices;
    std::array<Vector2, 3>& tu = *_newTriangleCache.uvs;
    std::array<Vector3, 3>& tn = *_newTriangleCache.normals;
    std::array<Vector4, 3>& tt = *_newTriangleCache.tangents;
    tv = {point(a), point(b), point(d)};
    tu = {uv(tv[0]), uv(tv[1]), uv(tv[2])};
    tn = {-n, -n, -n};
    tt = {Vector4::Zero, Vector4::Zero, Vector4::Zero};
    if (woundAboutNormal) {
        // Wound about n as decided in double (float slivers could mislead NormalCheck): the left cap is
        // turned over to face -n, the right one keeps the winding.
        std::swap(tv[0], tv[2]);
        std::swap(tu[0], tu[2]);
        _leftSide.AddTriangle(_newTriangleCache, _capMatSub);
        std::swap(tv[0], tv[2]);
        std::swap(tu[0], tu[2]);
        tn = {n, n, n};
        _rightSide.AddTriangle(_newTriangleCache, _capMatSub);
        return;
    }
    NormalCheck(_newTriangleCache);
    _leftSide.AddTriangle(_newTriangleCache, _capMatSub);
    tn = {n, n, n};
    NormalCheck(_newTriangleCache);
    _rightSide.AddTriangle(_newTriangleCache, _capMatSub);
}

void MeshCut::FillRegion(const Engine::RegionTriangulator::Region& region) {
    // Texture coordinates about the outer outline's centre, as its walk would give them.
    const Vector3 centre = CapCentre(_capOutlines[static_cast<std::size_t>(region.outer)]);
    _capTriangles.clear();
    _capTriangulator.Triangulate(region, _capTriangles);
    for (std::size_t t = 0; t + 2 < _capTriangles.size(); t += 3) {
        EmitCap(_capTriangles[t], _capTriangles[t + 1], _capTriangles[t + 2], centre, true);
    }
}

void MeshCut::FillCap_Method1(std::vector<int>& indices) {
    const std::size_t count = indices.size();
    if (count < 3) {
        return;
    }
    const Vector3 centre = CapCentre(indices);

    // The walk: at entry i take entries i, i + 1, i + 2 (round the list), drop entry i + 1 and move on to
    // i + 1 in the shortened list, while more than two entries are left. Dropping from the list itself
    // would cost the square of its length, so it is kept as a ring of next links over entry positions.
    // Moving on lands on the third corner of the triangle just made, except from the last entry: there
    // the dropped entry was the first one, and the list's new first entry is skipped over.
    _capNextCache.resize(count);
    for (std::size_t k = 0; k + 1 < count; ++k) {
        _capNextCache[k] = static_cast<int>(k + 1);
    }
    _capNextCache[count - 1] = 0;
    const auto next = [](int k) -> int& { return _capNextCache[static_cast<std::size_t>(k)]; };
    const auto entry = [&](int k) { return indices[static_cast<std::size_t>(k)]; };
    int first = 0;
    int current = 0;
    for (std::size_t remaining = count; remaining > 2; --remaining) {
        const int b = next(current);
        const int d = next(b);
        EmitCap(entry(current), entry(b), entry(d), centre, false);
        next(current) = d;
        if (b == first) {
            first = d;
            current = next(d);
        } else {
            current = d;
        }
    }
    const int a = entry(first);
    const int b = entry(next(first));
    indices.assign({a, b});
}

}  // namespace MeshCutter
