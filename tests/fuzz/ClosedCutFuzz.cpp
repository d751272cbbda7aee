// Both cutters on closed meshes of grid cells decoded from the input, cut by planes through grid points
// (vertices on the plane, faces and edges lying in it): the pieces' volumes adding up to the whole, and for
// the capped cutter also no outline left open and each piece closed. The plane slicer's outlines and
// pieces are held by the contract suite's cases only: a section through a tilted plane still leaves it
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
    // An opening of area a changes a piece's volume about a point d away by a d / 3.
    const auto closed = [&](const Engine::Mesh& piece) {
        const double here = AnalyticShapes::Volume(piece, about);
        const double there = AnalyticShapes::Volume(piece, about + Engine::Vector3(1.0f, 0.6f, -0.8f));
        return std::abs(there - here) <= 1e-5 * whole;
    };
    const auto addsUp = [&](const Engine::Mesh& left, const Engine::Mesh& right) {
        const double sum = AnalyticShapes::Volume(left, about) + AnalyticShapes::Volume(right, about);
        return std::abs(sum - whole) <= 1e-6 * whole;
    };
    Engine::Mesh left, right;
    const int open = MeshCutter::MeshCut::CutMesh(shape.mesh, shape.plane, 1, left, right).openOutlines;
    if (open != 0 || !addsUp(left, right) || !closed(left) || !closed(right)) {
        std::abort();
    }
    const auto sliced =
        MeshSlicer::Cutter::CutMesh(std::make_shared<const Engine::Mesh>(shape.mesh), shape.plane);
    if (sliced && !addsUp(sliced->left, sliced->right)) {
        std::abort();
    }
    return 0;
}
