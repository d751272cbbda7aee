/*
 * Builds closed meshes whose cut by a plane is known in advance, and checks the cap of a cut piece
 * against the expected section. Shapes collect corners and triangles in a Builder, whose Build
 * uses the signed Volume to settle which way the whole surface faces. Cases pairs each mesh with a
 * plane, the volume on either side and a test for points of the section, which CapOutsideSection
 * then applies to a piece's cap triangles. Mesh coordinates include the offset, while section
 * tests expect it already subtracted.
 */
#include "tests/support/shapes/AnalyticShapes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace AnalyticShapes {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr double kPi = std::numbers::pi;

// Working arrays for one mesh. Add grows positions, normals and uvs together, so an index means
// the same corner in all three, while callers append three entries per triangle to indices. Build
// moves positions out, so a Builder gives one mesh and is then spent.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    // Takes the corner in the shape's own frame, rounds it to float and then adds the offset. The
    // returned index is what callers put into indices.
    int Add(double x, double y, double z, double nx, double ny, double nz, const Vector3& offset) {
        positions.emplace_back(static_cast<float>(x) + offset.x, static_cast<float>(y) + offset.y,
                               static_cast<float>(z) + offset.z);
        normals.emplace_back(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
        uvs.emplace_back(0.0f, 0.0f);
        return static_cast<int>(positions.size()) - 1;
    }

    // Outward: the winding is turned over as a whole when the signed volume says it faces inwards.
    Mesh Build(const Vector3& offset, bool inward = false) {
        Mesh mesh;
        mesh.SetVertices(std::move(positions));
        mesh.SetNormals(normals);
        mesh.SetUVs(0, uvs);
        mesh.SetSubMeshCount(1);
        mesh.SetTriangles(indices, 0);
        // Volume is positive for outward triangles, so by default a negative mesh is turned over,
        // and with inward set a non-negative one. Swapping first and third corners reverses a
        // triangle: 0, 1, 2 becomes 2, 1, 0. All triangles turn together, so they must already
        // agree among themselves; the normals stay as they were added.
        if ((Volume(mesh, offset) < 0.0) != inward) {
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                std::swap(indices[i], indices[i + 2]);
            }
            mesh.SetTriangles(indices, 0);
        }
        return mesh;
    }
};

