// Both cutters on closed meshes of grid cells decoded from the input, cut by planes through grid points
// (vertices on the plane, faces and edges lying in it): the pieces' volumes adding up to the whole, and for
// the capped cutter no outline left open. Each piece's closedness, and the plane slicer's outlines, are
// held by the contract suite's cases only: some sections (a hole met at a point, edges of four faces in
// the plane) still leave a piece short of closed or a slicer outline open.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClosedShapes::BytesCase shape;
    if (!ClosedShapes::FromBytes(data, size, shape)) {
        return 0;
    }
    const Engine::Vector3 about(0.0137f, 0.0291f, -0.0173f);
    const double whole = AnalyticShapes::Volume(shape.mesh, about);
    const auto check = [&](const Engine::Mesh& left, const Engine::Mesh& right, int open) {
        const double sum = AnalyticShapes::Volume(left, about) + AnalyticShapes::Volume(right, about);
        if (open != 0 || std::abs(sum - whole) > 1e-6 * whole) {
            std::abort();
        }
    };
    Engine::Mesh left, right;
    const int open = MeshCutter::MeshCut::CutMesh(shape.mesh, shape.plane, 1, left, right).openOutlines;
    check(left, right, open);
    const auto sliced =
        MeshSlicer::Cutter::CutMesh(std::make_shared<const Engine::Mesh>(shape.mesh), shape.plane);
    if (sliced) {
        check(sliced->left, sliced->right, 0);
    }
    return 0;
}
