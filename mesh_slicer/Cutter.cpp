#include "mesh_slicer/Cutter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/mesh/OutlineCloser.h"
#include "engine/mesh/RegionTriangulator.h"

namespace MeshSlicer {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;

void Cutter::RequireCornerData(const Mesh& mesh) {
    const std::size_t count = mesh.vertices().size();
    if (mesh.normals().size() != count || mesh.uv().size() != count) {
        throw std::invalid_argument(
            "MeshSlicer::Cutter: the mesh needs a normal and a texture coordinate per vertex");
    }
}

namespace {

bool ContainsExactly(const std::vector<Vector3>& points, const Vector3& point) {
    return std::any_of(points.begin(), points.end(),
                       [&](const Vector3& p) { return p.ExactlyEquals(point); });
}

// Walks every outline of the added-vertices list and hands it to close().
template <class Close>
void ForEachOutline(const std::vector<Vector3>& addedVertices, Close&& close) {
    std::vector<Vector3> used;
    std::vector<Vector3> outline;
    for (std::size_t i = 0; i < addedVertices.size(); ++i) {
        if (ContainsExactly(used, addedVertices[i])) {
            continue;
        }
        if (i + 1 == addedVertices.size()) {
            break;  // A stray last point: no partner to start an outline with, no area to close.
        }
        outline.clear();
        outline.push_back(addedVertices[i]);
        outline.push_back(addedVertices[i + 1]);
        used.push_back(addedVertices[i]);
        used.push_back(addedVertices[i + 1]);
        Cutter::EvaluatePairs(addedVertices, used, outline);
        close(outline);
    }
}

// The two unit axes of the cap texture projection for a plane normal (see Cutter.h).
struct CapAxes {
    Vector3 a;
    Vector3 b;
};

CapAxes CapAxesFor(const Vector3& n) {
    const Vector3 reference = Engine::Mathf::Abs(n.x) < 0.9f ? Vector3::Right : Vector3::Forward;
    const Vector3 a = (reference - n * Vector3::Dot(n, reference)).Normalized();
    return {a, Vector3::Cross(a, n)};
}

// Shared part of CutTriangle and CropTriangle: sorts the corners into a left and a right scratch side,
// appends the crossings I0 and I1 to addedVertices and returns the candidates T1..T4 (see CutTriangle).
// triangle has three corners; left[k] tells the side of corner k.
std::array<MeshTriangle, 4> SplitCandidates(const Plane& plane, const MeshTriangle& triangle,
                                            const std::array<bool, 3>& left,
                                            std::vector<Vector3>& addedVertices) {
    const int submesh = triangle.SubmeshIndex();
    const Vector3 zero3[2] = {};
    const Vector2 zero2[2] = {};
    MeshTriangle l(zero3, zero3, zero2, submesh);
    MeshTriangle r(zero3, zero3, zero2, submesh);
    // A side with two corners holds them in source order; a lone corner fills both entries.
    bool lFilled = false;
    bool rFilled = false;
    for (std::size_t k = 0; k < 3; ++k) {
        MeshTriangle& side = left[k] ? l : r;
        bool& filled = left[k] ? lFilled : rFilled;
        const std::size_t entry = filled ? 1 : 0;
        side.vertices[entry] = triangle.vertices[k];
        side.normals[entry] = triangle.normals[k];
        side.uvs[entry] = triangle.uvs[k];
        if (!filled) {
            side.vertices[1] = side.vertices[0];
            side.normals[1] = side.normals[0];
            side.uvs[1] = side.uvs[0];
            filled = true;
        }
    }

    // Crossing j lies on the edge from left entry j to right entry j and depends on those two positions
    // only, so both triangles sharing an edge produce the same point bit for bit.
    Vector3 point[2];
    Vector3 normal[2];
    Vector2 uv[2];
    for (std::size_t j = 0; j < 2; ++j) {
        const Vector3 origin = l.vertices[j];
        const Vector3 edge = r.vertices[j] - origin;
        // Zero along an edge of length <= 1e-5 (its direction normalises to zero) or parallel to the plane.
        const float t = plane.DistanceAlongRay(origin, edge.Normalized());
        const float ratio = t == 0.0f ? 0.0f : t / edge.Magnitude();
        point[j] = Vector3::Lerp(origin, r.vertices[j], ratio);
        normal[j] = Vector3::Lerp(l.normals[j], r.normals[j], ratio);
        uv[j] = Vector2::Lerp(l.uvs[j], r.uvs[j], ratio);
        addedVertices.push_back(point[j]);
    }

    // Corner 1 is the side's entry 1 (T2, T4) or the crossing I0 (T1, T3).
    auto candidate = [&](const MeshTriangle& side, bool sideCorner) {
        const Vector3 positions[3] = {side.vertices[0], sideCorner ? side.vertices[1] : point[0], point[1]};
        const Vector3 normals[3] = {side.normals[0], sideCorner ? side.normals[1] : normal[0], normal[1]};
        const Vector2 uvs[3] = {side.uvs[0], sideCorner ? side.uvs[1] : uv[0], uv[1]};
        return MeshTriangle(positions, normals, uvs, submesh);
    };
    return {candidate(l, false), candidate(l, true), candidate(r, false), candidate(r, true)};
}

}  // namespace

// --- Scene-free core --------------------------------------------------------------------------------

std::optional<Cutter::Pieces> Cutter::CutMesh(std::shared_ptr<const Mesh> _mesh, const Plane& _plane,
                                              bool fill) {
    if (currentlyCutting) {
        return std::nullopt;
    }
    const CuttingScope scope;
    if (!_mesh) {
        throw std::invalid_argument("MeshSlicer::Cutter::CutMesh: no mesh");
    }
    RequireCornerData(*_mesh);
    originalMesh = std::move(_mesh);
    return SliceOriginalMesh(_plane, fill, true);
}

std::optional<Cutter::Pieces> Cutter::CropMesh(std::shared_ptr<const Mesh> _mesh, const Plane& _plane,
                                               bool fill) {
    if (currentlyCutting) {
        return std::nullopt;
    }
    const CuttingScope scope;
    if (!_mesh) {
        throw std::invalid_argument("MeshSlicer::Cutter::CropMesh: no mesh");
    }
    RequireCornerData(*_mesh);
    originalMesh = std::move(_mesh);
    return SliceOriginalMesh(_plane, fill, false);
}

Cutter::Pieces Cutter::SliceOriginalMesh(const Plane& _plane, bool fill, bool cutting) {
    const Mesh& mesh = *originalMesh;
    const std::vector<Vector3>& positions = mesh.vertices();
    std::vector<Vector3> addedVertices;
    GeneratedMesh leftSide;
    GeneratedMesh rightSide;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i];
            const int b = indices[i + 1];
            const int c = indices[i + 2];
            const bool sideA = _plane.GetSide(positions[static_cast<std::size_t>(a)]);
            const bool sideB = _plane.GetSide(positions[static_cast<std::size_t>(b)]);
            const bool sideC = _plane.GetSide(positions[static_cast<std::size_t>(c)]);
            if (sideA && sideB && sideC) {
                leftSide.AddTriangle(GetTriangle(a, b, c, s));
            } else if (!sideA && !sideB && !sideC) {
                if (cutting) {
                    rightSide.AddTriangle(GetTriangle(a, b, c, s));
                }
            } else if (cutting) {
                CutTriangle(_plane, GetTriangle(a, b, c, s), sideA, sideB, sideC, leftSide, rightSide,
                            addedVertices);
            } else {
                CropTriangle(_plane, GetTriangle(a, b, c, s), sideA, sideB, sideC, leftSide, addedVertices);
            }
        }
    }
    Pieces pieces;
    if (fill) {
        // As FillCut and FillCrop do.
        pieces.openOutlines = FillOutlines(addedVertices, _plane, leftSide, cutting ? &rightSide : nullptr);
    }
    pieces.left = leftSide.GetGeneratedMesh();
    if (cutting) {
        pieces.right = rightSide.GetGeneratedMesh();
    }
    pieces.addedVertices = std::move(addedVertices);
    return pieces;
}

