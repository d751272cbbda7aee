#pragma once

#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/Mesh.h"
#include "mesh_cutter/MeshCut.h"

namespace MeshTool {

// The capped cut of a welded mesh that keeps what the plane does not cross: a triangle wholly on one side
// stays the source's own (its corners name the source's vertices); only the crossed triangles go through
// MeshCut, whose pieces of them and caps are the only new vertices. Unwelded, the pieces are MeshCut's
// pieces of the whole source, triangle for triangle in the same order.
class IndexedCut {
public:
    struct Piece {
        // Corner triples per sub-mesh: v >= 0 names vertex v of the source, v < 0 vertex -1 - v of `cut`.
        std::vector<std::vector<int>> subMeshes;
        Engine::Mesh cut;  ///< MeshCut's piece of the crossed triangles, caps included

        int TriangleCount() const;
    };

    // As MeshCut::CutMesh(source, localBlade, capSubMesh, ...); `source` is neither piece's `cut`.
    static MeshCutter::MeshCut::CutInfo Cut(const Engine::Mesh& source, const Engine::Plane& localBlade,
                                            int capSubMesh, Piece& left, Piece& right);

    // The piece with three vertices of its own per triangle, as MeshCut::CutMesh builds it.
    static Engine::Mesh Unwelded(const Engine::Mesh& source, const Piece& piece);
};

}  // namespace MeshTool
