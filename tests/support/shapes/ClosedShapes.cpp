/*
 * Builds closed triangle meshes and the planes to cut them with, and checks whether a mesh is
 * closed. A Grid, filled at random by RandomBoxes or from bytes by FromBytes, becomes a mesh in
 * CellMesh, while Blob meshes a sampled field instead. Both collect their triangles in a Soup,
 * which shares no corners between triangles, so OpenEdge first has to join corners by position
 * before it can pair up edges. The random builders and Planes draw from the caller's generator, so
 * the order of the draws decides what a given seed produces.
 */
#include "tests/support/shapes/ClosedShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace ClosedShapes {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Triangles with their own corners and flat normals.
struct Soup {
    std::vector<Vector3> positions, normals;
    std::vector<int> indices;

    // The normal follows the winding a, b, c, so a caller that reverses the corners also flips the
    // normal. Each index is the position count before its push, which gives the first triangle 0,
    // 1, 2 and the second 3, 4, 5.
    void Add(const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        for (const Vector3& p : {a, b, c}) {
            indices.push_back(static_cast<int>(positions.size()));
            positions.push_back(p);
            normals.push_back(n);
        }
    }

    // Moves the arrays out, so a Soup can be built only once.
    Mesh Build() {
        Mesh mesh;
        // Taken before the move below, which leaves no dependable size to read.
        const std::size_t count = positions.size();
        mesh.SetVertices(std::move(positions));
        mesh.SetNormals(std::move(normals));
        mesh.SetUVs(0, std::vector<Vector2>(count, Vector2(0.0f, 0.0f)));
        mesh.SetSubMeshCount(1);
        mesh.SetTriangles(std::move(indices), 0);
        return mesh;
    }
};

}  // namespace

// Coordinates outside the grid count as empty, which lets CellMesh ask for the neighbours of
// border cells and close the shape there. The index runs x, then y, then z: with size 4, cell (1,
// 2, 3) is (3 * 4 + 2) * 4 + 1 = 57.
bool Grid::At(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= size || y >= size || z >= size) {
        return false;
    }
    return filled[static_cast<std::size_t>((z * size + y) * size + x)] != 0;
}

// The size must be at least 2: in a grid of one cell the removed box always clears that cell, and
// the loop would never return.
Grid RandomBoxes(std::mt19937& random, int size) {
    Grid grid;
    grid.size = size;
    // The removed boxes can wipe out everything the added ones filled. The loop then starts again
    // from a cleared grid, and because the generator has moved on, the next try differs.
    for (;;) {
        grid.filled.assign(static_cast<std::size_t>(size * size * size), 0);
        const auto box = [&](std::uint8_t value) {
            std::array<int, 3> lo{}, hi{};
            for (std::size_t a = 0; a < 3; ++a) {
                const int p = static_cast<int>(random() % static_cast<unsigned>(size));
                const int q = static_cast<int>(random() % static_cast<unsigned>(size));
                // Both ends are inclusive, so a box is at least one cell thick: draws 3 and 1 give
                // cells 1 to 3, draws 2 and 2 give cell 2 alone.
                lo[a] = std::min(p, q);
                hi[a] = std::max(p, q);
            }
            for (int z = lo[2]; z <= hi[2]; ++z) {
                for (int y = lo[1]; y <= hi[1]; ++y) {
                    for (int x = lo[0]; x <= hi[0]; ++x) {
                        grid.filled[static_cast<std::size_t>((z * size + y) * size + x)] = value;
                    }
                }
            }
        };
        const int added = 2 + static_cast<int>(random() % 3);
        for (int k = 0; k < added; ++k) {
            box(1);
        }
        const int taken = 1 + static_cast<int>(random() % 2);
        for (int k = 0; k < taken; ++k) {
            box(0);
        }
        if (std::count(grid.filled.begin(), grid.filled.end(), 1) > 0) {
            return grid;
        }
    }
}