MeshTriangle Cutter::GetTriangle(int _triangleIndexA, int _triangleIndexB, int _triangleIndexC,
                                 int _submeshIndex) {
    const Mesh& mesh = *originalMesh;
    const std::size_t a = static_cast<std::size_t>(_triangleIndexA);
    const std::size_t b = static_cast<std::size_t>(_triangleIndexB);
    const std::size_t c = static_cast<std::size_t>(_triangleIndexC);
    const Vector3 positions[3] = {mesh.vertices()[a], mesh.vertices()[b], mesh.vertices()[c]};
    const Vector3 normals[3] = {mesh.normals()[a], mesh.normals()[b], mesh.normals()[c]};
    const Vector2 uvs[3] = {mesh.uv()[a], mesh.uv()[b], mesh.uv()[c]};
    return MeshTriangle(positions, normals, uvs, _submeshIndex);
}

// --- Triangle splitting -----------------------------------------------------------------------------

// Candidates, from the left corners L0, L1, the right corners R0, R1 and the crossings I0, I1:
//   T1 = (L0, I0, I1) and T2 = (L0, L1, I1) to the left piece,
//   T3 = (R0, I0, I1) and T4 = (R0, R1, I1) to the right piece.
// A lone left corner drops T2 (L0 = L1), a lone right corner drops T4.
void Cutter::CutTriangle(const Plane& _plane, const MeshTriangle& _triangle, bool _triangleALeftSide,
                         bool _triangleBLeftSide, bool _triangleCLeftSide, GeneratedMesh& _leftSide,
                         GeneratedMesh& _rightSide, std::vector<Vector3>& _addedVertices) {
    auto candidates = SplitCandidates(
        _plane, _triangle, {_triangleALeftSide, _triangleBLeftSide, _triangleCLeftSide}, _addedVertices);
    AddSplitPiece(candidates[0], _leftSide);
    AddSplitPiece(candidates[1], _leftSide);
    AddSplitPiece(candidates[2], _rightSide);
    AddSplitPiece(candidates[3], _rightSide);
}

