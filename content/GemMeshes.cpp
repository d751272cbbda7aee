#include "content/GemMeshes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/FacetMeshBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConvexHull.h"

namespace Content {

namespace {
using Engine::ConvexHull;
using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

// Heights: table, girdle top and bottom, culet. The crown takes 0.15 and the girdle 0.03 of the 0.55.
constexpr float kTop = GemMeshes::kHeight * 0.5f;
constexpr float kGirdleTop = kTop - 0.15f;
constexpr float kGirdleBottom = kGirdleTop - 0.03f;
constexpr float kBottom = -kTop;

Vector3 At(const Vector2& p, float y) {
    return Vector3(p.x, y, p.y);
}
Vector2 Flat(const Vector3& p) {
    return Vector2(p.x, p.z);
}
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// A girdle outline in the (x, z) plane, counter-clockwise with x right and z up, and the point that the
// table and the culet are centred on (the outline is star-shaped about it).
struct Outline {
    std::vector<Vector2> points;
    Vector2 centre;
};

Vector2 AreaCentroid(const std::vector<Vector2>& points) {
    double area = 0, cx = 0, cz = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % points.size()];
        const double w = Cross(a, b);
        area += w;
        cx += (a.x + b.x) * w;
        cz += (a.y + b.y) * w;
    }
    return Vector2(static_cast<float>(cx / (3 * area)), static_cast<float>(cz / (3 * area)));
}

// Turns the outline counter-clockwise (keeping its first point), scales its longer side to the girdle
// size and centres its box on the origin.
Outline Normalised(std::vector<Vector2> points) {
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        area += Cross(points[i], points[(i + 1) % points.size()]);
    }
    if (area < 0) {
        std::reverse(points.begin() + 1, points.end());
    }
    Vector2 lo = points.front(), hi = points.front();
    for (const Vector2& p : points) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    const Vector2 mid = (lo + hi) * 0.5f;
    const float scale = GemMeshes::kGirdleSize / std::max(hi.x - lo.x, hi.y - lo.y);
    for (Vector2& p : points) {
        p = (p - mid) * scale;
    }
    return {points, AreaCentroid(points)};
}

// One girdle facet per outline edge.
void AddGirdle(FacetMeshBuilder& builder, const std::vector<Vector2>& outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % n];
        const Vector3 corners[] = {At(a, kGirdleBottom), At(a, kGirdleTop), At(b, kGirdleTop),
                                   At(b, kGirdleBottom)};
        builder.AddPolygon(corners, Vector3(b.y - a.y, 0, a.x - b.x));
    }
}

// Height above q of the plane through `from` and `to` that is level across the line between them, held
// between their heights.
float SlopeHeight(const Vector3& from, const Vector3& to, const Vector2& q) {
    const Vector2 d = Flat(to) - Flat(from);
    return from.y + (to.y - from.y) * Mathf::Clamp01(Vector2::Dot(q - Flat(from), d) / Vector2::Dot(d, d));
}

struct BrilliantCut {
    float table = 0.55f;       ///< Table corners' fraction of the way from the centre to the girdle.
    float starReach = 0.5f;    ///< Star points' fraction of the way from the table edge to the girdle.
    float lowerReach = 0.75f;  ///< Lower girdle points' fraction of the way from the girdle to the culet.
    // Heights of the star and lower girdle points as fractions of the way from the table down to the
    // girdle and from the culet up to it; negative: where the neighbouring kites or mains meet.
    float starDrop = -1.0f;
    float lowerRise = -1.0f;
};

