#include "engine/mesh/RegionTriangulator.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/math/Mathf.h"

namespace {

// Length of (x, y) from the correctly rounded square root alone, so every C library gives the same.
double Length2d(double x, double y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

namespace Engine {

namespace {

// Two unit axes of the plane of `normal`, (u, v, n) right-handed, in double precision; a zero or
// non-finite normal is taken as +z.
struct PlaneAxes {
    double ux, uy, uz, vx, vy, vz;
};

// Normalises the normal, takes the coordinate axis least aligned with it, removes that axis's part
// along the normal to get u, and sets v = n x u. For (0, 0, 2) this gives n = (0, 0, 1), u = (1,
// 0, 0) and v = (0, 1, 0).
PlaneAxes AxesOf(const Vector3& normal) {
    double nx = normal.x, ny = normal.y, nz = normal.z;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A NaN length fails the first test and an infinite one the second. The squares are taken in
    // double, where those of a finite float normal neither overflow nor vanish.
    if (length > 0.0 && std::isfinite(length)) {
        nx /= length;
        ny /= length;
        nz /= length;
    } else {
        nx = 0.0;
        ny = 0.0;
        nz = 1.0;
    }
    double rx = 0.0, ry = 0.0, rz = 0.0;
    // The smallest component of a unit vector is at most 0.577 in size, so at least 0.816 of the
    // chosen axis is left after the projection and the division by uLength stays well conditioned.
    // Ties go to x, then y, so equal normals get equal axes.
    if (std::abs(nx) <= std::abs(ny) && std::abs(nx) <= std::abs(nz)) {
        rx = 1.0;
    } else if (std::abs(ny) <= std::abs(nz)) {
        ry = 1.0;
    } else {
        rz = 1.0;
    }
    const double along = rx * nx + ry * ny + rz * nz;
    double ux = rx - nx * along, uy = ry - ny * along, uz = rz - nz * along;
    const double uLength = std::sqrt(ux * ux + uy * uy + uz * uz);
    ux /= uLength;
    uy /= uLength;
    uz /= uLength;
    return {ux, uy, uz, ny * uz - nz * uy, nz * ux - nx * uz, nx * uy - ny * ux};
}

// Twice the signed area of o, a, b: positive when o -> a -> b turns left (counter-clockwise).
template <class P>
double Cross(const P& o, const P& a, const P& b) {
    // For o (0, 0), a (2, 0) and b (0, 3) this is 2 * 3 - 0 * 0 = 6, twice the triangle's area of
    // 3.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inclusive: a point on an edge of the triangle counts as inside. Either winding.
template <class P>
bool InTriangle(const P& a, const P& b, const P& c, double px, double py) {
    const struct { double x, y; } p{px, py};
    // Each value tells on which side of one edge the point lies. Mixed signs put it outside; a
    // zero counts for neither sign, which is what makes the edges inclusive and the winding
    // irrelevant.
    const double d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const double d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    const bool negative = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
    const bool positive = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
    return !(negative && positive);
}

struct Point2 {
    double x, y;
};

}  // namespace

void RegionTriangulator::Build(std::span<const Vector3> points, std::span<const std::vector<int>> outlines,
                               const Vector3& normal) {
    _outlines.clear();
    _outlines.resize(outlines.size());
    _regions.clear();

    // Two unit axes of the plane, (u, v, n) right-handed, in double precision.
    const PlaneAxes axes = AxesOf(normal);
    const double ux = axes.ux, uy = axes.uy, uz = axes.uz, vx = axes.vx, vy = axes.vy, vz = axes.vz;

    // Coordinates relative to one of the points keep their precision far from the origin.
    const Vector3* origin = nullptr;
    for (const std::vector<int>& outline : outlines) {
        if (!outline.empty()) {
            origin = &points[static_cast<std::size_t>(outline.front())];
            break;
        }
    }
    if (origin == nullptr) {
        return;
    }
    const double ox = origin->x, oy = origin->y, oz = origin->z;
    _magnitude = 0.0;
    for (std::size_t o = 0; o < outlines.size(); ++o) {
        Outline& target = _outlines[o];
        target.corners.clear();
        target.corners.reserve(outlines[o].size());
        for (const int index : outlines[o]) {
            const Vector3& p = points[static_cast<std::size_t>(index)];
            _magnitude = std::max({_magnitude, static_cast<double>(std::abs(p.x)),
                                   static_cast<double>(std::abs(p.y)), static_cast<double>(std::abs(p.z))});
            const double dx = p.x - ox, dy = p.y - oy, dz = p.z - oz;
            const Corner corner{dx * ux + dy * uy + dz * uz, dx * vx + dy * vy + dz * vz, index};
            if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) {
                continue;
            }
            if (!target.corners.empty() && target.corners.back().x == corner.x &&
                target.corners.back().y == corner.y) {
                continue;
            }
            target.corners.push_back(corner);
        }
        while (target.corners.size() > 1 && target.corners.back().x == target.corners.front().x &&
               target.corners.back().y == target.corners.front().y) {
            target.corners.pop_back();
        }
        MergeNearCorners(target.corners, points);
        double area = 0.0;
        target.minX = target.minY = std::numeric_limits<double>::infinity();
        target.maxX = target.maxY = -std::numeric_limits<double>::infinity();
        const std::size_t k = target.corners.size();
        for (std::size_t i = 0; i < k; ++i) {
            const Corner& a = target.corners[i];
            const Corner& b = target.corners[(i + 1) % k];
            area += a.x * b.y - b.x * a.y;
            target.minX = std::min(target.minX, a.x);
            target.minY = std::min(target.minY, a.y);
            target.maxX = std::max(target.maxX, a.x);
            target.maxY = std::max(target.maxY, a.y);
        }
        target.area = 0.5 * area;
    }

    // Nesting: larger outlines first; an outline's parent is the smallest larger one around it. Outlines
    // no wider than the noise of their coordinates (a sliver between two copies of one edge) bound no area.
    std::vector<int> order;
    for (std::size_t o = 0; o < _outlines.size(); ++o) {
        const Outline& outline = _outlines[o];
        const std::size_t k = outline.corners.size();
        if (k < 3) {
            continue;
        }
        double perimeter = 0.0;
        for (std::size_t i = 0; i < k; ++i) {
            const Corner& a = outline.corners[i];
            const Corner& b = outline.corners[(i + 1) % k];
            perimeter += Length2d(b.x - a.x, b.y - a.y);
        }
        if (std::abs(outline.area) > Noise(outline) * perimeter) {
            order.push_back(static_cast<int>(o));
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::abs(_outlines[static_cast<std::size_t>(a)].area) >
               std::abs(_outlines[static_cast<std::size_t>(b)].area);
    });
    std::vector<int> parent(_outlines.size(), -1);
    std::vector<int> depth(_outlines.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int inner = order[i];
        for (std::size_t j = i; j-- > 0;) {
            const int around = order[j];
            if (Contains(_outlines[static_cast<std::size_t>(around)],
                         _outlines[static_cast<std::size_t>(inner)])) {
                parent[static_cast<std::size_t>(inner)] = around;
                break;
            }
        }
        const int p = parent[static_cast<std::size_t>(inner)];
        depth[static_cast<std::size_t>(inner)] = p >= 0 ? depth[static_cast<std::size_t>(p)] + 1 : 0;
    }
    std::vector<int> regionOf(_outlines.size(), -1);
    for (std::size_t o = 0; o < _outlines.size(); ++o) {
        if (depth[o] >= 0 && depth[o] % 2 == 0) {
            regionOf[o] = static_cast<int>(_regions.size());
            _regions.push_back(Region{static_cast<int>(o), {}});
        }
    }
    for (std::size_t o = 0; o < _outlines.size(); ++o) {
        if (depth[o] >= 0 && depth[o] % 2 == 1) {
            _regions[static_cast<std::size_t>(regionOf[static_cast<std::size_t>(parent[o])])].holes.push_back(
                static_cast<int>(o));
        }
    }
}

void RegionTriangulator::MergeNearCorners(std::vector<Corner>& corners, std::span<const Vector3> points) {
    if (corners.size() < 2) {
        return;
    }
    double magnitude = 0.0;
    double minX = corners.front().x, maxX = minX, minY = corners.front().y, maxY = minY;
    for (const Corner& c : corners) {
        const Vector3& p = points[static_cast<std::size_t>(c.index)];
        magnitude = std::max({magnitude, static_cast<double>(std::abs(p.x)),
                              static_cast<double>(std::abs(p.y)), static_cast<double>(std::abs(p.z))});
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const double tolerance = 16.0 * FLT_EPSILON * (magnitude + std::max(maxX - minX, maxY - minY));
    const auto near = [&](const Corner& a, const Corner& b) {
        return Length2d(a.x - b.x, a.y - b.y) <= tolerance;
    };
    std::size_t kept = 1;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (!near(corners[i], corners[kept - 1])) {
            corners[kept++] = corners[i];
        }
    }
    while (kept > 1 && near(corners[kept - 1], corners.front())) {
        --kept;
    }
    corners.resize(kept);
}

bool RegionTriangulator::Contains(const Outline& around, const Outline& inside) const {
    if (inside.minX < around.minX || inside.maxX > around.maxX || inside.minY < around.minY ||
        inside.maxY > around.maxY) {
        return false;
    }
    // Points of the inner outline vote: corners spread round it, then its other corners, then its
    // edges' midpoints. A point on the other's boundary (outlines touching at a corner or along an edge)
    // says nothing either way and is passed over; three votes decide, so a stray one cannot alone.
    const std::size_t k = inside.corners.size();
    const std::size_t n = around.corners.size();
    const double noise = Noise(around);
    int votes = 0;
    int voters = 0;
    // 1 inside, 0 outside, -1 on the boundary.
    const auto side = [&](double px, double py) {
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Corner& a = around.corners[i];
            const Corner& b = around.corners[j];
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double length2 = ex * ex + ey * ey;
            const double t =
                length2 > 0.0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / length2, 0.0, 1.0) : 0.0;
            if (Length2d(a.x + t * ex - px, a.y + t * ey - py) <= noise) {
                return -1;
            }
            if ((a.y > py) != (b.y > py)) {
                const double x = a.x + (py - a.y) * ex / ey;
                if (px < x) {
                    in = !in;
                }
            }
        }
        return in ? 1 : 0;
    };
    const auto vote = [&](double px, double py) {
        const int s = side(px, py);
        if (s >= 0) {
            votes += s;
            ++voters;
        }
        return voters == 3;
    };
    // At most this many points are tried: outlines sharing long runs of points are rare, and then the
    // votes gathered so far decide.
    constexpr int kTries = 24;
    int tries = 0;
    for (int s = 0; s < 3 && tries < kTries; ++s, ++tries) {
        const Corner& p = inside.corners[k * static_cast<std::size_t>(s) / 3];
        if (vote(p.x, p.y)) {
            return votes >= 2;
        }
    }
    for (std::size_t i = 0; i < k && tries < kTries; ++i) {
        if (i == 0 || i == k / 3 || i == 2 * k / 3) {
            continue;
        }
        ++tries;
        if (vote(inside.corners[i].x, inside.corners[i].y)) {
            return votes >= 2;
        }
    }
    for (std::size_t i = 0; i < k && tries < kTries; ++i, ++tries) {
        const Corner& a = inside.corners[i];
        const Corner& b = inside.corners[(i + 1) % k];
        if (vote(0.5 * (a.x + b.x), 0.5 * (a.y + b.y))) {
            return votes >= 2;
        }
    }
    return 2 * votes > voters;
}

// Absolute values are used because the stored areas keep the sign of the input winding. A 10 x 10
// square with a 4 x 4 hole gives 100 - 16 = 84; an island in the hole is a region itself and is
// added in its own turn.
double RegionTriangulator::Area() const {
    double area = 0.0;
    for (const Region& region : _regions) {
        area += std::abs(_outlines[static_cast<std::size_t>(region.outer)].area);
        for (const int hole : region.holes) {
            area -= std::abs(_outlines[static_cast<std::size_t>(hole)].area);
        }
    }
    return area;
}

// Sixteen float steps at the scale of the coordinates: the arithmetic here is in double, but the
// points came in as floats and carry float rounding. Coordinates up to 100 and an extent of 10
// give 16 * 1.19e-7 * 110, about 2.1e-4.
double RegionTriangulator::Noise(const Outline& outline) const {
    const double extent = std::max(outline.maxX - outline.minX, outline.maxY - outline.minY);
    return 16.0 * FLT_EPSILON * (_magnitude + extent);
}

bool RegionTriangulator::IsConvex(int outline) const {
    const Outline& o = _outlines[static_cast<std::size_t>(outline)];
    const std::size_t k = o.corners.size();
    // Three corners cannot be dented, and an outline without area has no sense of turning to test
    // its corners against.
    if (k < 4 || o.area == 0.0) {
        return true;
    }
    // Convex within noise when the outline's area is its convex hull's, short of what corners off by a
    // few float steps along its perimeter could take away or add (going round twice doubles the area),
    // and no corner is dented in by more than those steps.
    std::vector<Point2> sorted(k);
    double perimeter = 0.0;
    for (std::size_t i = 0; i < k; ++i) {
        sorted[i] = {o.corners[i].x, o.corners[i].y};
        const Corner& next = o.corners[(i + 1) % k];
        perimeter += Length2d(next.x - o.corners[i].x, next.y - o.corners[i].y);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain over the sorted corners: the first pass builds the lower hull from left to
    // right, the second the upper hull back again. Corners in line with their neighbours are
    // popped too. Each pass adds at most one entry per corner, so 2 * k entries are enough.
    std::vector<Point2> hull(2 * k);
    std::size_t h = 0;
    for (std::size_t i = 0; i < k; ++i) {
        while (h >= 2 && Cross(hull[h - 2], hull[h - 1], sorted[i]) <= 0.0) {
            --h;
        }
        hull[h++] = sorted[i];
    }
    // Starts at the last corner but one, since the last already ends the lower hull, and lower
    // keeps this pass from popping the lower hull's corners. It finishes on sorted[0], so the hull
    // ends with its own first point and the area loop needs no wrap-around.
    for (std::size_t i = k - 1, lower = h + 1; i-- > 0;) {
        while (h >= lower && Cross(hull[h - 2], hull[h - 1], sorted[i]) <= 0.0) {
            --h;
        }
        hull[h++] = sorted[i];
    }
    double hullArea = 0.0;
    for (std::size_t i = 0; i + 1 < h; ++i) {
        hullArea += hull[i].x * hull[i + 1].y - hull[i + 1].x * hull[i].y;
    }
    hullArea *= 0.5;
    const double noise = Noise(o);
    // An L made of a 2 x 2 square less a 1 x 1 corner has area 3 and a hull of 3.5; the gap of 0.5
    // is far above the noise at that size.
    if (std::abs(hullArea - std::abs(o.area)) > noise * perimeter) {
        return false;
    }
    // Nor may a single corner lie inside the line through its neighbours by more than the noise.
    const double sense = o.area > 0.0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i < k; ++i) {
        const Corner& a = o.corners[(i + k - 1) % k];
        const Corner& b = o.corners[i];
        const Corner& c = o.corners[(i + 1) % k];
        const double turn = sense * Cross(a, b, c);
        if (turn >= 0.0) {
            continue;
        }
        const double chord = Length2d(c.x - a.x, c.y - a.y);
        // Twice the triangle's area divided by its base is its height, here the distance of b from
        // the line through a and c. For a (0, 0), b (2, 1), c (4, 0) the turn is -4 and the chord
        // 4, so b is dented in by 1.
        const double depth = chord > 0.0 ? -turn / chord : Length2d(b.x - a.x, b.y - a.y);
        if (depth > noise) {
            return false;
        }
    }
    return true;
}

void RegionTriangulator::Triangulate(const Region& region, std::vector<int>& triangles) {
    _nodes.clear();
    const Outline& outer = _outlines[static_cast<std::size_t>(region.outer)];
    // A ring of `outline`'s corners, counter-clockwise or clockwise as asked; returns its first node.
    const auto addRing = [&](const Outline& outline, bool counterClockwise) {
        const int first = static_cast<int>(_nodes.size());
        const int k = static_cast<int>(outline.corners.size());
        const bool reverse = (outline.area > 0.0) != counterClockwise;
        for (int i = 0; i < k; ++i) {
            const Corner& c = outline.corners[static_cast<std::size_t>(reverse ? k - 1 - i : i)];
            _nodes.push_back(Node{c.x, c.y, c.index, first + (i + k - 1) % k, first + (i + 1) % k, false});
        }
        return first;
    };
    _ringStart = addRing(outer, true);
    _ringSize = static_cast<int>(outer.corners.size());

    // Rightmost holes first: a hole's bridge then crosses no hole still to be bridged. Holes reaching
    // equally far right go in index order, the same on every standard library.
    std::vector<int> holes = region.holes;
    std::sort(holes.begin(), holes.end(), [&](int a, int b) {
        const double ax = _outlines[static_cast<std::size_t>(a)].maxX;
        const double bx = _outlines[static_cast<std::size_t>(b)].maxX;
        return ax > bx || (ax == bx && a < b);
    });
    for (const int hole : holes) {
        const Outline& outline = _outlines[static_cast<std::size_t>(hole)];
        const int first = addRing(outline, false);
        int rightmost = first;
        for (int i = first; i < static_cast<int>(_nodes.size()); ++i) {
            if (_nodes[static_cast<std::size_t>(i)].x > _nodes[static_cast<std::size_t>(rightmost)].x) {
                rightmost = i;
            }
        }
        BridgeHole(rightmost);
    }
    BuildGrid();
    {
        double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
        for (const Node& n : _nodes) {
            minX = std::min(minX, n.x);
            minY = std::min(minY, n.y);
            maxX = std::max(maxX, n.x);
            maxY = std::max(maxY, n.y);
        }
        _ringNoise = 16.0 * FLT_EPSILON * (_magnitude + std::max(maxX - minX, maxY - minY));
    }
    // Where the ring touches itself the clipping can still go astray (an ear forced where none was
    // found, or more area clipped than the ring bounds): then it starts again from other corners, and
    // the first clean result is kept (the first try's when none is clean).
    constexpr int kTries = 8;
    const std::size_t before = triangles.size();
    const int start = _ringStart;
    const int size = _ringSize;
    _initialNodes = _nodes;
    for (int attempt = 0; attempt <= kTries; ++attempt) {
        if (attempt > 0) {
            _nodes = _initialNodes;
            BuildGrid();
            _ringSize = size;
            _ringStart = start;
            const int steps = attempt < kTries ? attempt * size / kTries : 0;
            for (int k = 0; k < steps; ++k) {
                _ringStart = _nodes[static_cast<std::size_t>(_ringStart)].next;
            }
            triangles.resize(before);
        }
        if (ClipEars(triangles) || attempt == kTries || size < 4) {
            break;
        }
    }
}

void RegionTriangulator::BridgeHole(int hole) {
    Node& m = _nodes[static_cast<std::size_t>(hole)];
    const double hx = m.x, hy = m.y;
    // The nearest crossing of the ray from the hole's rightmost corner towards +x: on an upward edge of
    // the counter-clockwise ring, the region lying to its left.
    double qx = std::numeric_limits<double>::infinity();
    int best = -1;
    int p = _ringStart;
    do {
        const Node& a = _nodes[static_cast<std::size_t>(p)];
        const Node& b = _nodes[static_cast<std::size_t>(a.next)];
        if (a.y <= hy && hy <= b.y && a.y < b.y) {
            const double x = a.x + (hy - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= hx && x < qx) {
                qx = x;
                // The edge's end nearer the ray's direction, or the corner the ray meets.
                best = hy == a.y ? p : (hy == b.y ? a.next : (a.x > b.x ? p : a.next));
            }
        }
        p = a.next;
    } while (p != _ringStart);
    if (best < 0) {
        return;  // Not inside after all: left out.
    }

    // A corner of the ring inside the triangle (hole corner, crossing, best) may hide best: the one seen
    // at the smallest angle from the ray is visible instead.
    const Node candidate = _nodes[static_cast<std::size_t>(best)];
    if (qx != candidate.x || hy != candidate.y) {
        const Point2 h{hx, hy}, q{qx, hy}, c{candidate.x, candidate.y};
        double bestTan = std::numeric_limits<double>::infinity();
        const int stop = best;
        p = best;
        do {
            const Node& r = _nodes[static_cast<std::size_t>(p)];
            if (r.x > hx && r.x <= candidate.x && p != stop && InTriangle(h, q, c, r.x, r.y)) {
                const double tan = std::abs(hy - r.y) / (r.x - hx);
                const Node& prev = _nodes[static_cast<std::size_t>(r.prev)];
                const Node& next = _nodes[static_cast<std::size_t>(r.next)];
                // The bridge must leave r into the region's side of its corner.
                const bool convex = Cross(prev, r, next) >= 0.0;
                const bool inside = convex ? Cross(prev, r, m) > 0.0 && Cross(r, next, m) > 0.0
                                           : Cross(prev, r, m) > 0.0 || Cross(r, next, m) > 0.0;
                const Node& current = _nodes[static_cast<std::size_t>(best)];
                if (inside && (tan < bestTan || (tan == bestTan && r.x < current.x))) {
                    best = p;
                    bestTan = tan;
                }
            }
            p = r.next;
        } while (p != stop);
    }

    // Where the ring passes best's place more than once (it touches itself there, or another hole's
    // bridge ends there), the bridge must leave from the pass whose corner holds the hole's side: towards
    // the hole's corner, or, when that corner lies at the same place, into the corner the hole leaves
    // for the region there.
    {
        const Node& chosen = _nodes[static_cast<std::size_t>(best)];
        Node toward = m;
        if (chosen.x == m.x && chosen.y == m.y) {
            const Node& before = _nodes[static_cast<std::size_t>(m.prev)];
            const Node& after = _nodes[static_cast<std::size_t>(m.next)];
            const double inX = m.x - before.x, inY = m.y - before.y;
            const double outX = after.x - m.x, outY = after.y - m.y;
            const double inLength = Length2d(inX, inY), outLength = Length2d(outX, outY);
            if (inLength > 0.0 && outLength > 0.0) {
                // Left of both edges: the sum of their left normals, a small step long.
                const double nx = -inY / inLength - outY / outLength, ny = inX / inLength + outX / outLength;
                const double step = 1e-3 * std::min(inLength, outLength);
                toward.x = m.x + nx * step;
                toward.y = m.y + ny * step;
            }
        }
        const auto holds = [&](int r) {
            const Node& n = _nodes[static_cast<std::size_t>(r)];
            const Node& before = _nodes[static_cast<std::size_t>(n.prev)];
            const Node& after = _nodes[static_cast<std::size_t>(n.next)];
            return Cross(before, n, after) > 0.0
                       ? Cross(before, n, toward) > 0.0 && Cross(n, after, toward) > 0.0
                       : Cross(before, n, toward) > 0.0 || Cross(n, after, toward) > 0.0;
        };
        if (!holds(best)) {
            int r = _ringStart;
            do {
                const Node& n = _nodes[static_cast<std::size_t>(r)];
                if (r != best && n.x == chosen.x && n.y == chosen.y && holds(r)) {
                    best = r;
                    break;
                }
                r = n.next;
            } while (r != _ringStart);
        }
    }

    // Splice: best -> hole ... (round the hole) ... hole' -> best' -> best's old next.
    const int a = best;
    const int b = hole;
    const int a2 = static_cast<int>(_nodes.size());
    const int b2 = a2 + 1;
    const Node na = _nodes[static_cast<std::size_t>(a)];
    const Node nb = _nodes[static_cast<std::size_t>(b)];
    _nodes.push_back(Node{na.x, na.y, na.index, b2, na.next, false});
    _nodes.push_back(Node{nb.x, nb.y, nb.index, nb.prev, a2, false});
    _nodes[static_cast<std::size_t>(na.next)].prev = a2;
    _nodes[static_cast<std::size_t>(nb.prev)].next = b2;
    _nodes[static_cast<std::size_t>(a)].next = b;
    _nodes[static_cast<std::size_t>(b)].prev = a;
    int holeSize = 1;
    for (int h = nb.next; h != b; h = _nodes[static_cast<std::size_t>(h)].next) {
        ++holeSize;
    }
    _ringSize += holeSize + 2;
}

// Sorts the nodes into square cells by counting, so that IsEar looks just at corners near its
// triangle. The nodes of cell c are _gridNodes[_gridStart[c]] up to, but not including,
// _gridNodes[_gridStart[c + 1]]. Node positions do not change during clipping, so the cells stay
// right until the next region.
void RegionTriangulator::BuildGrid() {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const Node& n : _nodes) {
        minX = std::min(minX, n.x);
        minY = std::min(minY, n.y);
        maxX = std::max(maxX, n.x);
        maxY = std::max(maxY, n.y);
    }
    const double width = std::max(maxX - minX, 0.0);
    const double height = std::max(maxY - minY, 0.0);
    // About one corner per cell when the corners fill the box.
    const double size = std::max(width, height);
    // 100 nodes in a 10 x 10 box give 10 cells along a side of size 1 each, and 11 columns, as the
    // + 1 below makes room for corners on the far edge. If all corners coincide, the cell size
    // falls back to 1.
    const double cells = std::max(1.0, std::sqrt(static_cast<double>(_nodes.size())));
    const double cell = size > 0.0 ? size / cells : 1.0;
    _gridInverseCell = 1.0 / cell;
    _gridX = minX;
    _gridY = minY;
    _gridColumns = std::clamp(static_cast<int>(width * _gridInverseCell) + 1, 1, 4096);
    _gridRows = std::clamp(static_cast<int>(height * _gridInverseCell) + 1, 1, 4096);
    const auto cellOf = [&](const Node& n) {
        // IsEar maps coordinates to cells by the same formula and the same clamp. The two have to
        // stay alike, or a corner could lie in a cell that the search for its position does not
        // visit.
        const int cx = std::clamp(static_cast<int>((n.x - _gridX) * _gridInverseCell), 0, _gridColumns - 1);
        const int cy = std::clamp(static_cast<int>((n.y - _gridY) * _gridInverseCell), 0, _gridRows - 1);
        return cy * _gridColumns + cx;
    };
    const std::size_t cellCount =
        static_cast<std::size_t>(_gridColumns) * static_cast<std::size_t>(_gridRows);
    // Counts are stored one slot late, so that the running sum turns them into start positions:
    // cells holding 2, 0 and 3 nodes give 0, 2, 2, 5.
    _gridStart.assign(cellCount + 1, 0);
    for (const Node& n : _nodes) {
        ++_gridStart[static_cast<std::size_t>(cellOf(n)) + 1];
    }
    std::partial_sum(_gridStart.begin(), _gridStart.end(), _gridStart.begin());
    _gridNodes.resize(_nodes.size());
    // A second copy of the starts serves as the write position of each cell and is advanced below,
    // while _gridStart stays intact for the lookups.
    _order.assign(_gridStart.begin(), _gridStart.end() - 1);
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const auto c = static_cast<std::size_t>(cellOf(_nodes[i]));
        _gridNodes[static_cast<std::size_t>(_order[c]++)] = static_cast<int>(i);
    }
}

