/*
 * Builds meshes for cutter tests and measures them: exact comparison, signed volume and a test for
 * a watertight surface. The measurements work on triangles read per sub-mesh, and volume also
 * decides the winding of the generated torus. The watertight test first welds nearby vertices,
 * then sets aside degenerate triangles, and last matches directed edges, each stage relying on the
 * indices made by the one before. Comparison is bitwise, while welding allows a small distance, so
 * the two answer different questions.
 */
#include "tests/mesh_cutter/CutterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/mesh/MeshPrimitives.h"

namespace CutterTesting {

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;

Mesh MakeMesh(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
              const std::vector<std::vector<int>>& subMeshes) {
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    // The sub-mesh count is set before the triangles, since each list is stored at its own
    // sub-mesh index.
    mesh.SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        mesh.SetTriangles(subMeshes[s], static_cast<int>(s));
    }
    return mesh;
}

std::vector<Corners> Triangles(const Mesh& mesh, int subMesh) {
    std::vector<Corners> result;
    const std::vector<int>& indices = mesh.GetTriangles(subMesh);
    // Only full triples are read: 7 indices give two triangles and the last index is ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        result.push_back({mesh.vertices()[static_cast<std::size_t>(indices[i])],
                          mesh.vertices()[static_cast<std::size_t>(indices[i + 1])],
                          mesh.vertices()[static_cast<std::size_t>(indices[i + 2])]});
    }
    return result;
}

// Corner order matters: the same triangle starting from another corner does not match.
bool SameCorners(const Corners& a, const Corners& b) {
    return a[0].ExactlyEquals(b[0]) && a[1].ExactlyEquals(b[1]) && a[2].ExactlyEquals(b[2]);
}