// A brilliant cut with m sectors on an outline of 2 * half * m points, m >= 3: sector j runs from main
// point 2 * half * j through its middle point (half further on) to the next main point. Crown: the
// table polygon, a star facet on each table edge, a kite facet from each table corner down to its main
// point and two upper girdle facets per sector between its star and the girdle. Pavilion: a main facet
// from the culet up to each main point and two lower girdle facets per sector. Kites and mains are level
// across their long diagonal and each star or lower girdle point sits where its two neighbours meet, so
// when all kites are alike they are flat; elsewhere a kite or main folds slightly along that diagonal
// (Convex and MirroredHull turn such folds into ridges), and upper and lower girdle facets on a curved
// girdle fold between its points.
Engine::Mesh Brilliant(std::string name, const Outline& outline, int half, const BrilliantCut& cut) {
    const std::vector<Vector2>& o = outline.points;
    const std::size_t h = static_cast<std::size_t>(half);
    const std::size_t m = o.size() / (2 * h);
    auto girdle = [&](std::size_t i, float y) { return At(o[i % o.size()], y); };
    auto mainPoint = [&](std::size_t j) { return 2 * h * j; };
    const Vector3 culet = At(outline.centre, kBottom);

    std::vector<Vector3> table(m), stars(m), lowers(m);
    for (std::size_t j = 0; j < m; ++j) {
        table[j] = At(Vector2::LerpUnclamped(outline.centre, o[mainPoint(j)], cut.table), kTop);
    }
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t next = (j + 1) % m;
        const Vector2& middle = o[mainPoint(j) + h];
        const Vector2 edgeMid = (Flat(table[j]) + Flat(table[next])) * 0.5f;
        const Vector2 star = Vector2::LerpUnclamped(edgeMid, middle, cut.starReach);
        const float starY =
            cut.starDrop >= 0 ? Mathf::LerpUnclamped(kTop, kGirdleTop, cut.starDrop)
                              : 0.5f * (SlopeHeight(table[j], girdle(mainPoint(j), kGirdleTop), star) +
                                        SlopeHeight(table[next], girdle(mainPoint(next), kGirdleTop), star));
        stars[j] = At(star, starY);
        const Vector2 lower = Vector2::LerpUnclamped(middle, outline.centre, cut.lowerReach);
        const float lowerY = cut.lowerRise >= 0
                                 ? Mathf::LerpUnclamped(kBottom, kGirdleBottom, cut.lowerRise)
                                 : 0.5f * (SlopeHeight(culet, girdle(mainPoint(j), kGirdleBottom), lower) +
                                           SlopeHeight(culet, girdle(mainPoint(next), kGirdleBottom), lower));
        lowers[j] = At(lower, lowerY);
    }
    // The apex, then the girdle points from..to (inclusive) at height y: a fan from the apex.
    auto girdleFacet = [&](std::size_t from, std::size_t to, float y, const Vector3& apex) {
        std::vector<Vector3> corners = {apex};
        for (std::size_t i = from; i <= to; ++i) {
            corners.push_back(girdle(i, y));
        }
        return corners;
    };

    FacetMeshBuilder builder;
    builder.AddFan(At(outline.centre, kTop), table, Vector3::Up);
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t next = (j + 1) % m;
        const std::size_t previous = (j + m - 1) % m;
        const std::size_t start = mainPoint(j), middle = start + h, end = start + 2 * h;
        const Vector3 star[] = {table[j], table[next], stars[j]};
        const Vector3 kite[] = {table[j], stars[previous], girdle(start, kGirdleTop), stars[j]};
        builder.AddPolygon(star, Vector3::Up);
        builder.AddPolygon(kite, Vector3::Up);
        builder.AddPolygon(girdleFacet(start, middle, kGirdleTop, stars[j]), Vector3::Up);
        builder.AddPolygon(girdleFacet(middle, end, kGirdleTop, stars[j]), Vector3::Up);

        const Vector3 main[] = {culet, lowers[previous], girdle(start, kGirdleBottom), lowers[j]};
        builder.AddPolygon(main, Vector3::Down);
        builder.AddPolygon(girdleFacet(start, middle, kGirdleBottom, lowers[j]), Vector3::Down);
        builder.AddPolygon(girdleFacet(middle, end, kGirdleBottom, lowers[j]), Vector3::Down);
    }
    AddGirdle(builder, o);
    return builder.Build(std::move(name));
}