bool RegionTriangulator::IsEar(int ear) const {
    const Node& b = _nodes[static_cast<std::size_t>(ear)];
    const Node& a = _nodes[static_cast<std::size_t>(b.prev)];
    const Node& c = _nodes[static_cast<std::size_t>(b.next)];
    if (Cross(a, b, c) <= 0.0) {
        return false;  // reflex or flat
    }
    // Corners within the noise of the coordinates (float inputs) of a corner or of the diagonal count as
    // at it or on it; the box is widened by as much.
    const double noise = _ringNoise;
    const double minX = std::min({a.x, b.x, c.x}) - noise, maxX = std::max({a.x, b.x, c.x}) + noise;
    const double minY = std::min({a.y, b.y, c.y}) - noise, maxY = std::max({a.y, b.y, c.y}) + noise;
    const auto column = [&](double x) {
        return std::clamp(static_cast<int>((x - _gridX) * _gridInverseCell), 0, _gridColumns - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(static_cast<int>((y - _gridY) * _gridInverseCell), 0, _gridRows - 1);
    };
    const int x0 = column(minX), x1 = column(maxX), y0 = row(minY), y1 = row(maxY);
    const double noise2 = noise * noise;
    const auto at = [&](const Node& p, const Node& q) {
        const double dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy <= noise2;
    };
    const double diagonal = Length2d(a.x - c.x, a.y - c.y);
    const double sideAB = Length2d(b.x - a.x, b.y - a.y), sideBC = Length2d(c.x - b.x, c.y - b.y);
    const Node centre{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0, -1, -1, -1, false};
    // A corner on the diagonal c-a, between its ends, stops the ear whether convex or not: clipping past
    // it would pinch the ring there (the ear covering what lies outside the ring on one side of it), and
    // the clipping goes wrong further on.
    const auto onDiagonal = [&](const Node& p, double ca) {
        if (std::abs(ca) > noise * diagonal) {
            return false;
        }
        const double along = (p.x - c.x) * (a.x - c.x) + (p.y - c.y) * (a.y - c.y);
        return along > 0.0 && along < diagonal * diagonal;
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto cell = static_cast<std::size_t>(y * _gridColumns + x);
            for (int k = _gridStart[cell]; k < _gridStart[cell + 1]; ++k) {
                const int node = _gridNodes[static_cast<std::size_t>(k)];
                const Node& p = _nodes[static_cast<std::size_t>(node)];
                if (p.removed || node == ear || node == b.prev || node == b.next || p.x < minX ||
                    p.x > maxX || p.y < minY || p.y > maxY) {
                    continue;
                }
                // Outside the ear by more than the noise: neither at a corner nor on the diagonal.
                const double ab = Cross(a, b, p), bc = Cross(b, c, p), ca = Cross(c, a, p);
                if (ab < -noise * sideAB || bc < -noise * sideBC || ca < -noise * diagonal) {
                    continue;
                }
                // A copy of a corner (where the ring touches itself, or along a hole's bridge): the ring
                // goes into the ear there when one of the copy's edges leaves it into the ear's angle.
                const bool atA = at(p, a), atB = at(p, b);
                if (atA || atB || at(p, c)) {
                    // Or the ear lies in the copy's own corner (its edges on either side of the ear).
                    const Node& before = _nodes[static_cast<std::size_t>(p.prev)];
                    const Node& after = _nodes[static_cast<std::size_t>(p.next)];
                    const bool convex = Cross(before, p, after) > 0.0;
                    const bool holds = convex
                                           ? Cross(before, p, centre) > 0.0 && Cross(p, after, centre) > 0.0
                                           : Cross(before, p, centre) > 0.0 || Cross(p, after, centre) > 0.0;
                    if (holds) {
                        return false;
                    }
                    for (const int neighbour : {p.prev, p.next}) {
                        const Node& q = _nodes[static_cast<std::size_t>(neighbour)];
                        const bool inAngle = atA   ? Cross(c, a, q) > 0.0 && Cross(a, b, q) > 0.0
                                             : atB ? Cross(a, b, q) > 0.0 && Cross(b, c, q) > 0.0
                                                   : Cross(b, c, q) > 0.0 && Cross(c, a, q) > 0.0;
                        if (inAngle) {
                            return false;
                        }
                    }
                    continue;
                }
                if (onDiagonal(p, ca)) {
                    return false;
                }
                // Only a corner that is not convex can lie inside an ear of a simple ring.
                if (ab >= 0.0 && bc >= 0.0 && ca >= 0.0 &&
                    Cross(_nodes[static_cast<std::size_t>(p.prev)], p,
                          _nodes[static_cast<std::size_t>(p.next)]) <= 0.0) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Unlinks the node but leaves its entry in place, since the grid and the other links refer to
// nodes by position in _nodes; the removed flag is what makes IsEar pass over it. _ringStart moves
// on if it named this node, so that later walks begin on a node still linked.
void RegionTriangulator::RemoveNode(int node) {
    Node& n = _nodes[static_cast<std::size_t>(node)];
    _nodes[static_cast<std::size_t>(n.prev)].next = n.next;
    _nodes[static_cast<std::size_t>(n.next)].prev = n.prev;
    n.removed = true;
    if (_ringStart == node) {
        _ringStart = n.next;
    }
    --_ringSize;
}

int RegionTriangulator::SplitRing() {
    // Too long a ring to search for a diagonal pair by pair.
    constexpr int kLongest = 2000;
    if (_ringSize < 4 || _ringSize > kLongest) {
        return -1;
    }
    const double noise = _ringNoise;
    const auto node = [&](int i) -> const Node& { return _nodes[static_cast<std::size_t>(i)]; };
    const auto at = [&](const Node& p, const Node& q) { return Length2d(p.x - q.x, p.y - q.y) <= noise; };
    // Whether the diagonal from u to v leaves u into the ring's side of its corner.
    const auto leaves = [&](const Node& u, const Node& v) {
        const Node& before = node(u.prev);
        const Node& after = node(u.next);
        return Cross(before, u, after) > 0.0 ? Cross(before, u, v) > 0.0 && Cross(u, after, v) > 0.0
                                             : Cross(before, u, v) > 0.0 || Cross(u, after, v) > 0.0;
    };
    // Whether the segment u-v meets no edge of the ring but at its own ends.
    const auto free = [&](const Node& u, const Node& v) {
        const double length = Length2d(v.x - u.x, v.y - u.y);
        const auto onSegment = [&](const Node& p, const Node& a, const Node& b, double span) {
            if (std::abs(Cross(a, b, p)) > noise * span) {
                return false;
            }
            const double along = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
            return along > 0.0 && along < span * span;
        };
        int i = _ringStart;
        do {
            const Node& p = node(i);
            const Node& q = node(p.next);
            const bool pEnd = at(p, u) || at(p, v), qEnd = at(q, u) || at(q, v);
            if (!pEnd && onSegment(p, u, v, length)) {
                return false;
            }
            const double span = Length2d(q.x - p.x, q.y - p.y);
            if ((!at(u, p) && !at(u, q) && onSegment(u, p, q, span)) ||
                (!at(v, p) && !at(v, q) && onSegment(v, p, q, span))) {
                return false;
            }
            if (!pEnd && !qEnd) {
                const double d1 = Cross(u, v, p), d2 = Cross(u, v, q);
                const double d3 = Cross(p, q, u), d4 = Cross(p, q, v);
                if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
                    ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0))) {
                    return false;
                }
            }
            i = p.next;
        } while (i != _ringStart);
        return true;
    };
    // First, where the ring passes one point twice between two loops that each bound area (a pinch: the
    // corners of the two passes overlap, each reaching from one loop into the other), the passes are
    // paired the other way round: the ring falls into the two loops.
    const auto holds = [&](const Node& n, const Node& t) {
        const Node& before = node(n.prev);
        const Node& after = node(n.next);
        return Cross(before, n, after) > 0.0 ? Cross(before, n, t) > 0.0 && Cross(n, after, t) > 0.0
                                             : Cross(before, n, t) > 0.0 || Cross(n, after, t) > 0.0;
    };
    {
        std::vector<int> ring;
        ring.reserve(static_cast<std::size_t>(_ringSize));
        int i = _ringStart;
        do {
            ring.push_back(i);
            i = node(i).next;
        } while (i != _ringStart);
        std::sort(ring.begin(), ring.end(), [&](int l, int r) {
            const Node& a = node(l);
            const Node& b = node(r);
            return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && l < r)));
        });
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            for (std::size_t j = k + 1; j < ring.size() && node(ring[j]).x == node(ring[k]).x; ++j) {
                const int p = ring[k], q = ring[j];
                const Node& np = node(p);
                const Node& nq = node(q);
                if (np.y != nq.y || np.next == q || nq.next == p) {
                    continue;
                }
                if (!holds(np, node(nq.next)) && !holds(np, node(nq.prev)) && !holds(nq, node(np.next)) &&
                    !holds(nq, node(np.prev))) {
                    continue;
                }
                // Only where both rings would bound area: a hole touching the ring there comes back
                // wound the other way, and must stay joined.
                const auto loopArea = [&](int from, int to) {
                    double area = 0.0;
                    for (int r = from;; r = node(r).next) {
                        const Node& n = node(r);
                        const Node& following = node(r == to ? from : n.next);
                        area += 0.5 * (n.x * following.y - following.x * n.y);
                        if (r == to) {
                            break;
                        }
                    }
                    return area;
                };
                if (loopArea(np.next, q) <= 0.0 || loopArea(nq.next, p) <= 0.0) {
                    continue;
                }
                const int pNext = np.next, qNext = nq.next;
                _nodes[static_cast<std::size_t>(p)].next = qNext;
                _nodes[static_cast<std::size_t>(qNext)].prev = p;
                _nodes[static_cast<std::size_t>(q)].next = pNext;
                _nodes[static_cast<std::size_t>(pNext)].prev = q;
                _ringStart = p;
                return q;
            }
        }
    }
    // Each candidate that leaves both ends into the ring is checked against every edge: so many of them.
    long long checks = 40'000'000 / _ringSize;
    int u = _ringStart;
    do {
        const Node& nu = node(u);
        for (int v = node(nu.next).next; v != nu.prev; v = node(v).next) {
            const Node& nv = node(v);
            if (at(nu, nv) || !leaves(nu, nv) || !leaves(nv, nu)) {
                continue;
            }
            if (--checks < 0) {
                return -1;
            }
            if (!free(nu, nv)) {
                continue;
            }
            // u -> v ... (v's side) ... -> u stays; a copy of each starts the other ring.
            const int u2 = static_cast<int>(_nodes.size());
            const int v2 = u2 + 1;
            const Node cu = nu, cv = nv;
            _nodes.push_back(Node{cu.x, cu.y, cu.index, v2, cu.next, false});
            _nodes.push_back(Node{cv.x, cv.y, cv.index, cv.prev, u2, false});
            _nodes[static_cast<std::size_t>(cu.next)].prev = u2;
            _nodes[static_cast<std::size_t>(cv.prev)].next = v2;
            _nodes[static_cast<std::size_t>(u)].next = v;
            _nodes[static_cast<std::size_t>(v)].prev = u;
            _ringStart = u;
            BuildGrid();
            return u2;
        }
        u = nu.next;
    } while (u != _ringStart);
    return -1;
}

