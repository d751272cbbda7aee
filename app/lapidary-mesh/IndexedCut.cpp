/*
 * Cuts a mesh by a plane and keeps the triangles the plane misses as references into the source.
 * Cut sorts the vertices by side, copies the crossed triangles into a small mesh for MeshCut, then
 * walks the source lists a second time to put whole triangles and cut triangles back into source
 * order. The resulting pieces hold signed corner numbers that make sense only beside the same
 * source mesh. Unwelded resolves those numbers into a mesh that stands alone.
 */
#include "app/lapidary-mesh/IndexedCut.h"

#include <algorithm>
#include <cstddef>

namespace MeshTool {

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

int IndexedCut::Piece::TriangleCount() const {
    std::size_t corners = 0;
    for (const std::vector<int>& list : subMeshes) {
        corners += list.size();
    }
    return static_cast<int>(corners / 3);
}

MeshCutter::MeshCut::CutInfo IndexedCut::Cut(const Mesh& source, const Engine::Plane& localBlade,
                                             int capSubMesh, Piece& left, Piece& right) {
    const std::vector<Vector3>& positions = source.vertices();
    const std::vector<Vector3>& normals = source.normals();
    const std::vector<Vector2>& uvs = source.uv();
    const std::vector<Vector4>& tangents = source.tangents();
    // The cutter's own side test (MeshCut::IsLeft): strictly positive n . p + d is left.
    std::vector<unsigned char> side(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // A vertex exactly on the plane counts as right: with normal (0,1,0) and distance -0.5, a
        // vertex at y = 0.5 gives 0, which is not above 0.
        side[v] = Vector3::Dot(localBlade.normal, positions[v]) + localBlade.distance > 0.0f ? 1 : 0;
    }
    // Gives 0 for a triangle wholly right, 3 for one wholly left; 1 or 2 means it is crossed, with
    // the lone corner on the left or on the right.
    const auto leftCorners = [&](const int* t) {
        return side[static_cast<std::size_t>(t[0])] + side[static_cast<std::size_t>(t[1])] +
               side[static_cast<std::size_t>(t[2])];
    };

    // The crossed triangles, in order, as a mesh of their own with the vertices they share kept shared.
    std::vector<int> crossedVertex(positions.size(), -1);
    std::vector<Vector3> crossedPositions, crossedNormals;
    std::vector<Vector2> crossedUvs;
    std::vector<Vector4> crossedTangents;
    Mesh crossed;
    crossed.SetSubMeshCount(source.subMeshCount());
    std::vector<std::vector<int>> crossedLists(static_cast<std::size_t>(source.subMeshCount()));
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const std::vector<int>& list = source.GetTriangles(s);
        std::vector<int>& into = crossedLists[static_cast<std::size_t>(s)];
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const int count = leftCorners(&list[t]);
            if (count == 0 || count == 3) {
                continue;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const auto v = static_cast<std::size_t>(list[t + k]);
                // A vertex gets its new number at its first use: crossed triangles 7,9,4 and 9,4,2
                // become 0,1,2 and 1,2,3.
                if (crossedVertex[v] < 0) {
                    crossedVertex[v] = static_cast<int>(crossedPositions.size());
                    crossedPositions.push_back(positions[v]);
                    // An attribute the source lacks stays empty here too; one it has must hold an
                    // entry for each vertex, since it is read at the same index.
                    if (!normals.empty()) {
                        crossedNormals.push_back(normals[v]);
                    }
                    if (!uvs.empty()) {
                        crossedUvs.push_back(uvs[v]);
                    }
                    if (!tangents.empty()) {
                        crossedTangents.push_back(tangents[v]);
                    }
                }
                into.push_back(crossedVertex[v]);
            }
        }
    }
    crossed.SetVertices(std::move(crossedPositions));
    crossed.SetNormals(std::move(crossedNormals));
    crossed.SetUVs(0, std::move(crossedUvs));
    crossed.SetTangents(std::move(crossedTangents));
    for (int s = 0; s < source.subMeshCount(); ++s) {
        crossed.SetTriangles(std::move(crossedLists[static_cast<std::size_t>(s)]), s, false);
    }
    const MeshCutter::MeshCut::CutInfo info =
        MeshCutter::MeshCut::CutMesh(crossed, localBlade, capSubMesh, left.cut, right.cut);

    // Whole triangles and the cut's pieces merged in the source's order: a crossed triangle gave one
    // triangle to its lone corner's side and two to the other. What follows in a cut list is the caps.
    const int subMeshes =
        std::max({source.subMeshCount(), left.cut.subMeshCount(), right.cut.subMeshCount()});
    // Both pieces start with the same number of lists so the loop below can index either one; the
    // unused tail is trimmed at the end.
    for (Piece* piece : {&left, &right}) {
        piece->subMeshes.assign(static_cast<std::size_t>(subMeshes), {});
    }
    // One past the last sub-mesh each piece needs. It starts at what the cut produced and grows
    // when a whole triangle lands in a later sub-mesh.
    int leftUsed = left.cut.subMeshCount(), rightUsed = right.cut.subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
        const auto index = static_cast<std::size_t>(s);
        static const std::vector<int> kNone;
        const std::vector<int>& leftCut = s < left.cut.subMeshCount() ? left.cut.GetTriangles(s) : kNone;
        const std::vector<int>& rightCut = s < right.cut.subMeshCount() ? right.cut.GetTriangles(s) : kNone;
        std::vector<int>& leftList = left.subMeshes[index];
        std::vector<int>& rightList = right.subMeshes[index];
        std::size_t leftAt = 0, rightAt = 0;
        // Moves the next triangles of a cut list over, storing index i as -1 - i, so 0 becomes -1
        // and 5 becomes -6. The position `at` carries over between calls, and a list that runs out
        // ends the copy early.
        const auto take = [](std::vector<int>& into, const std::vector<int>& from, std::size_t& at,
                             std::size_t triangles) {
            for (std::size_t k = 0; k < 3 * triangles && at < from.size(); ++k, ++at) {
                into.push_back(-1 - from[at]);
            }
        };
        if (s < source.subMeshCount()) {
            const std::vector<int>& list = source.GetTriangles(s);
            for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
                // This must be the same test over the same order as in the first pass. Otherwise
                // the positions in the cut lists would fall out of step with the source triangles
                // they came from.
                const int count = leftCorners(&list[t]);
                if (count == 0 || count == 3) {
                    std::vector<int>& into = count == 3 ? leftList : rightList;
                    into.insert(into.end(), list.begin() + static_cast<std::ptrdiff_t>(t),
                                list.begin() + static_cast<std::ptrdiff_t>(t + 3));
                    (count == 3 ? leftUsed : rightUsed) = std::max(count == 3 ? leftUsed : rightUsed, s + 1);
                } else {
                    // With count 1 the lone corner is on the left, so left takes one triangle and
                    // right two; with count 2 it is the other way round.
                    take(leftList, leftCut, leftAt, count == 1 ? 1 : 2);
                    take(rightList, rightCut, rightAt, count == 1 ? 2 : 1);
                }
            }
        }
        // Takes whatever remains, which also covers a cap sub-mesh beyond the source's last one,
        // where the loop above did not run.
        take(leftList, leftCut, leftAt, leftCut.size());
        take(rightList, rightCut, rightAt, rightCut.size());
    }
    left.subMeshes.resize(static_cast<std::size_t>(leftUsed));
    right.subMeshes.resize(static_cast<std::size_t>(rightUsed));
    return info;
}

