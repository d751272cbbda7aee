// Both cutters on closed meshes of grid cells decoded from the input, cut by planes through grid points
// (vertices on the plane, faces and edges lying in it): no outline left open, each piece closed (its
// volume the same about points far apart), and the pieces' volumes adding up to the whole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/math/Plane.h"
#include "mesh_cutter/MeshCut.h"
#include "mesh_slicer/Cutter.h"
#include "tests/support/shapes/AnalyticShapes.h"
#include "tests/support/shapes/ClosedShapes.h"

namespace {

// Which promise a cut broke, so a finding's stack says it.
[[noreturn]] void OutlineLeftOpen() {
    std::abort();
}
[[noreturn]] void PieceNotClosed() {
    std::abort();
}
[[noreturn]] void VolumesDoNotAddUp() {
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClosedShapes::BytesCase shape;
    if (!ClosedShapes::FromBytes(data, size, shape)) {
        return 0;
    }
    const Engine::Vector3 about(0.0137f, 0.0291f, -0.0173f);
    const double whole = AnalyticShapes::Volume(shape.mesh, about);
    const auto check = [&](int open, const Engine::Mesh& left, const Engine::Mesh& right) {
        if (open != 0) {
            OutlineLeftOpen();
        }
        // An opening of area a moves the volume by a third of a times the distance the point moved.
        for (const Engine::Mesh* piece : {&left, &right}) {
            const double here = AnalyticShapes::Volume(*piece, about);
            for (const Engine::Vector3& away :
                 {Engine::Vector3(2.0f, 0.6f, -1.2f), Engine::Vector3(-0.8f, 2.0f, 1.6f),
                  Engine::Vector3(0.4f, -1.4f, 2.0f)}) {
                if (std::abs(AnalyticShapes::Volume(*piece, about + away) - here) > 1e-5 * whole) {
                    PieceNotClosed();
                }
            }
        }
        const double sum = AnalyticShapes::Volume(left, about) + AnalyticShapes::Volume(right, about);
        if (std::abs(sum - whole) > 1e-6 * whole) {
            VolumesDoNotAddUp();
        }
    };
    Engine::Mesh left, right;
    const int open = MeshCutter::MeshCut::CutMesh(shape.mesh, shape.plane, 1, left, right).openOutlines;
    check(open, left, right);
    const auto sliced =
        MeshSlicer::Cutter::CutMesh(std::make_shared<const Engine::Mesh>(shape.mesh), shape.plane);
    if (sliced) {
        check(sliced->openOutlines, sliced->left, sliced->right);
    }
    return 0;
}
