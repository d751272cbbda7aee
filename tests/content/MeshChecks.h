#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace ContentTest {

// Empty when every undirected edge is used by exactly two triangles running it in opposite directions,
// positions compared after rounding to a 1e-5 grid (flat shading gives each facet its own vertices);
// otherwise a description of the first fault.
std::string ManifoldFault(const Engine::Mesh& mesh);
// Sum of dot(a, cross(b, c)) / 6 over the triangles, in double: positive for outward winding.
double SignedVolume(const Engine::Mesh& mesh);
// Empty when every corner's normal is unit length and within `maxDegrees` of its triangle's geometric
// normal Cross(b - a, c - a); otherwise the first fault.
std::string NormalFault(const Engine::Mesh& mesh, double maxDegrees);
// Normals counted once per direction, directions within `degrees` of one counted as one.
int DistinctNormals(const Engine::Mesh& mesh, double degrees);

// A triangle's plane: unit outward normal n and offset d, points p with n.p > d lie outside.
struct Plane {
    double nx, ny, nz, d;
    double Distance(const Engine::Vector3& p) const { return nx * p.x + ny * p.y + nz * p.z - d; }
};
std::vector<Plane> TrianglePlanes(const Engine::Mesh& mesh);
// Largest signed distance of any point to any plane: at most 0 when every point lies inside them all.
double MaxOutside(const std::vector<Plane>& planes, const std::vector<Engine::Vector3>& points);

}  // namespace ContentTest