Mesh IndexedCut::Unwelded(const Mesh& source, const Piece& piece) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Vector4> tangents;
    // If either mesh has tangents, each corner gets one, a default where its own mesh has none, so
    // the array is either empty or as long as the positions.
    const bool hasTangents = !piece.cut.tangents().empty() || !source.tangents().empty();
    std::vector<std::vector<int>> lists;
    for (const std::vector<int>& corners : piece.subMeshes) {
        std::vector<int>& list = lists.emplace_back();
        for (const int v : corners) {
            const bool own = v >= 0;
            const Mesh& from = own ? source : piece.cut;
            // Undoes the encoding made in Cut: -6 gives vertex 5 of the cut mesh.
            const auto i = static_cast<std::size_t>(own ? v : -1 - v);
            // Each corner gets a fresh vertex, so the indices simply count up across all the
            // lists.
            list.push_back(static_cast<int>(positions.size()));
            positions.push_back(from.vertices()[i]);
            normals.push_back(from.normals().empty() ? Vector3::Zero : from.normals()[i]);
            uvs.push_back(from.uv().empty() ? Vector2::Zero : from.uv()[i]);
            if (hasTangents) {
                tangents.push_back(from.tangents().empty() ? Vector4() : from.tangents()[i]);
            }
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetTangents(std::move(tangents));
    mesh.SetSubMeshCount(static_cast<int>(lists.size()));
    for (std::size_t s = 0; s < lists.size(); ++s) {
        mesh.SetTriangles(std::move(lists[s]), static_cast<int>(s), false);
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace MeshTool
