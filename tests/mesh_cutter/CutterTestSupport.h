#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace CutterTesting {

using Corners = std::array<Engine::Vector3, 3>;

// A mesh from literal data: one index list per sub-mesh.
Engine::Mesh MakeMesh(std::vector<Engine::Vector3> positions, std::vector<Engine::Vector3> normals,
                      std::vector<Engine::Vector2> uvs, const std::vector<std::vector<int>>& subMeshes);

// The corner positions of each triangle of one sub-mesh, in order.
std::vector<Corners> Triangles(const Engine::Mesh& mesh, int subMesh);

// Exact comparison, corner by corner.
bool SameCorners(const Corners& a, const Corners& b);

// Signed volume by the divergence theorem (sum of a . (b x c) / 6 over every triangle), in double.
double Volume(const Engine::Mesh& mesh);

// True when the surface is closed and consistently wound: after welding positions closer than 1e-5,
// every directed edge a -> b occurs as often as b -> a. Zero-area triangles and slivers are left out;
// the middle corners of (nearly) collinear ones split the edges they lie on (T-junctions).
bool IsClosed(const Engine::Mesh& mesh);

// Where two meshes differ, bit for bit, in name, attributes, sub-mesh index lists or box: empty when they
// do not.
std::string FirstDifference(const Engine::Mesh& a, const Engine::Mesh& b);

// A ring (torus) around the y axis: tube centre radius `major`, tube radius `minor`, outward winding,
// unwelded, one sub-mesh.
Engine::Mesh Torus(float major, float minor, int around, int tube);

}  // namespace CutterTesting

namespace Engine {
// Lets GoogleTest print the corner lists of failing comparisons.
inline void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
}  // namespace Engine