// The convex polygon with every edge moved inward by d (d small enough that no edge vanishes).
std::vector<Vector2> Inset(const std::vector<Vector2>& polygon, float d) {
    const std::size_t n = polygon.size();
    std::vector<Vector2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inward edge normals (left of a counter-clockwise edge); the corner moves along their bisector.
        const Vector2 before = Vector2::Perpendicular(polygon[i] - polygon[(i + n - 1) % n]).Normalized();
        const Vector2 after = Vector2::Perpendicular(polygon[(i + 1) % n] - polygon[i]).Normalized();
        out[i] = polygon[i] + (before + after) * (d / (1.0f + Vector2::Dot(before, after)));
    }
    return out;
}

struct Step {
    float inset;
    float y;
};

// A step cut on a convex outline symmetric about z: rings inset from the girdle step up to the table and
// down to a keel along z of half-length keelHalfLength. Inset rings keep every step facet flat.
Engine::Mesh StepCut(std::string name, const Outline& outline, std::initializer_list<Step> crown,
                     std::initializer_list<Step> pavilion, float keelHalfLength) {
    const std::vector<Vector2>& o = outline.points;
    const std::size_t n = o.size();
    auto ring = [&](const std::vector<Vector2>& points, float y) {
        std::vector<Vector3> out;
        for (const Vector2& p : points) {
            out.push_back(At(p, y));
        }
        return out;
    };
    FacetMeshBuilder builder;
    auto band = [&](const std::vector<Vector3>& a, const std::vector<Vector3>& b, const Vector3& outward) {
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 corners[] = {a[i], a[(i + 1) % n], b[(i + 1) % n], b[i]};
            builder.AddPolygon(corners, outward);
        }
    };

    std::vector<Vector3> lower = ring(o, kGirdleTop);
    for (const Step& s : crown) {
        std::vector<Vector3> upper = ring(Inset(o, s.inset), s.y);
        band(lower, upper, Vector3::Up);
        lower = std::move(upper);
    }
    builder.AddPolygon(lower, Vector3::Up);

    std::vector<Vector3> upper = ring(o, kGirdleBottom);
    for (const Step& s : pavilion) {
        std::vector<Vector3> next = ring(Inset(o, s.inset), s.y);
        band(upper, next, Vector3::Down);
        upper = std::move(next);
    }
    std::vector<Vector3> keel;
    for (const Vector3& p : upper) {
        keel.emplace_back(0.0f, kBottom, Mathf::Clamp(p.z, -keelHalfLength, keelHalfLength));
    }
    band(upper, keel, Vector3::Down);
    AddGirdle(builder, o);
    return builder.Build(std::move(name));
}

// The convex hull of the mesh's corners, one flat facet per triangle. On a convex outline it keeps the
// cut's facets where they are flat and turns any fold that would dent the surface into a ridge, so the
// gem can be reached by plane cuts.
Engine::Mesh Convex(const Engine::Mesh& mesh) {
    const std::vector<Vector3>& points = mesh.vertices();
    FacetMeshBuilder builder;
    for (const auto& t : ConvexHull::Triangles(points)) {
        builder.AddTriangle(points[static_cast<std::size_t>(t[0])], points[static_cast<std::size_t>(t[1])],
                            points[static_cast<std::size_t>(t[2])]);
    }
    return builder.Build(mesh.name);
}