void Cutter::CropTriangle(const Plane& _plane, const MeshTriangle& _triangle, bool _triangleALeftSide,
                          bool _triangleBLeftSide, bool _triangleCLeftSide, GeneratedMesh& _leftSide,
                          std::vector<Vector3>& _addedVertices) {
    auto candidates = SplitCandidates(
        _plane, _triangle, {_triangleALeftSide, _triangleBLeftSide, _triangleCLeftSide}, _addedVertices);
    AddSplitPiece(candidates[0], _leftSide);
    AddSplitPiece(candidates[1], _leftSide);
}

void Cutter::AddSplitPiece(MeshTriangle& _triangle, GeneratedMesh& _piece) {
    const std::vector<Vector3>& p = _triangle.vertices;
    if (p[0] == p[1] || p[0] == p[2]) {
        return;
    }
    const Vector3 g = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    if (Vector3::Dot(g, _triangle.normals[0]) < 0.0f) {
        FlipTriangle(_triangle);
    }
    _piece.AddTriangle(_triangle);
}

void Cutter::FlipTriangle(MeshTriangle& _triangle) {
    auto flip = [](auto& list) {
        if (list.size() >= 3) {
            std::swap(list[0], list[2]);
        }
    };
    flip(_triangle.vertices);
    flip(_triangle.normals);
    flip(_triangle.uvs);
}

// --- Cut-face filling -------------------------------------------------------------------------------

void Cutter::FillCut(const std::vector<Vector3>& _addedVertices, const Plane& _plane,
                     GeneratedMesh& _leftMesh, GeneratedMesh& _rightMesh) {
    FillOutlines(_addedVertices, _plane, _leftMesh, &_rightMesh);
}

void Cutter::FillCrop(const std::vector<Vector3>& _addedVertices, const Plane& _plane,
                      GeneratedMesh& _leftMesh) {
    FillOutlines(_addedVertices, _plane, _leftMesh, nullptr);
}

