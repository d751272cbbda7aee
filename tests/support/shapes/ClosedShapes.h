#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace ClosedShapes {

// Cells of a grid of size^3 cells, 1 where the shape is, x fastest.
struct Grid {
    int size = 0;
    std::vector<std::uint8_t> filled;
    bool At(int x, int y, int z) const;
};

// A union of two to four boxes of cells, less one or two others; never empty.
Grid RandomBoxes(std::mt19937& random, int size);

// The boundary of a grid's cells, cells `step` wide from `origin`: two outward triangles per face between
// a filled and an empty cell, each triangle with its own corners and its flat normal (texture coordinates
// zero). Cells touching only along an edge leave that edge to four faces. One sub-mesh.
Engine::Mesh CellMesh(const Grid& grid, float step, const Engine::Vector3& origin);

// A blob of two to four metaballs in [-1, 1]^3, sampled on a grid of `cells`^3 cells and triangulated by
// marching tetrahedra (six per cell, so neighbouring cells agree): closed, outward, corners and flat
// normals per triangle as CellMesh.
Engine::Mesh Blob(std::mt19937& random, int cells);

// Cutting planes for `mesh`: random ones through its box, ones through random vertices, and ones at right
// angles to an axis through vertices (faces and edges lying in them); `count` of them.
std::vector<Engine::Plane> Planes(std::mt19937& random, const Engine::Mesh& mesh, int count);

// A cell shape and a cutting plane decoded from bytes (the closed-cut fuzz target's input): byte 0 the
// grid's size (2 to 5 cells of 0.25 from -0.5), bytes 1-3 a point on the half-cell grid and a normal of
// whole numbers -2 to 2 (axes and diagonals: faces and edges lying in the plane), bytes 5 on the cells,
// one bit each. False when the bytes are too few or fill no cell.
struct BytesCase {
    Engine::Mesh mesh;
    Engine::Plane plane;
};
bool FromBytes(const std::uint8_t* data, std::size_t size, BytesCase& out);

// Empty when `mesh` is closed and consistently wound: after welding corners within `tolerance`, every
// directed edge is matched by as many going the other way. Otherwise where it is not.
std::string OpenEdge(const Engine::Mesh& mesh, float tolerance);

}  // namespace ClosedShapes
