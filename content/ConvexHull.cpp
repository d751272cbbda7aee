/*
 * Grows a hull outward from a tetrahedron of four input points. Run finds that seed, fixes a
 * reference point inside it, adds its four faces, then feeds in the remaining points; each one
 * outside removes the faces it can see and is joined to the rim of the hole. Faces hold point
 * indices, so the result refers directly to the caller's span. The reference point must be set
 * before the first face is added, since the seed faces are turned away from it. Faces pile up in
 * the builder, so one instance serves one run.
 */
#include "content/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace Content {

namespace {

struct Point {
    double x = 0, y = 0, z = 0;
};

Point operator-(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point Cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point& a) {
    return std::sqrt(Dot(a, a));
}

// A triangle and its plane: Dot(normal, p) - offset is the signed distance of p, positive on the
// outer side.
struct Face {
    std::array<int, 3> v;
    Point normal;  ///< Unit, outward.
    double offset = 0;
    bool alive = true;
};

class Builder {
public:
    explicit Builder(std::span<const Engine::Vector3> input) {
        for (const Engine::Vector3& p : input) {
            _points.push_back({p.x, p.y, p.z});
        }
        double extent = 0;
        for (const Point& p : _points) {
            extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
        // The tolerance follows the largest absolute coordinate but never drops below 1e-9: points
        // reaching 50 get 5e-8, points reaching 0.5 still get 1e-9.
        _tolerance = 1e-9 * std::max(extent, 1.0);
    }

    std::vector<std::array<int, 3>> Run() {
        std::array<int, 4> seed{};
        if (!FindSeed(seed)) {
            return {};
        }
        // The centroid lies strictly inside the tetrahedron, and since the hull only grows it
        // stays inside.
        _inside = {0, 0, 0};
        for (int i : seed) {
            _inside.x += _points[Index(i)].x / 4;
            _inside.y += _points[Index(i)].y / 4;
            _inside.z += _points[Index(i)].z / 4;
        }
        AddFace(seed[0], seed[1], seed[2]);
        AddFace(seed[0], seed[1], seed[3]);
        AddFace(seed[0], seed[2], seed[3]);
        AddFace(seed[1], seed[2], seed[3]);
        for (int p = 0; p < static_cast<int>(_points.size()); ++p) {
            if (std::find(seed.begin(), seed.end(), p) == seed.end()) {
                AddPoint(p);
            }
        }
        std::vector<std::array<int, 3>> out;
        for (const Face& f : _faces) {
            if (f.alive) {
                out.push_back(f.v);
            }
        }
        return out;
    }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    // Four points spanning a tetrahedron of clear volume: the extremes along x, then the farthest from
    // their line, then from their plane.
    bool FindSeed(std::array<int, 4>& seed) const {
        const int n = static_cast<int>(_points.size());
        if (n < 4) {
            return false;
        }
        // If all x are equal, a and b both stay 0, ab is zero and no c is found; such points share
        // a plane, so failing is correct.
        int a = 0, b = 0;
        for (int i = 1; i < n; ++i) {
            if (_points[Index(i)].x < _points[Index(a)].x) {
                a = i;
            }
            if (_points[Index(i)].x > _points[Index(b)].x) {
                b = i;
            }
        }
        const Point ab = _points[Index(b)] - _points[Index(a)];
        int c = -1;
        double best = _tolerance;
        for (int i = 0; i < n; ++i) {
            const double d = Length(Cross(ab, _points[Index(i)] - _points[Index(a)]));
            if (d > best) {
                best = d;
                c = i;
            }
        }
        if (c < 0) {
            return false;
        }
        const Point normal = Cross(ab, _points[Index(c)] - _points[Index(a)]);
        int d = -1;
        // Below, h is the distance from the plane times the length of the normal, so the threshold
        // carries the same factor.
        best = _tolerance * Length(normal);
        for (int i = 0; i < n; ++i) {
            const double h = std::abs(Dot(normal, _points[Index(i)] - _points[Index(a)]));
            if (h > best) {
                best = h;
                d = i;
            }
        }
        if (d < 0) {
            return false;
        }
        seed = {a, b, c, d};
        return true;
    }

    // Adds the face with its winding turned outward (away from the seed's centroid).
    void AddFace(int a, int b, int c) {
        Point normal = Cross(_points[Index(b)] - _points[Index(a)], _points[Index(c)] - _points[Index(a)]);
        // A normal leaning towards the inside means the winding is backwards; swapping two corners
        // and negating the normal must go together.
        if (Dot(normal, _inside - _points[Index(a)]) > 0) {
            std::swap(b, c);
            normal = {-normal.x, -normal.y, -normal.z};
        }
        PushFace(a, b, c, normal);
    }

    // Takes the winding as given and accepts a normal of any length. The offset is computed after
    // scaling, so it is a true distance.
    void PushFace(int a, int b, int c, Point normal) {
        // A degenerate face keeps a zero normal: nothing ever sees it, and the surface stays closed.
        const double length = Length(normal);
        if (length > 0) {
            normal = {normal.x / length, normal.y / length, normal.z / length};
        }
        _faces.push_back({{a, b, c}, normal, Dot(normal, _points[Index(a)]), true});
    }

    // Extends the hull to take in point p, or leaves it unchanged when no face sees p, as for
    // interior points and duplicates of hull corners.
    void AddPoint(int p) {
        const Point& point = _points[Index(p)];
        std::vector<std::size_t> visible;
        for (std::size_t f = 0; f < _faces.size(); ++f) {
            if (_faces[f].alive && Dot(_faces[f].normal, point) - _faces[f].offset > _tolerance) {
                visible.push_back(f);
            }
        }
        if (visible.empty()) {
            return;
        }
        // Horizon: edges of visible faces whose reverse belongs to no visible face.
        std::set<std::pair<int, int>> edges;
        for (std::size_t f : visible) {
            const auto& v = _faces[f].v;
            for (int k = 0; k < 3; ++k) {
                // Neighbouring faces run along their shared edge in opposite directions. An edge
                // between two visible faces therefore appears here both ways, while a rim edge
                // appears once.
                edges.insert({v[Index(k)], v[Index((k + 1) % 3)]});
            }
            _faces[f].alive = false;
        }
        _dead += visible.size();
        for (const auto& edge : edges) {
            if (!edges.contains({edge.second, edge.first})) {
                // Keeping the edge's direction keeps the winding consistent with the surviving faces.
                const Point normal = Cross(_points[Index(edge.second)] - _points[Index(edge.first)],
                                           point - _points[Index(edge.first)]);
                PushFace(edge.first, edge.second, p, normal);
            }
        }
        // Dead faces are dropped once they are the majority, keeping the scans short.
        if (_dead * 2 > _faces.size()) {
            // Erasing shifts the face indices, so it has to wait until `visible` is no longer
            // needed.
            std::erase_if(_faces, [](const Face& f) { return !f.alive; });
            _dead = 0;
        }
    }

    std::vector<Point> _points;
    std::vector<Face> _faces;
    std::size_t _dead = 0;
    Point _inside;
    double _tolerance = 0;
};

}  // namespace

std::vector<std::array<int, 3>> ConvexHull::Triangles(std::span<const Engine::Vector3> points) {
    return Builder(points).Run();
}

}  // namespace Content