Mesh CellMesh(const Grid& grid, float step, const Vector3& origin) {
    Soup soup;
    // Corners come from whole lattice coordinates by one formula, so cells that meet at a corner
    // compute exactly the same position for it.
    const auto corner = [&](const std::array<int, 3>& c) {
        return Vector3(origin.x + step * static_cast<float>(c[0]), origin.y + step * static_cast<float>(c[1]),
                       origin.z + step * static_cast<float>(c[2]));
    };
    for (int z = 0; z < grid.size; ++z) {
        for (int y = 0; y < grid.size; ++y) {
            for (int x = 0; x < grid.size; ++x) {
                if (!grid.At(x, y, z)) {
                    continue;
                }
                const std::array<int, 3> cell{x, y, z};
                for (std::size_t a = 0; a < 3; ++a) {
                    for (const int side : {-1, 1}) {
                        std::array<int, 3> next = cell;
                        next[a] += side;
                        // A filled neighbour means the face is inside the shape; leaving it out
                        // keeps only the boundary.
                        if (grid.At(next[0], next[1], next[2])) {
                            continue;
                        }
                        // The face's corners in the plane of axes u, v (u x v = the axis a).
                        const std::size_t u = (a + 1) % 3;
                        const std::size_t v = (a + 2) % 3;
                        std::array<std::array<int, 3>, 4> q;
                        const int steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                        for (std::size_t k = 0; k < 4; ++k) {
                            q[k] = cell;
                            // The face on the positive side lies one lattice step further along a;
                            // the negative one passes through the cell's own corner.
                            q[k][a] += side > 0 ? 1 : 0;
                            q[k][u] += steps[k][0];
                            q[k][v] += steps[k][1];
                        }
                        // The four steps run anticlockwise seen from the positive end of a, so
                        // their normal points along +a. Swapping the second and fourth corners
                        // reverses that for the negative side.
                        if (side < 0) {
                            std::swap(q[1], q[3]);
                        }
                        soup.Add(corner(q[0]), corner(q[1]), corner(q[2]));
                        soup.Add(corner(q[0]), corner(q[2]), corner(q[3]));
                    }
                }
            }
        }
    }
    return soup.Build();
}

Mesh Blob(std::mt19937& random, int cells) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    struct Ball {
        Vector3 centre;
        float radius;
    };
    std::vector<Ball> balls(2 + random() % 3);
    for (Ball& b : balls) {
        b.centre = Vector3(unit(random), unit(random), unit(random)) * 0.45f;
        b.radius = 0.3f + 0.1f * unit(random);
    }
    // One more sample than cells along each axis, because samples sit on the cell corners.
    const int n = cells + 1;
    const float step = 2.0f / static_cast<float>(cells);
    const auto at = [&](int x, int y, int z) {
        return Vector3(-1.0f + step * static_cast<float>(x), -1.0f + step * static_cast<float>(y),
                       -1.0f + step * static_cast<float>(z));
    };
    // Positive inside; the grid's border is outside, so the surface closes.
    std::vector<float> field(static_cast<std::size_t>(n * n * n));
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                float value = -1.0f;
                if (x > 0 && y > 0 && z > 0 && x < cells && y < cells && z < cells) {
                    value = -1.0f;
                    for (const Ball& b : balls) {
                        // A lone ball reaches zero where the distance equals its radius; the
                        // contributions of several add up, so near balls merge. The lower bound on
                        // d2 avoids a division by zero at a ball's centre.
                        const float d2 = (at(x, y, z) - b.centre).SqrMagnitude();
                        value += b.radius * b.radius / std::max(d2, 1e-6f);
                    }
                }
                field[static_cast<std::size_t>((z * n + y) * n + x)] = value;
            }
        }
    }
    Soup soup;
    // The crossing on the edge between samples i and j, computed from the lower index so both tetrahedra
    // that share the edge get the same point.
    const auto crossing = [&](int i, int j) {
        if (j < i) {
            std::swap(i, j);
        }
        const float fi = field[static_cast<std::size_t>(i)];
        const float fj = field[static_cast<std::size_t>(j)];
        // Called only for one sample above zero and one at or below it, so the divisor is never
        // zero and t stays within 0 to 1. Values 3 and -1 give t = 3 / 4, three quarters of the
        // way to j.
        const float t = fi / (fi - fj);
        // Undoes the sample index (z * n + y) * n + x: with n = 5, index 86 gives x = 1, y = 2, z
        // = 3.
        const Vector3 pi = at(i % n, i / n % n, i / (n * n));
        const Vector3 pj = at(j % n, j / n % n, j / (n * n));
        return pi + (pj - pi) * t;
    };
    const auto position = [&](int i) { return at(i % n, i / n % n, i / (n * n)); };
    // The six orders of stepping along the three axes from corner 0 to corner 7, with bit 1 for x,
    // 2 for y and 4 for z. Path {1, 4, 2} gives the tetrahedron 0, 1, 5, 7. Since every cell is
    // split the same way, the diagonals on a face shared by two cells coincide; mixing splits
    // would open cracks.
    static constexpr int kPaths[6][3] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4}, {2, 4, 1}, {4, 1, 2}, {4, 2, 1}};
    for (int z = 0; z < cells; ++z) {
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                const auto sample = [&](int bits) {
                    return ((z + (bits >> 2 & 1)) * n + (y + (bits >> 1 & 1))) * n + (x + (bits & 1));
                };
                for (const auto& path : kPaths) {
                    const std::array<int, 4> tet{sample(0), sample(path[0]), sample(path[0] | path[1]),
                                                 sample(7)};
                    // A value of exactly zero goes to the outside, so every sample has one side
                    // and all tetrahedra around it agree on it.
                    std::vector<int> in, out;
                    for (const int s : tet) {
                        (field[static_cast<std::size_t>(s)] > 0.0f ? in : out).push_back(s);
                    }
                    if (in.empty() || out.empty()) {
                        continue;
                    }
                    // Outward: from the inside corners' centre towards the outside ones'.
                    Vector3 inCentre = Vector3::Zero, outCentre = Vector3::Zero;
                    for (const int s : in) {
                        inCentre += position(s) / static_cast<float>(in.size());
                    }
                    for (const int s : out) {
                        outCentre += position(s) / static_cast<float>(out.size());
                    }
                    const Vector3 outward = outCentre - inCentre;
                    std::vector<Vector3> ring;
                    // One corner apart from the other three cuts three edges, giving a triangle.
                    if (in.size() == 1 || out.size() == 1) {
                        const int lone = in.size() == 1 ? in[0] : out[0];
                        for (const int s : in.size() == 1 ? out : in) {
                            ring.push_back(crossing(lone, s));
                        }
                    } else {
                        // Two against two cuts four edges. In this order neighbouring crossings
                        // share a tetrahedron corner and so lie on a common face; another order
                        // could make the quad cross itself.
                        ring = {crossing(in[0], out[0]), crossing(in[0], out[1]), crossing(in[1], out[1]),
                                crossing(in[1], out[0])};
                    }
                    // The ring's normal (Newell) decides its winding as a whole.
                    Vector3 normal = Vector3::Zero;
                    for (std::size_t k = 0; k < ring.size(); ++k) {
                        normal += Vector3::Cross(ring[k], ring[(k + 1) % ring.size()]);
                    }
                    if (Vector3::Dot(normal, outward) < 0.0f) {
                        std::reverse(ring.begin(), ring.end());
                    }
                    // A fan from the first point: one triangle for a ring of three, two for a ring
                    // of four.
                    for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
                        soup.Add(ring[0], ring[k], ring[k + 1]);
                    }
                }
            }
        }
    }
    return soup.Build();
}

