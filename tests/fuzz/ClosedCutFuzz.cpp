// Both cutters on closed meshes of grid cells decoded from the input, cut by planes through grid points
// (vertices on the plane, faces and edges lying in it): the pieces' volumes adding up to the whole, and for
// the capped cutter no outline left open. Each piece's closedness, and the plane slicer's outlines, are
// held by the contract suite's cases only: where the section's ring is bridged or touches itself, an ear
// can still cross the bridge and leave both pieces short of closed, and a tilted plane leaves the slicer
// an outline open.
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
    const auto addsUp = [&](const Engine::Mesh& left, const Engine::Mesh& right) {
        const double sum = AnalyticShapes::Volume(left, about) + AnalyticShapes::Volume(right, about);
        return std::abs(sum - whole) <= 1e-6 * whole;
    };
    Engine::Mesh left, right;
    const int open = MeshCutter::MeshCut::CutMesh(shape.mesh, shape.plane, 1, left, right).openOutlines;
    if (open != 0 || !addsUp(left, right)) {
        std::abort();
    }
    const auto sliced =
        MeshSlicer::Cutter::CutMesh(std::make_shared<const Engine::Mesh>(shape.mesh), shape.plane);
    if (sliced && !addsUp(sliced->left, sliced->right)) {
        std::abort();
    }
    return 0;
}