// For a cut mirror-symmetric about x = 0 with no facet across that plane: the hull of its x >= 0 half
// joined to its mirror image. Each half is convex; where they meet, the surface may fold inward (a
// heart's cleft).
Engine::Mesh MirroredHull(const Engine::Mesh& mesh) {
    std::vector<Vector3> half;
    for (Vector3 p : mesh.vertices()) {
        if (p.x > -1e-6f) {
            p.x = p.x < 1e-6f ? 0.0f : p.x;
            half.push_back(p);
        }
    }
    auto mirrored = [](const Vector3& p) { return Vector3(p.x == 0 ? 0.0f : -p.x, p.y, p.z); };
    FacetMeshBuilder builder;
    for (const auto& t : ConvexHull::Triangles(half)) {
        const Vector3& a = half[static_cast<std::size_t>(t[0])];
        const Vector3& b = half[static_cast<std::size_t>(t[1])];
        const Vector3& c = half[static_cast<std::size_t>(t[2])];
        // The face on the mirror plane is inside the whole.
        if (a.x == 0 && b.x == 0 && c.x == 0) {
            continue;
        }
        builder.AddTriangle(a, b, c);
        builder.AddTriangle(mirrored(a), mirrored(c), mirrored(b));
    }
    return builder.Build(mesh.name);
}

// Outlines, before normalising. For a brilliant cut with `half` = 2 the main points (tips, corners, lobe
// tangents, the cleft) are every fourth one from the first.
std::vector<Vector2> Circle(int count, float rx, float rz) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(rx * Mathf::Cos(a), rz * Mathf::Sin(a));
    }
    return points;
}

// Four points per side from each corner.
std::vector<Vector2> Square() {
    const Vector2 corners[] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    std::vector<Vector2> points;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            points.push_back(
                Vector2::LerpUnclamped(corners[c], corners[(c + 1) % 4], static_cast<float>(k) / 4));
        }
    }
    return points;
}

// Equilateral, pointing along +z, with slightly bulging sides.
std::vector<Vector2> Triangle() {
    const float bulge = 0.06f;
    std::vector<Vector2> points;
    for (int c = 0; c < 3; ++c) {
        const float a0 = Mathf::Pi * (0.5f + 2.0f * static_cast<float>(c) / 3.0f);
        const float a1 = a0 + 2.0f * Mathf::Pi / 3.0f;
        const Vector2 p0(Mathf::Cos(a0), Mathf::Sin(a0)), p1(Mathf::Cos(a1), Mathf::Sin(a1));
        const Vector2 out = Vector2::Perpendicular(p0 - p1).Normalized();
        for (int k = 0; k < 4; ++k) {
            const float s = static_cast<float>(k) / 4;
            points.push_back(Vector2::LerpUnclamped(p0, p1, s) + out * (bulge * 4 * s * (1 - s)));
        }
    }
    return points;
}

// Two circular arcs meeting in points at z = +-1, width 1 (half the length).
std::vector<Vector2> Lens() {
    // Arc centre (-0.75, 0), radius 1.25: through (0, +-1) and (0.5, 0).
    const float centre = 0.75f, radius = 1.25f, half = Mathf::Asin(1.0f / radius);
    std::vector<Vector2> points;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 16; ++k) {
            const float a = -half + 2.0f * half * static_cast<float>(k) / 16;
            const Vector2 p(radius * Mathf::Cos(a) - centre, radius * Mathf::Sin(a));
            points.push_back(side == 0 ? p : -p);
        }
    }
    return points;
}

// A teardrop: round at -z, pointed at +z (the first point).
std::vector<Vector2> Teardrop() {
    std::vector<Vector2> points;
    for (int i = 0; i < 32; ++i) {
        const float t = 2.0f * Mathf::Pi * static_cast<float>(i) / 32;
        points.emplace_back(0.8f * Mathf::Sin(t) * Mathf::Sin(0.5f * t), Mathf::Cos(t));
    }
    return points;
}