bool RegionTriangulator::ClipEars(std::vector<int>& triangles) {
    const auto emit = [&](int ear) {
        const Node& b = _nodes[static_cast<std::size_t>(ear)];
        triangles.push_back(_nodes[static_cast<std::size_t>(b.prev)].index);
        triangles.push_back(b.index);
        triangles.push_back(_nodes[static_cast<std::size_t>(b.next)].index);
    };
    const auto earArea = [&](int ear) {
        const Node& b = _nodes[static_cast<std::size_t>(ear)];
        return 0.5 *
               Cross(_nodes[static_cast<std::size_t>(b.prev)], b, _nodes[static_cast<std::size_t>(b.next)]);
    };
    // The ring's corners and what it still bounds. Where it touches itself an ear can seem free while
    // the ring only goes there and back (all that is left a fold of no area): no ear may take more than
    // is left.
    double remaining = 0.0;
    const auto measure = [&] {
        remaining = 0.0;
        _ringSize = 0;
        int p = _ringStart;
        do {
            const Node& n = _nodes[static_cast<std::size_t>(p)];
            const Node& next = _nodes[static_cast<std::size_t>(n.next)];
            remaining += 0.5 * (n.x * next.y - next.x * n.y);
            ++_ringSize;
            p = n.next;
        } while (p != _ringStart);
    };
    measure();
    const double slack = 1e-9 * std::abs(remaining);
    bool clean = true;
    // Rings split off a stuck one, still to clip.
    std::vector<int> pending;
    for (;;) {
        int ear = _ringStart;
        int stop = ear;
        bool filtered = false;
        while (_ringSize > 3) {
            const int next = _nodes[static_cast<std::size_t>(ear)].next;
            if (IsEar(ear) && earArea(ear) <= remaining + slack) {
                remaining -= earArea(ear);
                emit(ear);
                RemoveNode(ear);
                ear = next;
                stop = next;
                filtered = false;
                continue;
            }
            ear = next;
            if (ear != stop) {
                continue;
            }
            // A whole round without an ear. First clip the flat corners: their triangles have no area but
            // keep the cap's edges matching the outline's (a corner in line with its neighbours, or the tip
            // of a spike). Should the ring still be stuck (it touches itself), split it along a diagonal
            // that meets no edge; failing that (it crosses itself), clip its first convex corner
            // regardless.
            if (!filtered) {
                filtered = true;
                int p = _ringStart;
                int seen = 0;
                const int size = _ringSize;
                while (seen < size && _ringSize > 3) {
                    const Node& n = _nodes[static_cast<std::size_t>(p)];
                    const int following = n.next;
                    if (Cross(_nodes[static_cast<std::size_t>(n.prev)], n,
                              _nodes[static_cast<std::size_t>(n.next)]) == 0.0) {
                        emit(p);
                        RemoveNode(p);
                    }
                    p = following;
                    ++seen;
                }
                ear = _ringStart;
                stop = ear;
                continue;
            }
            if (remaining <= slack) {
                break;  // Nothing left to cover.
            }
            const int other = SplitRing();
            if (other >= 0) {
                pending.push_back(other);
                measure();
                ear = _ringStart;
                stop = ear;
                filtered = false;
                continue;
            }
            int p = _ringStart;
            int forced = -1;
            do {
                const Node& n = _nodes[static_cast<std::size_t>(p)];
                if (Cross(_nodes[static_cast<std::size_t>(n.prev)], n,
                          _nodes[static_cast<std::size_t>(n.next)]) > 0.0) {
                    forced = p;
                    break;
                }
                p = n.next;
            } while (p != _ringStart);
            if (forced < 0) {
                break;  // Nothing convex is left: no area either.
            }
            clean = false;
            remaining -= earArea(forced);
            const int following = _nodes[static_cast<std::size_t>(forced)].next;
            emit(forced);
            RemoveNode(forced);
            ear = following;
            stop = following;
            filtered = false;
        }
        if (_ringSize == 3) {
            const Node& b = _nodes[static_cast<std::size_t>(_ringStart)];
            if (Cross(_nodes[static_cast<std::size_t>(b.prev)], b, _nodes[static_cast<std::size_t>(b.next)]) >
                0.0) {
                remaining -= earArea(_ringStart);
                emit(_ringStart);
            }
        }
        clean = clean && std::abs(remaining) <= slack;
        if (pending.empty()) {
            return clean;
        }
        _ringStart = pending.back();
        pending.pop_back();
        measure();
    }
}

}  // namespace Engine

