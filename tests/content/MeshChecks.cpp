/*
 * Measures and checks triangle meshes for the content tests. ManifoldFault and NormalFault return
 * an empty string on success and a readable description of one fault otherwise, so a test can
 * compare with "" and print the cause when it fails. TrianglePlanes turns each triangle into a
 * plane, and MaxOutside then measures points against those planes. The functions that walk
 * triangles read the index list three at a time, so its length must be a multiple of three and
 * each index must name a vertex.
 */
#include "tests/content/MeshChecks.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

namespace ContentTest {

namespace {
using Engine::Vector3;
using Key = std::array<std::int64_t, 3>;

Key Quantised(const Vector3& p) {
    return {std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5)};
}

struct Dir {
    double x, y, z;
};

// Normalised cross product of the two edges leaving a: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A
// triangle without area gives the zero vector instead of a division by zero.
Dir GeometricNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const Dir n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0 ? Dir{n.x / length, n.y / length, n.z / length} : Dir{0, 0, 0};
}

std::string Describe(const Vector3& p) {
    std::ostringstream out;
    out << p;
    return out.str();
}
}  // namespace

std::string ManifoldFault(const Engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    if (t.empty()) {
        return "no triangles";
    }
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3& a = v[static_cast<std::size_t>(t[i + k])];
            const Vector3& b = v[static_cast<std::size_t>(t[i + (k + 1) % 3])];
            if (Quantised(a) == Quantised(b)) {
                return "degenerate edge at " + Describe(a);
            }
            ++directed[{Quantised(a), Quantised(b)}];
        }
    }
    // An open border shows as 1 forward and 0 back, two neighbours with opposed winding as 2
    // forward and 0 back. The map is sorted by position, so the edge reported is the lowest key,
    // not the first in triangle order.
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        const int back = reverse == directed.end() ? 0 : reverse->second;
        if (count != 1 || back != 1) {
            std::ostringstream out;
            out << "edge used " << count << " times forward and " << back << " times back";
            return out.str();
        }
    }
    return "";
}

double SignedVolume(const Engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    double sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3& a = v[static_cast<std::size_t>(t[i])];
        const Vector3& b = v[static_cast<std::size_t>(t[i + 1])];
        const Vector3& c = v[static_cast<std::size_t>(t[i + 2])];
        // Six times the signed volume of the tetrahedron between the origin and the triangle. On a
        // closed mesh the parts outside the solid cancel, so the origin need not lie inside it.
        sum += a.x * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) +
               a.y * (static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z) +
               a.z * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x);
    }
    return sum / 6;
}

std::string NormalFault(const Engine::Mesh& mesh, double maxDegrees) {
    const auto& v = mesh.vertices();
    const auto& normals = mesh.normals();
    if (normals.size() != v.size()) {
        return "normals missing";
    }
    const double minCos = std::cos(maxDegrees * 3.14159265358979 / 180);
    const std::vector<int> t = mesh.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Dir n =
            GeometricNormal(v[static_cast<std::size_t>(t[i])], v[static_cast<std::size_t>(t[i + 1])],
                            v[static_cast<std::size_t>(t[i + 2])]);
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3& corner = normals[static_cast<std::size_t>(t[i + k])];
            const double length = corner.Magnitude();
            const double cos = (n.x * corner.x + n.y * corner.y + n.z * corner.z) / length;
            // The negated comparison also rejects NaN, which a zero-length normal produces in the
            // division above. A triangle without area has cos 0 and fails for any limit below 90
            // degrees.
            if (std::abs(length - 1) > 1e-4 || !(cos >= minCos)) {
                return "triangle " + std::to_string(i / 3) + " at " +
                       Describe(v[static_cast<std::size_t>(t[i])]) + " has corner normal " + Describe(corner);
            }
        }
    }
    return "";
}

int DistinctNormals(const Engine::Mesh& mesh, double degrees) {
    const double minCos = std::cos(degrees * 3.14159265358979 / 180);
    std::vector<Vector3> seen;
    for (const Vector3& n : mesh.normals()) {
        bool known = false;
        for (const Vector3& s : seen) {
            // Compares only with directions already kept, so the order matters: with a limit of 1
            // degree, normals at 0, 0.8 and 1.6 degrees count as two, but as one when 0.8 comes
            // first.
            known = known || Vector3::Dot(n, s) >= minCos;
        }
        if (!known) {
            seen.push_back(n);
        }
    }
    return static_cast<int>(seen.size());
}

std::vector<Plane> TrianglePlanes(const Engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    std::vector<Plane> planes;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3& a = v[static_cast<std::size_t>(t[i])];
        const Dir n =
            GeometricNormal(a, v[static_cast<std::size_t>(t[i + 1])], v[static_cast<std::size_t>(t[i + 2])]);
        // Corner a lies in the plane, so its dot product with n is the offset. A triangle without
        // area gives an all-zero plane, at distance 0 from every point.
        planes.push_back({n.x, n.y, n.z, n.x * a.x + n.y * a.y + n.z * a.z});
    }
    return planes;
}

double MaxOutside(const std::vector<Plane>& planes, const std::vector<Vector3>& points) {
    // Stays at minus infinity when there are no planes or no points.
    double worst = -std::numeric_limits<double>::infinity();
    for (const Plane& plane : planes) {
        for (const Vector3& p : points) {
            worst = std::max(worst, plane.Distance(p));
        }
    }
    return worst;
}

}  // namespace ContentTest