// The three kinds take turns, so a count of 7 gives 3 random, 2 through a vertex and 2 at right
// angles to an axis. The mesh must have vertices, as one is picked by a remainder of their number.
std::vector<Plane> Planes(std::mt19937& random, const Mesh& mesh, int count) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Engine::Bounds& box = mesh.bounds();
    const std::vector<Vector3>& p = mesh.vertices();
    std::vector<Plane> planes;
    for (int k = 0; k < count; ++k) {
        Vector3 normal;
        // Draws again while the vector is shorter than 0.1, which keeps near-zero normals out.
        do {
            normal = Vector3(unit(random), unit(random), unit(random));
        } while (normal.SqrMagnitude() < 0.01f);
        // Drawn on every turn, even when case 0 does not use it; moving it into the cases would
        // change the planes a seed gives.
        const Vector3 vertex = p[random() % p.size()];
        switch (k % 3) {
            case 0:
                planes.emplace_back(
                    normal, box.center + Vector3::Scale(box.extents,
                                                        Vector3(unit(random), unit(random), unit(random))));
                break;
            case 1:
                planes.emplace_back(normal, vertex);
                break;
            default: {
                Vector3 axis = Vector3::Zero;
                // 0 to 2 choose +x, +y, +z and 3 to 5 the opposite directions.
                const int a = static_cast<int>(random() % 6);
                (a % 3 == 0 ? axis.x : a % 3 == 1 ? axis.y : axis.z) = a < 3 ? 1.0f : -1.0f;
                planes.emplace_back(axis, vertex);
                break;
            }
        }
    }
    return planes;
}