namespace Engine {

// The larger of 1e-5 of the box diagonal and 64 float steps at the largest coordinate. Near the
// origin a diagonal of 2 gives 2e-5; the same shape at a distance of 1000 gives about 7.6e-3,
// because the positions themselves are coarser there.
float RegionTriangulator::ChainTolerance(std::span<const Vector3> points) {
    if (points.empty()) {
        return 0.0f;
    }
    Vector3 low = points.front();
    Vector3 high = low;
    float magnitude = 0.0f;
    for (const Vector3& p : points) {
        low = Vector3::Min(low, p);
        high = Vector3::Max(high, p);
        magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    const float size = (high - low).Magnitude();
    return std::max(1e-5f * size, 64.0f * FLT_EPSILON * magnitude);
}

// Links open chains end to end where their ends lie within the tolerance. Each free chain in turn
// grows at its back by the nearest free end, is then reversed to grow at its other end, and stops
// as soon as its two ends meet. Loops are appended to closed, and chains is replaced by what
// stayed open. An open result is reversed twice and so keeps the direction of its first piece; a
// loop may come out in either direction, which Build accepts.
void RegionTriangulator::JoinChains(std::span<const Vector3> points, std::vector<std::vector<int>>& chains,
                                    std::vector<std::vector<int>>& closed) {
    const float tolerance = ChainTolerance(points);
    const auto point = [&](int index) -> const Vector3& { return points[static_cast<std::size_t>(index)]; };
    const float limit = tolerance * tolerance;
    const auto near = [&](int a, int b) { return (point(a) - point(b)).SqrMagnitude() <= limit; };
    std::vector<unsigned char> taken(chains.size(), 0);
    std::vector<std::vector<int>> open;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (taken[i] != 0 || chains[i].empty()) {
            continue;
        }
        // Marked before its list is moved out, so that the search below does not look into the
        // emptied entry.
        taken[i] = 1;
        std::vector<int> chain = std::move(chains[i]);
        bool closes = false;
        for (int turn = 0; turn < 2;) {
            // Tested before each search, so a chain that has come full circle takes on no further
            // piece.
            if (chain.size() >= 3 && near(chain.back(), chain.front())) {
                closes = true;
                break;
            }
            // The nearest free chain end within reach of the back.
            std::size_t best = chains.size();
            bool reversed = false;
            float bestDistance = limit;
            for (std::size_t j = 0; j < chains.size(); ++j) {
                if (taken[j] != 0 || chains[j].empty()) {
                    continue;
                }
                const float toFront = (point(chains[j].front()) - point(chain.back())).SqrMagnitude();
                const float toBack = (point(chains[j].back()) - point(chain.back())).SqrMagnitude();
                // The two comparisons differ on purpose of the tie: at equal distance the front
                // wins over the back of the same chain, which spares a reversal. Starting from the
                // limit makes anything farther away fail both.
                if (toFront <= bestDistance) {
                    best = j;
                    reversed = false;
                    bestDistance = toFront;
                }
                if (toBack < bestDistance) {
                    best = j;
                    reversed = true;
                    bestDistance = toBack;
                }
            }
            if (best == chains.size()) {
                // Nothing more at the back: go on at the front, once.
                std::reverse(chain.begin(), chain.end());
                ++turn;
                continue;
            }
            // Chain 1, 2 meeting 6, 5, whose back 5 lies near 2, turns the other into 5, 6 and
            // grows to 1, 2, 6.
            taken[best] = 1;
            std::vector<int>& other = chains[best];
            if (reversed) {
                std::reverse(other.begin(), other.end());
            }
            // The joined end stands for both copies of the point.
            chain.insert(chain.end(), other.begin() + 1, other.end());
        }
        if (closes) {
            // The last corner is the first one's copy: the closing repeat takes its place.
            chain.back() = chain.front();
            closed.push_back(std::move(chain));
        } else {
            open.push_back(std::move(chain));
        }
    }
    chains = std::move(open);
}

// Gives points that lie together one common number: pointOf[q] is the number of point q, or -1 if
// it is not finite, and representative[n] is the index of the first point that got number n.
// Distances are measured to that first point and not to later members, so a row of close points
// cannot creep into one. tolerancePoints sets the tolerance alone and may be another set than
// points.
void RegionTriangulator::Weld(std::span<const Vector3> points, std::vector<int>& pointOf,
                              std::vector<int>& representative, std::span<const Vector3> tolerancePoints) {
    const std::size_t count = points.size();
    // One point for end points within the tolerance: cells twice its size, the 27 around looked at.
    const double tolerance = ChainTolerance(tolerancePoints);
    // Points within the tolerance differ by at most half a cell along each axis, so their rounded
    // cell numbers differ by at most 1, which is why the 27 cells suffice. Without a tolerance
    // just equal points merge, and any cell size will do.
    const double cell = tolerance > 0.0 ? 2.0 * tolerance : 1.0;
    std::map<std::tuple<long long, long long, long long>, std::vector<int>> cells;
    pointOf.assign(count, -1);
    representative.clear();
    for (std::size_t q = 0; q < count; ++q) {
        const Vector3& p = points[q];
        // Rounding to an integer has no defined result for NaN or infinity, so such points get no
        // cell and keep -1.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            continue;
        }
        const long long x = std::llround(p.x / cell), y = std::llround(p.y / cell),
                        z = std::llround(p.z / cell);
        int found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; ++dx) {
            for (long long dy = -1; dy <= 1 && found < 0; ++dy) {
                for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto it = cells.find({x + dx, y + dy, z + dz});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (const int r : it->second) {
                        const Vector3& o =
                            points[static_cast<std::size_t>(representative[static_cast<std::size_t>(r)])];
                        if ((o - p).SqrMagnitude() <= static_cast<float>(tolerance * tolerance)) {
                            found = r;
                            break;
                        }
                    }
                }
            }
        }
        if (found < 0) {
            found = static_cast<int>(representative.size());
            representative.push_back(static_cast<int>(q));
            // Just the representatives are entered, which keeps the lists short and the comparison
            // tied to the first point of each group.
            cells[{x, y, z}].push_back(found);
        }
        pointOf[q] = found;
    }
}

