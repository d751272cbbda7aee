#include "engine/physics/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include <LinearMath/btConvexHullComputer.h>

namespace Engine {

namespace {

// Runs Bullet's hull computer over the points.
void ComputeHull(std::span<const Vector3> points, btConvexHullComputer& hull) {
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (const Vector3& p : points) {
        coords.insert(coords.end(), {p.x, p.y, p.z});
    }
    hull.compute(coords.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(points.size()), 0, 0);
}

// The volume (times 6) lost by dropping a hull vertex: the cone from the vertex over the polygon of
// its neighbours. Also collects the neighbours.
double RemovalCost(const btConvexHullComputer& hull, const btConvexHullComputer::Edge& first,
                   std::span<const Vector3> points, std::vector<int>& neighbours) {
    neighbours.clear();
    const btConvexHullComputer::Edge* edge = &first;
    do {
        neighbours.push_back(edge->getTargetVertex());
        edge = edge->getNextEdgeOfVertex();
    } while (edge != &first);

    const auto at = [&](int v) { return points[static_cast<std::size_t>(hull.original_vertex_index[v])]; };
    Vector3 centre;
    for (int n : neighbours) {
        centre += at(n);
    }
    centre /= static_cast<float>(neighbours.size());
    Vector3 area;
    for (std::size_t i = 0; i < neighbours.size(); ++i) {
        area +=
            Vector3::Cross(at(neighbours[i]) - centre, at(neighbours[(i + 1) % neighbours.size()]) - centre);
    }
    return std::abs(static_cast<double>(Vector3::Dot(at(first.getSourceVertex()) - centre, area)));
}

// Twice the area of the triangle, in double.
double TriangleArea(const std::array<double, 3>& a, const std::array<double, 3>& b,
                    const std::array<double, 3>& c) {
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    const double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    return std::sqrt(x * x + y * y + z * z);
}

// About `target` points: per cell of a cubic grid over the bounds, the point farthest from the centre
// (the one that matters most to the hull). Cells are visited in grid order, so the result is stable.
std::vector<Vector3> Cluster(const std::vector<Vector3>& points, int target) {
    Vector3 low = points.front();
    Vector3 high = low;
    for (const Vector3& p : points) {
        low = Vector3::Min(low, p);
        high = Vector3::Max(high, p);
    }
    const Vector3 size = high - low;
    const float extent = std::max({size.x, size.y, size.z});
    if (!(extent > 0.0f)) {
        return points;
    }
    // A closed surface in an n^3 grid occupies about 3 n^2 cells.
    const int n = std::max(2, static_cast<int>(std::lround(std::sqrt(target / 3.0))));
    const float perCell = static_cast<float>(n) / extent;
    const Vector3 centre = (low + high) * 0.5f;
    const auto cellOf = [&](float value, float origin) {
        return std::clamp(static_cast<int>((value - origin) * perCell), 0, n - 1);
    };
    std::vector<int> best(
        static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * static_cast<std::size_t>(n), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        const std::size_t cell = (static_cast<std::size_t>(cellOf(p.z, low.z)) * static_cast<std::size_t>(n) +
                                  static_cast<std::size_t>(cellOf(p.y, low.y))) *
                                     static_cast<std::size_t>(n) +
                                 static_cast<std::size_t>(cellOf(p.x, low.x));
        int& slot = best[cell];
        if (slot < 0 ||
            (p - centre).SqrMagnitude() > (points[static_cast<std::size_t>(slot)] - centre).SqrMagnitude()) {
            slot = static_cast<int>(i);
        }
    }
    std::vector<Vector3> kept;
    for (int index : best) {
        if (index >= 0) {
            kept.push_back(points[static_cast<std::size_t>(index)]);
        }
    }
    return kept;
}

}  // namespace

ConvexHull ConvexHull::Compute(std::span<const Vector3> points, int maxFaces) {
    ConvexHull result;
    if (points.empty()) {
        return result;
    }
    // A closed hull of V vertices has up to 2V - 4 faces: large inputs are first thinned to about twice
    // the vertices the result can keep, so the exact hull runs on few points.
    std::vector<Vector3> current(points.begin(), points.end());
    const int clusterTarget = 2 * (std::max(maxFaces, 4) / 2 + 2);
    if (current.size() > static_cast<std::size_t>(2 * clusterTarget)) {
        current = Cluster(current, clusterTarget);
    }
    btConvexHullComputer hull;
    std::vector<int> neighbours;
    for (;;) {
        ComputeHull(current, hull);
        const int vertexCount = hull.vertices.size();
        const int faceCount = hull.faces.size();
        if (faceCount <= maxFaces || vertexCount <= 4) {
            result._vertices.reserve(static_cast<std::size_t>(vertexCount));
            for (int v = 0; v < vertexCount; ++v) {
                result._vertices.push_back(current[static_cast<std::size_t>(hull.original_vertex_index[v])]);
            }
            result._faceCount = faceCount;
            return result;
        }

        // One outgoing edge per hull vertex.
        std::vector<const btConvexHullComputer::Edge*> firstEdge(static_cast<std::size_t>(vertexCount));
        for (int e = 0; e < hull.edges.size(); ++e) {
            auto& slot = firstEdge[static_cast<std::size_t>(hull.edges[e].getSourceVertex())];
            if (slot == nullptr) {
                slot = &hull.edges[e];
            }
        }
        std::vector<double> cost(static_cast<std::size_t>(vertexCount));
        std::vector<std::vector<int>> rings(static_cast<std::size_t>(vertexCount));
        for (int v = 0; v < vertexCount; ++v) {
            cost[static_cast<std::size_t>(v)] =
                RemovalCost(hull, *firstEdge[static_cast<std::size_t>(v)], current, neighbours);
            rings[static_cast<std::size_t>(v)] = neighbours;
        }
        std::vector<int> order(static_cast<std::size_t>(vertexCount));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return cost[static_cast<std::size_t>(a)] < cost[static_cast<std::size_t>(b)];
        });

