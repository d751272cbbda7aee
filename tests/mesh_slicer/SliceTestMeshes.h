#pragma once

#include <array>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "mesh_slicer/Cutter.h"

namespace SliceTest {

// One corner of a triangle as the slicer sees it.
struct Corner {
    Engine::Vector3 position;
    Engine::Vector3 normal;
    Engine::Vector2 uv;
};
using Triangle = std::array<Corner, 3>;

// A one-sub-mesh mesh of literal triangles, every triangle with its own three vertices.
Engine::Mesh MeshOf(const std::vector<Triangle>& triangles);
// Triangles of one sub-mesh, in index order; none when the sub-mesh does not exist.
std::vector<Triangle> TrianglesOf(const Engine::Mesh& mesh, int subMesh);

// Sum of dot(a, cross(b, c)) / 6 over all triangles, in double, with every position moved by offset.
// For a closed mesh the result does not depend on offset.
double SignedVolume(const Engine::Mesh& mesh, const Engine::Vector3& offset = Engine::Vector3::Zero);
// Every directed edge between distinct positions is matched by as many reverse edges, positions
// compared exactly: the surface has no hole or crack.
bool IsClosedExactly(const Engine::Mesh& mesh);
// Merges meshes into one, sub-mesh by sub-mesh, keeping normals and first-channel uvs.
Engine::Mesh Merge(const std::vector<Engine::Mesh>& meshes);
// The mesh moved by offset.
Engine::Mesh Moved(Engine::Mesh mesh, const Engine::Vector3& offset);

// Clears the cutter's static state when constructed and destroyed, so tests do not leak into each other.
class CutterStateReset {
public:
    CutterStateReset() { Reset(); }
    ~CutterStateReset() { Reset(); }
    CutterStateReset(const CutterStateReset&) = delete;
    CutterStateReset& operator=(const CutterStateReset&) = delete;

private:
    static void Reset() {
        MeshSlicer::Cutter::currentlyCutting = false;
        MeshSlicer::Cutter::originalMesh.reset();
    }
};

}  // namespace SliceTest