// Removes the chains that merely retrace closed outlines, meaning those whose points all lie near
// outline corners. A single point elsewhere keeps the whole chain, and so does one that is not
// finite; an empty chain is dropped.
void RegionTriangulator::DropRepeatedChains(std::span<const Vector3> points,
                                            const std::vector<std::vector<int>>& closed,
                                            std::vector<std::vector<int>>& chains) {
    // The closed outlines' corners first, then the chains' points: a chain point numbered below the
    // corners' count lies near a corner.
    std::vector<Vector3> gathered;
    for (const std::vector<int>& outline : closed) {
        for (const int i : outline) {
            gathered.push_back(points[static_cast<std::size_t>(i)]);
        }
    }
    std::vector<int> pointOf;
    std::vector<int> representative;
    const std::size_t corners = gathered.size();
    for (const std::vector<int>& chain : chains) {
        for (const int i : chain) {
            gathered.push_back(points[static_cast<std::size_t>(i)]);
        }
    }
    // Weld makes the first point of a group its representative, so the outline corners have to be
    // gathered before the chain points. The tolerance comes from the full point set, as in
    // JoinChains, and not from the gathered part, whose box may be smaller.
    Weld(gathered, pointOf, representative, points);
    std::size_t at = corners;
    std::vector<std::vector<int>> kept;
    for (std::vector<int>& chain : chains) {
        bool repeated = true;
        // at runs through pointOf in the order the points were gathered, so it has to advance for
        // each point, even once the chain is known to stay. With 4 corners, a first chain of 3
        // points uses entries 4 to 6.
        for (std::size_t k = 0; k < chain.size(); ++k, ++at) {
            const int n = pointOf[at];
            repeated = repeated && n >= 0 &&
                       static_cast<std::size_t>(representative[static_cast<std::size_t>(n)]) < corners;
        }
        if (!repeated) {
            kept.push_back(std::move(chain));
        }
    }
    chains = std::move(kept);
}

