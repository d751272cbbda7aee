// The plane slicer, cut and crop, filled or not, on random triangle soups and planes: no fault, and each
// piece finite, inside the source's box and on its side of the plane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "mesh_slicer/Cutter.h"
#include "tests/fuzz/FuzzMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool crop = (data[0] & 0x40) != 0;
    const bool fill = (data[0] & 0x80) == 0;
    const Fuzz::FuzzMesh input(data, size);
    auto source = std::make_shared<const Engine::Mesh>(input.mesh);
    const auto pieces = crop ? MeshSlicer::Cutter::CropMesh(source, input.plane, fill)
                             : MeshSlicer::Cutter::CutMesh(source, input.plane, fill);
    if (!pieces) {
        std::abort();  // nothing else is cutting
    }
    input.CheckPiece(pieces->left, +1);
    input.CheckPiece(pieces->right, -1);
    if (crop && pieces->right.triangleCount() != 0) {
        std::abort();
    }
    return 0;
}
