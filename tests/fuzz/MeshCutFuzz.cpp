// The capped cutter on random triangle soups and planes: no fault, and each piece finite, inside the
// source's box and on its side of the plane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mesh_cutter/MeshCut.h"
#include "tests/fuzz/FuzzMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::FuzzMesh input(data, size);
    Engine::Mesh left, right;
    const int capSubMesh = input.mesh.subMeshCount();
    MeshCutter::MeshCut::CutMesh(input.mesh, input.plane, capSubMesh, left, right);
    input.CheckPiece(left, +1);
    input.CheckPiece(right, -1);
    if (left.triangleCount() + right.triangleCount() < input.mesh.triangleCount()) {
        std::abort();  // every source triangle goes to at least one piece
    }
    return 0;
}