void RegionTriangulator::DropTracedChains(std::span<const Vector3> segments,
                                          const std::vector<std::vector<int>>& traced,
                                          std::span<const Vector3> points,
                                          std::vector<std::vector<int>>& chains) {
    if (chains.empty()) {
        return;
    }
    // The segments' points first, numbered as TraceOutlines numbers them, then the chains' points.
    const std::size_t count = segments.size() / 2 * 2;
    std::vector<Vector3> gathered(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(count));
    for (const std::vector<int>& chain : chains) {
        for (const int i : chain) {
            gathered.push_back(points[static_cast<std::size_t>(i)]);
        }
    }
    std::vector<int> pointOf;
    std::vector<int> representative;
    Weld(gathered, pointOf, representative, segments.first(count));
    const auto key = [](int a, int b) { return std::array<int, 2>{std::min(a, b), std::max(a, b)}; };
    // Segments met an odd number of times bound the section; those along a traced outline are traced.
    std::vector<std::array<int, 2>> bounding;
    for (std::size_t q = 0; q < count; q += 2) {
        const int a = pointOf[q], b = pointOf[q + 1];
        if (a >= 0 && b >= 0 && a != b) {
            bounding.push_back(key(a, b));
        }
    }
    std::sort(bounding.begin(), bounding.end());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < bounding.size();) {
        std::size_t end = k;
        while (end < bounding.size() && bounding[end] == bounding[k]) {
            ++end;
        }
        if ((end - k) % 2 == 1) {
            bounding[kept++] = bounding[k];
        }
        k = end;
    }
    bounding.resize(kept);
    std::vector<std::array<int, 2>> tracedEdges;
    for (const std::vector<int>& outline : traced) {
        for (std::size_t k = 0; k < outline.size(); ++k) {
            const int a = pointOf[static_cast<std::size_t>(outline[k])];
            const int b = pointOf[static_cast<std::size_t>(outline[(k + 1) % outline.size()])];
            tracedEdges.push_back(key(a, b));
        }
    }
    std::sort(tracedEdges.begin(), tracedEdges.end());
    const auto untraced = std::remove_if(bounding.begin(), bounding.end(), [&](const std::array<int, 2>& e) {
        return std::binary_search(tracedEdges.begin(), tracedEdges.end(), e);
    });
    bounding.erase(untraced, bounding.end());

    std::size_t at = count;
    std::vector<std::vector<int>> left;
    for (std::vector<int>& chain : chains) {
        bool adds = false;
        for (std::size_t k = 0; k < chain.size(); ++k, ++at) {
            if (k == 0) {
                continue;
            }
            const int a = pointOf[at - 1], b = pointOf[at];
            adds = adds || (a >= 0 && b >= 0 && a != b &&
                            std::binary_search(bounding.begin(), bounding.end(), key(a, b)));
        }
        if (adds) {
            left.push_back(std::move(chain));
        }
    }
    chains = std::move(left);
}