int Cutter::FillOutlines(const std::vector<Vector3>& _addedVertices, const Plane& _plane,
                         GeneratedMesh& _leftMesh, GeneratedMesh* _rightMesh) {
    // Every outline's points in one list, each outline as indices into it; open chains apart, and the
    // walk's order of both kept, so that caps come in that order while nothing is joined anew.
    std::vector<Vector3> points;
    std::vector<std::vector<int>> closed;
    std::vector<std::vector<int>> chains;
    std::vector<std::pair<bool, std::size_t>> order;  // (closed, index)
    ForEachOutline(_addedVertices, [&](const std::vector<Vector3>& outline) {
        std::vector<int> indices(outline.size());
        for (std::size_t k = 0; k < outline.size(); ++k) {
            indices[k] = static_cast<int>(points.size());
            points.push_back(outline[k]);
        }
        std::vector<std::vector<int>>& list = ClosesUp(_addedVertices, outline) ? closed : chains;
        order.emplace_back(&list == &closed, list.size());
        list.push_back(std::move(indices));
    });
    const auto reorder = [&] {
        order.clear();
        for (std::size_t o = 0; o < closed.size(); ++o) {
            order.emplace_back(true, o);
        }
        for (std::size_t c = 0; c < chains.size(); ++c) {
            order.emplace_back(false, c);
        }
    };
    // Where more than two segments meet at a point (corners on the plane, faces lying on each other)
    // the walk may go astray, leaving chains open (a chain of one segment is only the walk's stray copy
    // of a segment already joined) or closing outlines round the wrong area: the closer traces them again.
    const bool junctions = Engine::RegionTriangulator::HasJunctions(_addedVertices);
    const Engine::OutlineCloser::Outcome outcome =
        Engine::OutlineCloser::Close(_addedVertices, _plane.normal, junctions, points, closed, chains, false);
    if (outcome.traced) {
        points = _addedVertices;
    }
    if (outcome.changed) {
        reorder();
    }
    const auto pointsOf = [&](const std::vector<int>& indices) {
        std::vector<Vector3> outline;
        outline.reserve(indices.size());
        for (const int index : indices) {
            outline.push_back(points[static_cast<std::size_t>(index)]);
        }
        return outline;
    };

    // A region bounded by one convex outline (every cut of a convex mesh) gets the fan; any other is
    // ear-clipped inside its bounds. Outlines bounding no area, and chains that could not be closed (as
    // if closed by a straight edge), get the fan as before.
    Engine::RegionTriangulator triangulator;
    triangulator.Build(points, closed, _plane.normal);
    const auto& regions = triangulator.Regions();
    std::vector<int> regionOf(closed.size(), -1);  // -2: a hole, filled with its region
    for (std::size_t r = 0; r < regions.size(); ++r) {
        regionOf[static_cast<std::size_t>(regions[r].outer)] = static_cast<int>(r);
        for (const int hole : regions[r].holes) {
            regionOf[static_cast<std::size_t>(hole)] = -2;
        }
    }
    std::vector<int> triangles;
    for (const auto& [isClosed, index] : order) {
        if (!isClosed) {
            AddCap(pointsOf(chains[index]), _plane, _leftMesh, _rightMesh);
            continue;
        }
        const int r = regionOf[index];
        if (r == -2) {
            continue;
        }
        if (r < 0 || (regions[static_cast<std::size_t>(r)].holes.empty() &&
                      triangulator.IsConvex(regions[static_cast<std::size_t>(r)].outer))) {
            AddCap(pointsOf(closed[index]), _plane, _leftMesh, _rightMesh);
            continue;
        }
        triangles.clear();
        triangulator.Triangulate(regions[static_cast<std::size_t>(r)], triangles);
        AddRegionCap(points, closed[index], triangles, _plane, _leftMesh, _rightMesh);
    }
    // Chains that close no area (stray copies of segments already joined, runs doubling back on
    // themselves) leave no outline open.
    if (chains.empty()) {
        return 0;
    }
    Engine::RegionTriangulator open;
    open.Build(points, chains, _plane.normal);
    std::size_t withArea = 0;
    for (const auto& region : open.Regions()) {
        withArea += 1 + region.holes.size();
    }
    return static_cast<int>(withArea);
}

bool Cutter::ClosesUp(const std::vector<Vector3>& _addedVertices, const std::vector<Vector3>& _polygone) {
    if (_polygone.size() < 3) {
        return false;
    }
    const Vector3& first = _polygone.front();
    const Vector3& last = _polygone.back();
    for (std::size_t m = 0; 2 * m + 1 < _addedVertices.size(); ++m) {
        const Vector3& a = _addedVertices[2 * m];
        const Vector3& b = _addedVertices[2 * m + 1];
        if ((a == last && b == first) || (b == last && a == first)) {
            return true;
        }
    }
    return false;
}