        // Each dropped vertex removes about two triangles. No two neighbours go in one round, so each
        // cost stays valid for its round.
        const int wanted = std::clamp((faceCount - maxFaces + 1) / 2, 1, vertexCount / 2);
        std::vector<char> dropped(static_cast<std::size_t>(vertexCount), 0);
        std::vector<char> blocked(static_cast<std::size_t>(vertexCount), 0);
        int count = 0;
        for (int v : order) {
            if (count == wanted) {
                break;
            }
            if (blocked[static_cast<std::size_t>(v)] != 0) {
                continue;
            }
            dropped[static_cast<std::size_t>(v)] = 1;
            ++count;
            for (int n : rings[static_cast<std::size_t>(v)]) {
                blocked[static_cast<std::size_t>(n)] = 1;
            }
        }
        std::vector<Vector3> kept;
        kept.reserve(static_cast<std::size_t>(vertexCount - count));
        for (int v = 0; v < vertexCount; ++v) {
            if (dropped[static_cast<std::size_t>(v)] == 0) {
                kept.push_back(current[static_cast<std::size_t>(hull.original_vertex_index[v])]);
            }
        }
        current = std::move(kept);
    }
}

std::vector<std::array<int, 3>> ConvexHull::Triangles(std::span<const Vector3> points) {
    if (points.size() < 4) {
        return {};
    }
    btConvexHullComputer hull;
    ComputeHull(points, hull);
    // A flat hull has two faces, back to back; a line or a point none.
    if (hull.faces.size() < 4) {
        return {};
    }
    const auto at = [&](int v) {
        const Vector3& p = points[static_cast<std::size_t>(hull.original_vertex_index[v])];
        return std::array<double, 3>{p.x, p.y, p.z};
    };
    std::array<double, 3> inside{0, 0, 0};
    for (int v = 0; v < hull.vertices.size(); ++v) {
        const auto p = at(v);
        for (int k = 0; k < 3; ++k) {
            inside[static_cast<std::size_t>(k)] +=
                p[static_cast<std::size_t>(k)] / static_cast<double>(hull.vertices.size());
        }
    }

    std::vector<std::array<int, 3>> triangles;
    std::vector<int> polygon;
    for (int f = 0; f < hull.faces.size(); ++f) {
        polygon.clear();
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        do {
            polygon.push_back(edge->getSourceVertex());
            edge = edge->getNextEdgeOfFace();
        } while (edge != first);
        // The polygon's area vector (Newell), in double: its direction against the way to the inside
        // settles the winding for the whole face.
        std::array<double, 3> area{0, 0, 0};
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const auto a = at(polygon[i]);
            const auto b = at(polygon[(i + 1) % polygon.size()]);
            area[0] += (a[1] - b[1]) * (a[2] + b[2]);
            area[1] += (a[2] - b[2]) * (a[0] + b[0]);
            area[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        const auto corner = at(polygon[0]);
        const double outward = area[0] * (corner[0] - inside[0]) + area[1] * (corner[1] - inside[1]) +
                               area[2] * (corner[2] - inside[2]);
        if (outward < 0) {
            std::reverse(polygon.begin(), polygon.end());
        }
        // Fanned from the corner whose thinnest triangle is the widest: a face that is flat only to
        // within the computer's rounding then gets no sliver whose plane tilts away from the face.
        const std::size_t n = polygon.size();
        std::size_t apex = 0;
        double bestThinnest = -1;
        for (std::size_t a = 0; a < n; ++a) {
            double thinnest = std::numeric_limits<double>::infinity();
            for (std::size_t i = 1; i + 1 < n; ++i) {
                thinnest = std::min(thinnest, TriangleArea(at(polygon[a]), at(polygon[(a + i) % n]),
                                                           at(polygon[(a + i + 1) % n])));
            }
            if (thinnest > bestThinnest) {
                bestThinnest = thinnest;
                apex = a;
            }
        }
        for (std::size_t i = 1; i + 1 < n; ++i) {
            triangles.push_back({hull.original_vertex_index[polygon[apex]],
                                 hull.original_vertex_index[polygon[(apex + i) % n]],
                                 hull.original_vertex_index[polygon[(apex + i + 1) % n]]});
        }
    }
    return triangles;
}

}  // namespace Engine