// Unit cells (x, y, z) of a grid: every face between a cell and no cell, as two triangles.
Mesh Cells(const std::vector<std::array<int, 3>>& cells, const Vector3& offset) {
    const auto filled = [&](int x, int y, int z) {
        for (const auto& c : cells) {
            if (c[0] == x && c[1] == y && c[2] == z) {
                return true;
            }
        }
        return false;
    };
    Builder b;
    for (const auto& c : cells) {
        for (int axis = 0; axis < 3; ++axis) {
            for (const int side : {-1, 1}) {
                std::array<int, 3> n{c[0], c[1], c[2]};
                n[static_cast<std::size_t>(axis)] += side;
                // A face between two listed cells is skipped from both sides, which leaves a
                // closed surface without inner walls. The L of three cells has two such contacts:
                // 18 - 4 = 14 faces remain, or 28 triangles.
                if (filled(n[0], n[1], n[2])) {
                    continue;
                }
                // axis, u and v follow in cyclic order, so u x v points along +axis. For axis 1, u
                // is 2 and v is 0, and z x x = y.
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                std::array<double, 3> normal{0, 0, 0};
                normal[static_cast<std::size_t>(axis)] = side;
                int corner[4];
                // k walks round the face in (u, v): (0,0), (1,0), (1,1), (0,1). Faces do not share
                // corners, so each keeps its own flat normal.
                for (int k = 0; k < 4; ++k) {
                    std::array<double, 3> p{static_cast<double>(c[0]), static_cast<double>(c[1]),
                                            static_cast<double>(c[2])};
                    if (side > 0) {
                        p[static_cast<std::size_t>(axis)] += 1.0;
                    }
                    p[static_cast<std::size_t>(u)] += (k == 1 || k == 2) ? 1.0 : 0.0;
                    p[static_cast<std::size_t>(v)] += (k >= 2) ? 1.0 : 0.0;
                    corner[k] = b.Add(p[0], p[1], p[2], normal[0], normal[1], normal[2], offset);
                }
                // Wound so that (p1 - p0) x (p2 - p0) points along the normal; Build settles the sense.
                if (side > 0) {
                    b.indices.insert(b.indices.end(),
                                     {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
                } else {
                    b.indices.insert(b.indices.end(),
                                     {corner[0], corner[2], corner[1], corner[0], corner[3], corner[2]});
                }
            }
        }
    }
    // Faces were wound alike relative to their normals; the whole is turned over if that was inwards.
    return b.Build(offset);
}

// A UV sphere with an odd number of bands, so the equator holds no corner.
void AddSphere(Builder& b, double radius, int bands, int slices, bool inward, const Vector3& offset) {
    // Start of this sphere's block of corners, which lets two spheres share one Builder. With 33
    // bands and 64 slices a sphere takes 2 + 32 * 64 = 2050 corners, so a second one starts at
    // 2050.
    const int first = static_cast<int>(b.positions.size());
    const double s = inward ? -1.0 : 1.0;
    const int bottom = b.Add(0, -radius, 0, 0, -s, 0, offset);
    for (int i = 1; i < bands; ++i) {
        // With 33 bands, rings 16 and 17 lie at -pi/66 and +pi/66, on either side of y = 0. An
        // even count would put a ring exactly on the cutting plane.
        const double lat = -kPi / 2 + kPi * i / bands;
        for (int j = 0; j < slices; ++j) {
            const double lon = 2 * kPi * (j + 0.5) / slices;
            const double x = std::cos(lat) * std::cos(lon), y = std::sin(lat),
                         z = std::cos(lat) * std::sin(lon);
            b.Add(radius * x, radius * y, radius * z, s * x, s * y, s * z, offset);
        }
    }
    const int top = b.Add(0, radius, 0, 0, s, 0, offset);
    // Rings run from 1 to bands - 1, as the poles are stored apart. The modulo closes each ring:
    // with 64 slices, ring(1, 64) is ring(1, 0).
    const auto ring = [&](int i, int j) { return first + 1 + (i - 1) * slices + (j % slices); };
    std::vector<int> tris;
    for (int j = 0; j < slices; ++j) {
        tris.insert(tris.end(), {bottom, ring(1, j + 1), ring(1, j)});
        tris.insert(tris.end(), {top, ring(bands - 1, j), ring(bands - 1, j + 1)});
        for (int i = 1; i + 1 < bands; ++i) {
            tris.insert(tris.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
            tris.insert(tris.end(), {ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
        }
    }
    // This winding faces outwards; an inward sphere is turned over.
    if (inward) {
        // The two shells of a hollow sphere need opposite windings, so that the cavity's volume is
        // subtracted from the outer one. Build cannot supply this, because it turns both over
        // together.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            std::swap(tris[i], tris[i + 2]);
        }
    }
    b.indices.insert(b.indices.end(), tris.begin(), tris.end());
}

// Bounds are inclusive, and slack widens the box on each side, so points on the outline pass
// despite rounding.
bool InBox(double x, double y, double x0, double y0, double x1, double y1, double slack) {
    return x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack;
}

}  // namespace

// A ring around the y axis: phi goes round the ring and theta round the tube. shift is a fraction
// of one step in both angles. With 32 tube steps, 0.5 puts the first corner at theta = pi/32 and
// none on y = 0, whereas 0 puts corners 0 and 16 there.
Mesh Torus(double major, double minor, int around, int tube, const Vector3& offset, double shift) {
    Builder b;
    for (int a = 0; a < around; ++a) {
        const double phi = 2 * kPi * (a + shift) / around;
        for (int t = 0; t < tube; ++t) {
            const double theta = 2 * kPi * (t + shift) / tube;
            const double nx = std::cos(theta) * std::cos(phi), ny = std::sin(theta),
                         nz = std::cos(theta) * std::sin(phi);
            b.Add(major * std::cos(phi) + minor * nx, minor * ny, major * std::sin(phi) + minor * nz, nx, ny,
                  nz, offset);
        }
    }
    for (int a = 0; a < around; ++a) {
        for (int t = 0; t < tube; ++t) {
            // The modulos join the last ring to the first and the last tube corner to the first,
            // so the surface is closed and its volume well defined.
            const int i = a * tube + t, j = ((a + 1) % around) * tube + t;
            const int i1 = a * tube + (t + 1) % tube, j1 = ((a + 1) % around) * tube + (t + 1) % tube;
            b.indices.insert(b.indices.end(), {i, j, i1, i1, j, j1});
        }
    }
    return b.Build(offset);
}

// Sums the signed tetrahedra from about to every triangle of every sub-mesh. The triangle (1,0,0),
// (0,1,0), (0,0,1) about the origin adds 1 to the sum, a volume of 1/6. For a closed mesh the
// choice of about does not change the exact result; for an open one it does.
double Volume(const Mesh& mesh, const Vector3& about) {
    double sum = 0.0;
    const auto& p = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3& a = p[static_cast<std::size_t>(indices[i])];
            const Vector3& b = p[static_cast<std::size_t>(indices[i + 1])];
            const Vector3& c = p[static_cast<std::size_t>(indices[i + 2])];
            // Subtracted in double before multiplying, so a shape far from the origin does not
            // lose its small volume among large products.
            const double ax = static_cast<double>(a.x) - about.x, ay = static_cast<double>(a.y) - about.y,
                         az = static_cast<double>(a.z) - about.z;
            const double bx = static_cast<double>(b.x) - about.x, by = static_cast<double>(b.y) - about.y,
                         bz = static_cast<double>(b.z) - about.z;
            const double cx = static_cast<double>(c.x) - about.x, cy = static_cast<double>(c.y) - about.y,
                         cz = static_cast<double>(c.z) - about.z;
            sum += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
        }
    }
    return sum / 6.0;
}

// In each case the first volume lies on the side the plane's normal points to, and the second on
// the other side. The box with a hole has normal -z at z = 0.25, so 8 * 0.25 comes before 8 *
// 0.75.
std::vector<Case> Cases(const Vector3& offset) {
    std::vector<Case> cases;
    const auto plane = [&](Vector3 normal, Vector3 point) { return Plane(normal, point + offset); };

    {
        constexpr double R = 1.0, r = 0.4;
        constexpr int kAround = 64, kTube = 32;
        Mesh torus = Torus(R, r, kAround, kTube, offset);
        // Half of the mesh's own volume, as the faceted torus holds less than the smooth formula
        // gives.
        const double half = Volume(torus, offset) / 2;
        // The hole is a polygon in section, and the middle of an edge is nearer the axis than its
        // ends by the factor cos(pi / 64). This lowers the inner limit to about 0.601.
        const double inner = (R - r * std::cos(kPi / kTube)) * std::cos(kPi / kAround);
        cases.push_back({"TorusRing", torus, offset, plane(Vector3(0, 1, 0), Vector3::Zero), half, half,
                         [=](double x, double, double z, double e) {
                             const double rho = std::hypot(x, z);
                             return rho >= inner - e && rho <= R + r + e;
                         }});
        cases.push_back(
            {"TorusAcross", std::move(torus), offset, plane(Vector3(1, 0, 0), Vector3::Zero), half, half,
             [=](double, double y, double z, double e) { return std::hypot(y, std::abs(z) - R) <= r + e; }});
    }
    // Sections at z = 0.25 and y = 1.5: exact in float at any whole offset.
    cases.push_back({"LPrism", Cells({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, offset), offset,
                     plane(Vector3(0, 0, 1), Vector3(0, 0, 0.25f)), 3 * 0.75, 3 * 0.25,
                     [](double x, double y, double, double e) {
                         return InBox(x, y, 0, 0, 2, 1, e) || InBox(x, y, 0, 0, 1, 2, e);
                     }});
    // A T: two concave corners in one outline.
    cases.push_back({"TPrism", Cells({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 0, 0}}, offset), offset,
                     plane(Vector3(0, 0, 1), Vector3(0, 0, 0.25f)), 4 * 0.75, 4 * 0.25,
                     [](double x, double y, double, double e) {
                         return InBox(x, y, 0, 1, 3, 2, e) || InBox(x, y, 1, 0, 2, 1, e);
                     }});
    {
        std::vector<std::array<int, 3>> frame;
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                if (x != 1 || y != 1) {
                    frame.push_back({x, y, 0});
                }
            }
        }
        cases.push_back(
            {"BoxWithHole", Cells(frame, offset), offset, plane(Vector3(0, 0, -1), Vector3(0, 0, 0.25f)),
             8 * 0.25, 8 * 0.75, [](double x, double y, double, double e) {
                 // Slack shrinks the hole while it widens the outer square, so points on either
                 // outline count as inside.
                 return InBox(x, y, 0, 0, 3, 3, e) && !(x > 1 + e && x < 2 - e && y > 1 + e && y < 2 - e);
             }});
    }
    {
        Builder b;
        constexpr int kBands = 33, kSlices = 64;
        AddSphere(b, 1.0, kBands, kSlices, false, offset);
        AddSphere(b, 0.5, kBands, kSlices, true, offset);
        Mesh hollow = b.Build(offset);
        const double half = Volume(hollow, offset) / 2;
        // The equator falls midway between two rings, hence cos(pi / 66), and cos(pi / 64) allows
        // for the middle of an edge. The cavity's limit is about 0.499 rather than 0.5.
        const double inner = 0.5 * std::cos(kPi / (2 * kBands)) * std::cos(kPi / kSlices);
        cases.push_back({"HollowSphere", std::move(hollow), offset, plane(Vector3(0, 1, 0), Vector3::Zero),
                         half, half, [=](double x, double, double z, double e) {
                             const double rho = std::hypot(x, z);
                             return rho >= inner - e && rho <= 1.0 + e;
                         }});
    }
    cases.push_back(
        {"UShape",
         Cells({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 2, 0}, {2, 2, 0}}, offset), offset,
         plane(Vector3(0, 1, 0), Vector3(0, 1.5f, 0)), 2 * 1.5, 3 + 2 * 0.5,
         [](double x, double, double z, double e) {
             // The arms are cut into two separate squares, so a cap that bridges the gap between x
             // = 1 and x = 2 is caught.
             return InBox(x, z, 0, 0, 1, 1, e) || InBox(x, z, 2, 0, 3, 1, e);
         }});
    return cases;
}