// Tells whether more than two segment ends meet at a welded point. Without such a point the
// segments form plain chains and loops; with one, there is a choice of how to go on, which
// TraceOutlines settles by angle. Each pair of consecutive points is one segment, and an odd last
// point is ignored.
bool RegionTriangulator::HasJunctions(std::span<const Vector3> segments) {
    const std::size_t count = segments.size() / 2 * 2;
    std::vector<int> pointOf;
    std::vector<int> representative;
    Weld(segments.first(count), pointOf, representative, segments.first(count));
    std::vector<int> degree(representative.size(), 0);
    for (std::size_t q = 0; q < count; q += 2) {
        const int a = pointOf[q], b = pointOf[q + 1];
        // A segment whose ends weld together counts for nothing. If the first count already
        // exceeds 2 the second is not raised, which does no harm because the function returns at
        // once.
        if (a >= 0 && b >= 0 && a != b &&
            (++degree[static_cast<std::size_t>(a)] > 2 || ++degree[static_cast<std::size_t>(b)] > 2)) {
            return true;
        }
    }
    return false;
}

void RegionTriangulator::TraceOutlines(std::span<const Vector3> segments, const Vector3& normal,
                                       std::vector<std::vector<int>>& outlines) {
    const std::size_t count = segments.size() / 2 * 2;
    if (count == 0) {
        return;
    }
    std::vector<int> pointOf;
    std::vector<int> representative;
    Weld(segments.first(count), pointOf, representative, segments.first(count));
    // Plane coordinates of each point, axes as Build takes them.
    std::vector<double> px(representative.size()), py(representative.size());
    {
        const PlaneAxes axes = AxesOf(normal);
        const double ux = axes.ux, uy = axes.uy, uz = axes.uz, vx = axes.vx, vy = axes.vy, vz = axes.vz;
        const Vector3& o = segments[static_cast<std::size_t>(representative.front())];
        for (std::size_t r = 0; r < representative.size(); ++r) {
            const Vector3& p = segments[static_cast<std::size_t>(representative[r])];
            const double dx = p.x - o.x, dy = p.y - o.y, dz = p.z - o.z;
            px[r] = dx * ux + dy * uy + dz * uz;
            py[r] = dx * vx + dy * vy + dz * vz;
        }
    }
    double magnitude = 0.0;
    for (const int r : representative) {
        const Vector3& p = segments[static_cast<std::size_t>(r)];
        magnitude = std::max({magnitude, static_cast<double>(std::abs(p.x)),
                              static_cast<double>(std::abs(p.y)), static_cast<double>(std::abs(p.z))});
    }

    // A segment met twice between the same two points bounds the section on neither side: two faces
    // lying in the plane touching along it (their union is the face), or faces on one side meeting in
    // it (no area). Copies cancel in pairs; an odd one left over is a boundary.
    std::vector<std::array<int, 2>> edges;
    {
        std::vector<std::array<int, 2>> keys;
        keys.reserve(count / 2);
        for (std::size_t q = 0; q < count; q += 2) {
            const int a = pointOf[q], b = pointOf[q + 1];
            if (a >= 0 && b >= 0 && a != b) {
                keys.push_back({std::min(a, b), std::max(a, b)});
            }
        }
        std::vector<std::array<int, 2>> odd = keys;
        std::sort(odd.begin(), odd.end());
        std::size_t kept = 0;
        for (std::size_t k = 0; k < odd.size();) {
            std::size_t end = k;
            while (end < odd.size() && odd[end] == odd[k]) {
                ++end;
            }
            if ((end - k) % 2 == 1) {
                odd[kept++] = odd[k];
            }
            k = end;
        }
        odd.resize(kept);
        // In the segments' order (the first copy of each), so that traces come out as before.
        std::vector<unsigned char> taken(odd.size(), 0);
        for (const std::array<int, 2>& key : keys) {
            const auto at = std::lower_bound(odd.begin(), odd.end(), key);
            const auto slot = static_cast<std::size_t>(at - odd.begin());
            if (at != odd.end() && *at == key && taken[slot] == 0) {
                taken[slot] = 1;
                edges.push_back(key);
            }
        }
    }
    // Half-edges: 2e runs from the first end of edge e to its second, 2e + 1 back.
    const auto from = [&](int h) {
        return edges[static_cast<std::size_t>(h >> 1)][static_cast<std::size_t>(h & 1)];
    };
    const auto to = [&](int h) {
        return edges[static_cast<std::size_t>(h >> 1)][static_cast<std::size_t>((h & 1) ^ 1)];
    };
    // Around each point, its outgoing half-edges by angle.
    std::vector<std::vector<int>> around(representative.size());
    std::vector<double> angle(edges.size() * 2);
    for (int h = 0; h < static_cast<int>(edges.size() * 2); ++h) {
        const auto a = static_cast<std::size_t>(from(h)), b = static_cast<std::size_t>(to(h));
        angle[static_cast<std::size_t>(h)] = Engine::Mathf::Atan2(py[b] - py[a], px[b] - px[a]);
        around[a].push_back(h);
    }
    std::vector<int> slot(edges.size() * 2);
    for (std::vector<int>& list : around) {
        std::sort(list.begin(), list.end(), [&](int l, int r) {
            return angle[static_cast<std::size_t>(l)] < angle[static_cast<std::size_t>(r)] ||
                   (angle[static_cast<std::size_t>(l)] == angle[static_cast<std::size_t>(r)] && l < r);
        });
        for (std::size_t k = 0; k < list.size(); ++k) {
            slot[static_cast<std::size_t>(list[k])] = static_cast<int>(k);
        }
    }
    // Arriving at v along h, the face on the left goes on along the half-edge just before h's reverse,
    // turning clockwise round v: the sharpest left turn.
    // Every face of the plane the segments divide, as the cycle of half-edges round it.
    std::vector<int> faceOf(edges.size() * 2, -1);
    struct Face {
        std::vector<int> cycle;
        double area = 0.0;
        bool bounds = false;  ///< goes round counter-clockwise, with area
    };
    std::vector<Face> faces;
    for (int start = 0; start < static_cast<int>(edges.size() * 2); ++start) {
        if (faceOf[static_cast<std::size_t>(start)] >= 0) {
            continue;
        }
        const int f = static_cast<int>(faces.size());
        Face face;
        double perimeter = 0.0;
        double minX = px[static_cast<std::size_t>(from(start))], maxX = minX;
        double minY = py[static_cast<std::size_t>(from(start))], maxY = minY;
        int h = start;
        while (faceOf[static_cast<std::size_t>(h)] < 0) {
            faceOf[static_cast<std::size_t>(h)] = f;
            const auto a = static_cast<std::size_t>(from(h)), b = static_cast<std::size_t>(to(h));
            face.cycle.push_back(representative[a]);
            face.area += px[a] * py[b] - px[b] * py[a];
            perimeter += Length2d(px[b] - px[a], py[b] - py[a]);
            minX = std::min(minX, px[a]);
            maxX = std::max(maxX, px[a]);
            minY = std::min(minY, py[a]);
            maxY = std::max(maxY, py[a]);
            const std::vector<int>& list = around[b];
            const int reverse = h ^ 1;
            const int k = slot[static_cast<std::size_t>(reverse)];
            h = list[static_cast<std::size_t>((k + static_cast<int>(list.size()) - 1) %
                                              static_cast<int>(list.size()))];
        }
        // Slivers no wider than the noise (between two copies of one edge, or of one line) bound nothing.
        const double noise = 16.0 * FLT_EPSILON * (magnitude + std::max(maxX - minX, maxY - minY));
        face.bounds = h == start && 0.5 * face.area > noise * perimeter && face.cycle.size() >= 3;
        faces.push_back(std::move(face));
    }
    // Inside and outside alternate across every segment: in each connected part, the face round the
    // outside (the one turning clockwise the most) is outside, its neighbours inside, theirs outside again.
    // So where segments meet at a point, a face enclosed by faces of the section (cells touching along an
    // edge) is told from the section itself.
    std::vector<int> depth(faces.size(), -1);
    std::vector<int> part(faces.size(), -1);
    std::vector<int> queue;
    // Faces adjacent across each segment, found through the half-edges.
    std::vector<std::vector<int>> neighbours(faces.size());
    for (std::size_t h = 0; h < faceOf.size(); h += 2) {
        const int l = faceOf[h], r = faceOf[h + 1];
        if (l != r) {
            neighbours[static_cast<std::size_t>(l)].push_back(r);
            neighbours[static_cast<std::size_t>(r)].push_back(l);
        }
    }
    for (std::size_t seed = 0; seed < faces.size(); ++seed) {
        if (part[seed] >= 0) {
            continue;
        }
        queue.assign(1, static_cast<int>(seed));
        part[seed] = static_cast<int>(seed);
        std::size_t outside = seed;
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const auto f = static_cast<std::size_t>(queue[q]);
            if (faces[f].area < faces[outside].area) {
                outside = f;
            }
            for (const int n : neighbours[f]) {
                if (part[static_cast<std::size_t>(n)] < 0) {
                    part[static_cast<std::size_t>(n)] = static_cast<int>(seed);
                    queue.push_back(n);
                }
            }
        }
        queue.assign(1, static_cast<int>(outside));
        depth[outside] = 0;
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const auto f = static_cast<std::size_t>(queue[q]);
            for (const int n : neighbours[f]) {
                if (depth[static_cast<std::size_t>(n)] < 0) {
                    depth[static_cast<std::size_t>(n)] = depth[f] + 1;
                    queue.push_back(n);
                }
            }
        }
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (faces[f].bounds && depth[f] % 2 == 1) {
            outlines.push_back(std::move(faces[f].cycle));
        }
    }
}

}  // namespace Engine