void Cutter::AddRegionCap(const std::vector<Vector3>& _points, const std::vector<int>& _outer,
                          const std::vector<int>& _triangles, const Plane& _plane, GeneratedMesh& _leftMesh,
                          GeneratedMesh* _rightMesh) {
    // Texture coordinates about the outer outline's centre, as its fan would give them.
    Vector3 sum = Vector3::Zero;
    for (const int index : _outer) {
        sum += _points[static_cast<std::size_t>(index)];
    }
    const Vector3 centre = sum / static_cast<float>(_outer.size());
    const Vector3 n = _plane.normal;
    const int submesh = (originalMesh ? originalMesh->subMeshCount() : 0) + 1;
    const CapAxes axes = CapAxesFor(n);
    auto project = [&](const Vector3& p) {
        const Vector3 offset = p - centre;
        return Vector2(0.5f + Vector3::Dot(offset, axes.a), 0.5f + Vector3::Dot(offset, axes.b));
    };
    const Vector3 leftNormals[3] = {-n, -n, -n};
    const Vector3 rightNormals[3] = {n, n, n};
    for (std::size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const Vector3 corners[3] = {_points[static_cast<std::size_t>(_triangles[t])],
                                    _points[static_cast<std::size_t>(_triangles[t + 1])],
                                    _points[static_cast<std::size_t>(_triangles[t + 2])]};
        const Vector2 uvs[3] = {project(corners[0]), project(corners[1]), project(corners[2])};
        // The triangles come wound about +n (decided in double, which float slivers could not): the
        // right cap keeps that winding, the left one is turned over to face -n.
        MeshTriangle leftCap(corners, leftNormals, uvs, submesh);
        FlipTriangle(leftCap);
        _leftMesh.AddTriangle(leftCap);
        if (_rightMesh != nullptr) {
            _rightMesh->AddTriangle(MeshTriangle(corners, rightNormals, uvs, submesh));
        }
    }
}

void Cutter::EvaluatePairs(const std::vector<Vector3>& _addedVertices, std::vector<Vector3>& _vertices,
                           std::vector<Vector3>& _polygone) {
    if (_polygone.empty()) {
        return;
    }
    bool appended = true;
    while (appended) {
        appended = false;
        for (std::size_t m = 0; 2 * m + 1 < _addedVertices.size(); ++m) {
            const Vector3 a = _addedVertices[2 * m];
            const Vector3 b = _addedVertices[2 * m + 1];
            const Vector3 last = _polygone.back();
            if (a == last && !ContainsExactly(_vertices, b)) {
                _polygone.push_back(b);
                _vertices.push_back(b);
                appended = true;
            } else if (b == last && !ContainsExactly(_vertices, a)) {
                _polygone.push_back(a);
                _vertices.push_back(a);
                appended = true;
            }
        }
    }
}

void Cutter::Fill(const std::vector<Vector3>& _vertices, const Plane& _plane, GeneratedMesh& _leftMesh,
                  GeneratedMesh& _rightMesh) {
    AddCap(_vertices, _plane, _leftMesh, &_rightMesh);
}

void Cutter::FillOne(const std::vector<Vector3>& _vertices, const Plane& _plane, GeneratedMesh& _leftMesh) {
    AddCap(_vertices, _plane, _leftMesh, nullptr);
}

void Cutter::AddCap(const std::vector<Vector3>& _vertices, const Plane& _plane, GeneratedMesh& _leftMesh,
                    GeneratedMesh* _rightMesh) {
    if (_vertices.empty()) {
        return;
    }
    const std::size_t k = _vertices.size();
    Vector3 sum = Vector3::Zero;
    for (const Vector3& p : _vertices) {
        sum += p;
    }
    const Vector3 centre = sum / static_cast<float>(k);
    const Vector3 n = _plane.normal;
    const int submesh = (originalMesh ? originalMesh->subMeshCount() : 0) + 1;
    const CapAxes axes = CapAxesFor(n);
    auto project = [&](const Vector3& p) {
        const Vector3 offset = p - centre;
        return Vector2(0.5f + Vector3::Dot(offset, axes.a), 0.5f + Vector3::Dot(offset, axes.b));
    };
    const Vector3 leftNormals[3] = {-n, -n, -n};
    const Vector3 rightNormals[3] = {n, n, n};
    for (std::size_t i = 0; i < k; ++i) {
        const Vector3& pi = _vertices[i];
        const Vector3& pj = _vertices[(i + 1) % k];
        const Vector3 corners[3] = {pi, pj, centre};
        const Vector2 uvs[3] = {project(pi), project(pj), Vector2(0.5f, 0.5f)};
        const Vector3 g = Vector3::Cross(pj - pi, centre - pi);

        MeshTriangle leftCap(corners, leftNormals, uvs, submesh);
        if (Vector3::Dot(g, -n) < 0.0f) {
            FlipTriangle(leftCap);
        }
        _leftMesh.AddTriangle(leftCap);
        if (_rightMesh != nullptr) {
            MeshTriangle rightCap(corners, rightNormals, uvs, submesh);
            if (Vector3::Dot(g, n) < 0.0f) {
                FlipTriangle(rightCap);
            }
            _rightMesh->AddTriangle(rightCap);
        }
    }
}

}  // namespace MeshSlicer