// Joins the meshes into one sub-mesh without welding corners. Each mesh must bring one normal per
// vertex, because normals, unlike uvs, are not filled in.
Mesh Merge(const std::vector<Mesh>& meshes) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    for (const Mesh& m : meshes) {
        // Read before the vertices are appended: after a mesh of 4 vertices, index 0 of the next
        // becomes 4.
        const int base = static_cast<int>(positions.size());
        positions.insert(positions.end(), m.vertices().begin(), m.vertices().end());
        normals.insert(normals.end(), m.normals().begin(), m.normals().end());
        if (m.uv().empty()) {
            // positions already includes this mesh, so the resize adds exactly one default uv for
            // each of its vertices.
            uvs.resize(positions.size());
        } else {
            uvs.insert(uvs.end(), m.uv().begin(), m.uv().end());
        }
        for (int s = 0; s < m.subMeshCount(); ++s) {
            for (const int i : m.GetTriangles(s)) {
                indices.push_back(base + i);
            }
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(indices, 0);
    return mesh;
}

// Returns an empty string when every cap triangle's centroid is in the section, also for a cap
// without triangles; otherwise it describes the first one outside. Corners alone would not do:
// (2,1), (1,2), (1,1) all lie on the L's outline, yet the triangle fills its notch, and its
// centroid (1.33, 1.33) is in neither box.
std::string Case::CapOutsideSection(const Engine::Mesh& piece, int capSubMesh) const {
    // A few float steps of the coordinates (a unit step at 1000 is 6e-5).
    const double slack = 1e-6 + 4e-7 * offset.Magnitude();
    const std::vector<int>& indices = piece.GetTriangles(capSubMesh);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        double centroid[3] = {0, 0, 0};
        for (std::size_t k = 0; k < 3; ++k) {
            const Engine::Vector3& p = piece.vertices()[static_cast<std::size_t>(indices[i + k])];
            // The offset is taken off in double, which brings the centroid into the frame that
            // inSection and the reported message use.
            centroid[0] += (static_cast<double>(p.x) - offset.x) / 3;
            centroid[1] += (static_cast<double>(p.y) - offset.y) / 3;
            centroid[2] += (static_cast<double>(p.z) - offset.z) / 3;
        }
        if (!inSection(centroid[0], centroid[1], centroid[2], slack)) {
            return "cap triangle centred at " + std::to_string(centroid[0]) + ", " +
                   std::to_string(centroid[1]) + ", " + std::to_string(centroid[2]);
        }
    }
    return {};
}

}  // namespace AnalyticShapes
