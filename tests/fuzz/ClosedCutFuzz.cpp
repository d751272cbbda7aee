// The capped cutter on closed meshes of grid cells decoded from the input, cut by planes through grid
// points (vertices on the plane, faces and edges lying in it): no outline left open, and the pieces'
// volumes adding up to the whole. (Each piece's closedness, and the plane slicer, are held to the same by
// the contract suite's cases only: some sections through edges lying in the plane still leave a piece
// short of closed, and the slicer an outline open.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/math/Plane.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/support/shapes/AnalyticShapes.h"
#include "tests/support/shapes/ClosedShapes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    ClosedShapes::Grid grid;
    grid.size = 2 + data[0] % 4;
    const std::size_t cells = static_cast<std::size_t>(grid.size * grid.size * grid.size);
    grid.filled.assign(cells, 0);
    for (std::size_t c = 0; c < cells && 5 + c / 8 < size; ++c) {
        grid.filled[c] = (data[5 + c / 8] >> (c % 8)) & 1;
    }
    const float step = 0.25f;
    const Engine::Mesh mesh = ClosedShapes::CellMesh(grid, step, Engine::Vector3(-0.5f, -0.5f, -0.5f));
    if (mesh.triangleCount() == 0) {
        return 0;
    }
    // A point on a half-step grid, a normal of small whole numbers (axes and diagonals included).
    const auto coordinate = [&](std::uint8_t b) { return -0.5f + step * 0.5f * static_cast<float>(b % 13); };
    const auto component = [](std::uint8_t b) {
        return static_cast<float>(static_cast<int>(b >> 4) % 5 - 2);
    };
    Engine::Vector3 normal(component(data[1]), component(data[2]), component(data[3]));
    if (normal.SqrMagnitude() == 0.0f) {
        normal.y = 1.0f;
    }
    const Engine::Plane plane(normal,
                              Engine::Vector3(coordinate(data[1]), coordinate(data[2]), coordinate(data[3])));
    const Engine::Vector3 about(0.0137f, 0.0291f, -0.0173f);
    const double whole = AnalyticShapes::Volume(mesh, about);
    const auto check = [&](const Engine::Mesh& left, const Engine::Mesh& right, int open) {
        const double sum = AnalyticShapes::Volume(left, about) + AnalyticShapes::Volume(right, about);
        if (open != 0 || std::abs(sum - whole) > 1e-6 * whole) {
            std::abort();
        }
    };
    Engine::Mesh left, right;
    const int open = MeshCutter::MeshCut::CutMesh(mesh, plane, 1, left, right).openOutlines;
    check(left, right, open);
    return 0;
}