// With fewer than five bytes out is left alone; when no cell is filled, out.mesh has already been
// replaced but the plane has not.
bool FromBytes(const std::uint8_t* data, std::size_t size, BytesCase& out) {
    if (size < 5) {
        return false;
    }
    Grid grid;
    grid.size = 2 + data[0] % 4;
    const std::size_t cells = static_cast<std::size_t>(grid.size * grid.size * grid.size);
    grid.filled.assign(cells, 0);
    // Cells beyond the end of the data stay empty. Cell 10 reads bit 2 of byte 6.
    for (std::size_t c = 0; c < cells && 5 + c / 8 < size; ++c) {
        grid.filled[c] = (data[5 + c / 8] >> (c % 8)) & 1;
    }
    const float step = 0.25f;
    out.mesh = CellMesh(grid, step, Vector3(-0.5f, -0.5f, -0.5f));
    if (out.mesh.triangleCount() == 0) {
        return false;
    }
    // Steps of 0.125 from -0.5 to 1.0, so the point may fall on cell borders, in mid-cell or
    // beyond the grid. The same byte also sets the normal: 124 gives the coordinate 0.375 (124 %
    // 13 = 7) and the component 0 (7 % 5 - 2).
    const auto coordinate = [&](std::uint8_t b) { return -0.5f + step * 0.5f * static_cast<float>(b % 13); };
    const auto component = [](std::uint8_t b) {
        return static_cast<float>(static_cast<int>(b >> 4) % 5 - 2);
    };
    Vector3 normal(component(data[1]), component(data[2]), component(data[3]));
    // Three zero components give no direction, so the plane falls back to facing +y. The
    // components are small whole numbers, which makes the exact comparison reliable.
    if (normal.SqrMagnitude() == 0.0f) {
        normal.y = 1.0f;
    }
    out.plane = Plane(normal, Vector3(coordinate(data[1]), coordinate(data[2]), coordinate(data[3])));
    return true;
}

// The tolerance must be above zero, since it sets the cell width that positions are divided by.
std::string OpenEdge(const Mesh& mesh, float tolerance) {
    // Weld: cells twice the tolerance, the first corner met in reach stands for the others.
    const double cell = 2.0 * static_cast<double>(tolerance);
    std::map<std::tuple<long long, long long, long long>, std::vector<int>> cells;
    const std::vector<Vector3>& p = mesh.vertices();
    std::vector<int> weld(p.size(), -1);
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Points within the tolerance differ by at most half a cell per axis, so their rounded
        // cells are the same or adjacent, and the 27 cells searched below are enough. At tolerance
        // 0.01, x = 0.009 falls in cell 0 and x = 0.011 in cell 1, though they are only 0.002
        // apart.
        const long long x = std::llround(p[i].x / cell), y = std::llround(p[i].y / cell),
                        z = std::llround(p[i].z / cell);
        int found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; ++dx) {
            for (long long dy = -1; dy <= 1 && found < 0; ++dy) {
                for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto it = cells.find({x + dx, y + dy, z + dz});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (const int r : it->second) {
                        if ((p[static_cast<std::size_t>(r)] - p[i]).SqrMagnitude() <= tolerance * tolerance) {
                            found = r;
                            break;
                        }
                    }
                }
            }
        }
        if (found < 0) {
            found = static_cast<int>(i);
            // Only corners that stand for others are stored, so later ones are measured against
            // them and not against corners already joined.
            cells[{x, y, z}].push_back(found);
        }
        weld[i] = found;
    }
    // A directed edge counts +1, its reverse -1, on the pair in increasing order.
    std::map<std::pair<int, int>, int> balance;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const int a = weld[static_cast<std::size_t>(t[i + k])];
                const int b = weld[static_cast<std::size_t>(t[i + (k + 1) % 3])];
                // An edge whose ends were joged into one has no direction to count. The other two
                // edges of such a sliver then run to and fro between the same pair and cancel.
                if (a != b) {
                    balance[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
                }
            }
        }
    }
    // Zero also accepts an edge with four faces, two each way. Two faces running the same way
    // leave 2 or -2, and an edge with a single face leaves 1 or -1. The first such edge in index
    // order is reported.
    for (const auto& [edge, count] : balance) {
        if (count != 0) {
            const Vector3& a = p[static_cast<std::size_t>(edge.first)];
            const Vector3& b = p[static_cast<std::size_t>(edge.second)];
            return "edge (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                   ") - (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.z) +
                   ") unmatched " + std::to_string(count);
        }
    }
    return {};
}

}  // namespace ClosedShapes