namespace {

// Comparing bytes tells 0.0 from -0.0 and accepts identical NaNs, unlike operator==. T must have
// no padding, whose bytes could differ. The empty case avoids passing null data to memcmp.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Returns the first part that differs, in a fixed order, or an empty string for identical meshes,
// so a test can compare with "" and print the reason on failure.
std::string FirstDifference(const Mesh& a, const Mesh& b) {
    if (a.name != b.name) {
        return "name " + a.name + " / " + b.name;
    }
    if (!SameBits(a.vertices(), b.vertices())) {
        return "vertices";
    }
    if (!SameBits(a.normals(), b.normals())) {
        return "normals";
    }
    if (!SameBits(a.uv(), b.uv())) {
        return "uv";
    }
    if (!SameBits(a.uv2(), b.uv2())) {
        return "uv2";
    }
    if (!SameBits(a.tangents(), b.tangents())) {
        return "tangents";
    }
    // Checked before the loop, so that every index used below exists in both meshes.
    if (a.subMeshCount() != b.subMeshCount()) {
        return "sub-mesh count";
    }
    for (int s = 0; s < a.subMeshCount(); ++s) {
        if (a.GetTriangles(s) != b.GetTriangles(s)) {
            return "indices of sub-mesh " + std::to_string(s);
        }
    }
    const std::vector<Vector3> box{a.bounds().center, a.bounds().extents};
    const std::vector<Vector3> otherBox{b.bounds().center, b.bounds().extents};
    if (!SameBits(box, otherBox)) {
        return "bounds";
    }
    return "";
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle, a · (b × c) / 6.
// Corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and reversing the winding flips the sign. The sum is
// independent of where the mesh lies only if the surface is closed.
double Volume(const Mesh& mesh) {
    double sum = 0.0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        for (const Corners& t : Triangles(mesh, s)) {
            const double ax = t[0].x, ay = t[0].y, az = t[0].z;
            const double bx = t[1].x, by = t[1].y, bz = t[1].z;
            const double cx = t[2].x, cy = t[2].y, cz = t[2].z;
            sum += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
        }
    }
    return sum / 6.0;
}

bool IsClosed(const Mesh& mesh) {
    // Weld: cells of 1e-4, a point joins the first earlier representative within 1e-5 in the 27 cells.
    constexpr double kCell = 1e-4;
    constexpr double kWeld = 1e-5;
    using Key = std::tuple<long long, long long, long long>;
    std::map<Key, std::vector<int>> cells;
    std::vector<Vector3> representatives;
    std::vector<int> weldedIndex(mesh.vertices().size());
    for (std::size_t v = 0; v < mesh.vertices().size(); ++v) {
        const Vector3 p = mesh.vertices()[v];
        // Points within the weld distance can still round to different cells: 0.000048 goes to
        // cell 0 and 0.000052 to cell 1. As a cell is ten times the weld distance, looking one
        // cell to each side is enough.
        const long long x = std::llround(p.x / kCell), y = std::llround(p.y / kCell),
                        z = std::llround(p.z / kCell);
        int found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; ++dx) {
            for (long long dy = -1; dy <= 1 && found < 0; ++dy) {
                for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto it = cells.find({x + dx, y + dy, z + dz});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (int r : it->second) {
                        const Vector3 q = representatives[static_cast<std::size_t>(r)];
                        const double ex = p.x - q.x, ey = p.y - q.y, ez = p.z - q.z;
                        if (ex * ex + ey * ey + ez * ez < kWeld * kWeld) {
                            found = r;
                            break;
                        }
                    }
                }
            }
        }
        // A representative keeps its first position and is not averaged. It is stored in its own
        // cell alone, because lookups visit the neighbours.
        if (found < 0) {
            found = static_cast<int>(representatives.size());
            representatives.push_back(p);
            cells[{x, y, z}].push_back(found);
        }
        weldedIndex[v] = found;
    }
    // Zero-area triangles bound nothing and are left out, and so are slivers whose middle corner lies
    // within the weld distance of their longest edge: float rounding of their corners decides their
    // winding, which the cutter's winding check then follows. One with three distinct corners (the cap
    // fill makes them where the outline runs straight, or nearly) covers a T-junction: its middle corner
    // lies on an edge of a neighbouring triangle. Such edges are split at those corners.
    const auto at = [&](int w) { return representatives[static_cast<std::size_t>(w)]; };
    std::vector<std::array<int, 3>> kept;
    std::vector<int> junctions;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::array<int, 3> t{weldedIndex[static_cast<std::size_t>(indices[i])],
                                       weldedIndex[static_cast<std::size_t>(indices[i + 1])],
                                       weldedIndex[static_cast<std::size_t>(indices[i + 2])]};
            // Two corners welded together leave no area, so the triangle contributes no edges.
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
                continue;
            }
            const Vector3 e1 = at(t[1]) - at(t[0]);
            const Vector3 e2 = at(t[2]) - at(t[0]);
            const float longest = std::max({e1.SqrMagnitude(), e2.SqrMagnitude(), (e2 - e1).SqrMagnitude()});
            // The cross product's length is the longest edge times the height above it, so this
            // compares the height with the weld distance. Corners (0,0,0), (1,0,0),
            // (0.5,0.000005,0) give 0.000005 against 0.00001 and count as a sliver. `longest` is a
            // squared length, hence the root.
            if (Vector3::Cross(e1, e2).Magnitude() <= static_cast<float>(kWeld) * std::sqrt(longest)) {
                // Which corner is the middle one is not worked out; the end corners are filtered
                // out when edges are split.
                junctions.insert(junctions.end(), t.begin(), t.end());
                continue;
            }
            kept.push_back(t);
        }
    }
    std::map<std::pair<int, int>, int> edges;
    for (const std::array<int, 3>& t : kept) {
        for (std::size_t k = 0; k < 3; ++k) {
            const int a = t[k];
            const int b = t[(k + 1) % 3];
            const Vector3 pa = at(a);
            const Vector3 ab = at(b) - pa;
            std::vector<std::pair<float, int>> between;
            for (const int j : junctions) {
                // The position along the edge runs from 0 at a to 1 at b. The division is valid
                // because a kept triangle has three distinct representatives.
                const float along = Vector3::Dot(at(j) - pa, ab) / ab.SqrMagnitude();
                const Vector3 off = at(j) - (pa + ab * along);
                if (j != a && j != b && along > 0.0f && along < 1.0f && off.Magnitude() < kWeld) {
                    between.emplace_back(along, j);
                }
            }
            // Sorting orders the split points from a to b. Slivers that share a corner list it
            // more than once, and equal entries end up adjacent, so unique removes them.
            std::sort(between.begin(), between.end());
            between.erase(std::unique(between.begin(), between.end()), between.end());
            int from = a;
            for (const auto& [along, j] : between) {
                // An edge a to b with a junction j is counted as a to j and j to b, matching a
                // neighbour that has two shorter edges there.
                ++edges[{from, j}];
                from = j;
            }
            ++edges[{from, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // Neighbours with consistent winding run along a shared edge in opposite directions. A
        // missing reverse means a hole, and unequal counts mean a flipped or extra triangle. A
        // mesh with no kept triangles passes.
        if (reverse == edges.end() || reverse->second != count) {
            return false;
        }
    }
    return true;
}

Mesh Torus(float major, float minor, int around, int tube) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    // The loops include the end value, so the first ring and the first point of each ring are
    // repeated with texture coordinate 1 at the seam. With around 4 and tube 3 that makes 5 * 4 =
    // 20 vertices.
    for (int a = 0; a <= around; ++a) {
        const float phi = 2.0f * Engine::Mathf::Pi * static_cast<float>(a) / static_cast<float>(around);
        const Vector3 radial(std::cos(phi), 0.0f, std::sin(phi));
        for (int t = 0; t <= tube; ++t) {
            const float theta = 2.0f * Engine::Mathf::Pi * static_cast<float>(t) / static_cast<float>(tube);
            const Vector3 n = radial * std::cos(theta) + Vector3::Up * std::sin(theta);
            // The normal has unit length, so it also leads from the tube's centre to its surface:
            // major 2 and minor 0.5 give x 2.5 on the outer side and 1.5 on the inner one at phi
            // 0.
            positions.push_back(radial * major + n * minor);
            normals.push_back(n);
            uvs.emplace_back(static_cast<float>(a) / static_cast<float>(around),
                             static_cast<float>(t) / static_cast<float>(tube));
        }
    }
    std::vector<int> indices;
    const int row = tube + 1;
    for (int a = 0; a < around; ++a) {
        for (int t = 0; t < tube; ++t) {
            // j is the same point on the next ring. With 4 vertices per ring, a = 1 and t = 2 give
            // i = 6 and j = 10, so the quad becomes (6, 7, 10) and (7, 11, 10).
            const int i = a * row + t;
            const int j = i + row;
            indices.insert(indices.end(), {i, i + 1, j, i + 1, j + 1, j});
        }
    }
    Mesh mesh = MakeMesh(std::move(positions), std::move(normals), std::move(uvs), {indices});
    // The winding above faces inwards or outwards depending on the axes' handedness: make it outward.
    if (Volume(mesh) < 0.0) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Exchanging the first and last corner reverses a triangle's winding. The local index
            // list was copied into the mesh, so it can be edited and set again.
            std::swap(indices[i], indices[i + 2]);
        }
        mesh.SetTriangles(indices, 0);
    }
    return Engine::MeshPrimitives::Unweld(mesh);
}

}  // namespace CutterTesting