// Two overlapping circular lobes at +z with a cleft between them, tangent lines down to a point at -z
// (the first point). 40 points; every fourth from the point is a main one, the tangent points and the
// cleft among them.
std::vector<Vector2> HeartOutline() {
    const float radius = 0.22f;
    const Vector2 lobe(0.18f, 0.18f);
    const Vector2 tip(0.0f, -0.4f);
    const Vector2 cleft(0.0f, lobe.y + std::sqrt(radius * radius - lobe.x * lobe.x));
    // Tangent from the tip to the outer side of the right lobe.
    const Vector2 toLobe = lobe - tip;
    const float distance = toLobe.Magnitude();
    const float turn = -Mathf::Asin(radius / distance);
    const Vector2 dir = toLobe / distance;
    const Vector2 along(dir.x * Mathf::Cos(turn) - dir.y * Mathf::Sin(turn),
                        dir.x * Mathf::Sin(turn) + dir.y * Mathf::Cos(turn));
    const Vector2 touch = tip + along * std::sqrt(distance * distance - radius * radius);
    const float from = Mathf::Atan2(touch.y - lobe.y, touch.x - lobe.x);
    const float to = Mathf::Atan2(cleft.y - lobe.y, cleft.x - lobe.x);

    std::vector<Vector2> right;
    for (int k = 0; k < 4; ++k) {
        right.push_back(Vector2::LerpUnclamped(tip, touch, static_cast<float>(k) / 4));
    }
    for (int k = 0; k < 16; ++k) {
        const float a = from + (to - from) * static_cast<float>(k) / 16;
        right.push_back(lobe + Vector2(Mathf::Cos(a), Mathf::Sin(a)) * radius);
    }
    std::vector<Vector2> points = right;
    points.push_back(cleft);
    for (std::size_t k = right.size() - 1; k >= 1; --k) {
        points.emplace_back(-right[k].x, right[k].y);
    }
    return points;
}

// A rectangle with cut corners, 0.7 as wide as long.
std::vector<Vector2> Octagon() {
    const float w = 0.7f, h = 1.0f, c = 0.25f;
    return {{w, -(h - c)}, {w, h - c},     {w - c, h},     {-(w - c), h},
            {-w, h - c},   {-w, -(h - c)}, {-(w - c), -h}, {w - c, -h}};
}
}  // namespace

Engine::Mesh GemMeshes::Build(std::string_view shapeName) {
    std::string name(shapeName);
    if (shapeName == "Round Brilliant") {
        return Brilliant(name, Normalised(Circle(32, 1, 1)), 2, {});
    }
    if (shapeName == "Princess") {
        // Corner kites and mains fold into chevrons.
        return Brilliant(
            name, Normalised(Square()), 2,
            {.table = 0.6f, .starReach = 0.5f, .lowerReach = 0.5f, .starDrop = 0.4f, .lowerRise = 0.35f});
    }
    if (shapeName == "Oval") {
        return Convex(Brilliant(name, Normalised(Circle(32, 0.7f, 1)), 2, {}));
    }
    if (shapeName == "Trillion") {
        return Brilliant(name, Normalised(Triangle()), 2, {.table = 0.5f, .lowerReach = 0.7f});
    }
    if (shapeName == "Pear") {
        return Convex(Brilliant(name, Normalised(Teardrop()), 2, {}));
    }
    if (shapeName == "Marquise") {
        return Convex(Brilliant(name, Normalised(Lens()), 2, {.table = 0.5f}));
    }
    if (shapeName == "Heart") {
        return MirroredHull(Brilliant(name, Normalised(HeartOutline()), 2, {}));
    }
    if (shapeName == "Emerald Cut") {
        // Insets in girdle units (the outline is 0.56 x 0.8 after normalising): the keel is where the
        // long sides would meet, 0.4 - 0.28 from the centre.
        return StepCut(name, Normalised(Octagon()), {{0.045f, 0.19f}, {0.085f, 0.24f}, {0.115f, kTop}},
                       {{0.07f, -0.017f}, {0.14f, -0.112f}}, 0.12f);
    }
    throw std::invalid_argument("unknown gem shape: " + name);
}

}  // namespace Content
