#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// Triangulates the flat region bounded by closed outlines lying in one plane: concave outlines, several
// separate ones, and outlines nested inside others (holes, islands inside holes).
//
// The outlines are projected onto the plane in double precision, relative to one of their points, so the
// result does not depend on how far from the origin they lie. Nesting is decided by containment: an
// outline inside an even number of others bounds a region, one inside an odd number is a hole of the
// smallest outline around it. Each region is ear-clipped after its holes have been bridged into its
// outer outline, rightmost hole first: no triangle leaves the region and none overlaps another. Outlines
// may touch at points (holes touching holes or the outline): a bridge leaves from the pass of a shared point
// whose corner holds the hole, and a ring that gets stuck is split (into the loops meeting at a pinch, or
// along a diagonal that meets no edge) before any ear is forced.
//
// Cost: nesting tests each outline against the larger ones whose box holds it; bridging a hole scans the
// region's outline once; ear clipping looks up the corners near each candidate ear in a grid, so a region
// of k corners takes about k log k in practice. Keeps its storage between uses; not thread-safe.
class RegionTriangulator {
public:
    struct Region {
        int outer = -1;          ///< the outline bounding the region
        std::vector<int> holes;  ///< the outlines directly inside it
    };

    // Projects the outlines onto the plane at right angles to `normal` and sorts them into regions, in the
    // order of their outer outlines. Each outline lists indices into `points` in order along it, its
    // closing edge implied; repeated corners are dropped. An outline of fewer than three distinct corners,
    // or no wider than a few float steps of its coordinates, takes part in no region. Precondition: every
    // index is in range.
    void Build(std::span<const Vector3> points, std::span<const std::vector<int>> outlines,
               const Vector3& normal);

    const std::vector<Region>& Regions() const { return _regions; }
    // The area of every region of the last Build together (outer outlines less their holes).
    double Area() const;

    // Whether outline `outline` of the last Build is convex to within float noise: its area is its convex
    // hull's (so it goes round once) but for what corners a few float steps of its coordinates off could
    // make, and no corner lies inside the line through its neighbours by more than those steps (collinear
    // corners count as convex). Outlines without area count as convex.
    bool IsConvex(int outline) const;

    // Appends the triangles of `region` (from Regions()) to `triangles` as index triples into the points
    // of the last Build, each wound counter-clockwise seen from where the normal points.
    void Triangulate(const Region& region, std::vector<int>& triangles);

    // Joins open chains whose ends lie within ChainTolerance(points) of each other, nearest end first.
    // Each chain lists indices into `points` along it, without a closing repeat. A chain whose two ends
    // come that close is closed: it moves to `closed`, its last corner (the first one's copy) replaced by
    // a repeat of the first. What stays open remains in `chains`.
    static void JoinChains(std::span<const Vector3> points, std::vector<std::vector<int>>& chains,
                           std::vector<std::vector<int>>& closed);
    // Outlines traced through loose segments (entries 2m and 2m + 1 of `segments` end segment m) where
    // joining end to end is ambiguous: more than two segments meet at a point (a corner on the plane,
    // faces lying on each other). End points within ChainTolerance of each other are one point, and
    // copies of a segment between the same two points cancel in pairs; at each point the trace turns as
    // far left as it can, seen from where `normal` points, so it goes round the faces of the plane the
    // segments divide; every face it goes round counter-clockwise, with area,
    // that lies inside (across an odd number of segments from the outside of its connected part: faces
    // enclosed by the section's faces, where cells touch along an edge, are outside) becomes an outline
    // (indices into `segments`, no closing repeat), appended to `outlines`.
    static void TraceOutlines(std::span<const Vector3> segments, const Vector3& normal,
                              std::vector<std::vector<int>>& outlines);
    // Removes from `chains` those whose every point lies within ChainTolerance(points) of a corner of
    // `closed` (a walk going round an outline again along copies of its points). Indices into `points`.
    static void DropRepeatedChains(std::span<const Vector3> points,
                                   const std::vector<std::vector<int>>& closed,
                                   std::vector<std::vector<int>>& chains);
    // Removes from `chains` (indices into `points`) those that add nothing to `traced` (TraceOutlines'
    // outlines of `segments`): chains none of whose steps runs along a segment that bounds the section
    // outside the traced outlines. A step at one point, along an edge of a traced outline, along a
    // segment met an even number of times (cancelled in the trace) or between points no segment joins
    // (a walk's jump) is no such step. Points within ChainTolerance(segments) of each other are one.
    static void DropTracedChains(std::span<const Vector3> segments,
                                 const std::vector<std::vector<int>>& traced, std::span<const Vector3> points,
                                 std::vector<std::vector<int>>& chains);
    // Whether more than two segments of `segments` (as TraceOutlines takes them; segments shorter than
    // ChainTolerance left out) meet at one point.
    static bool HasJunctions(std::span<const Vector3> segments);
    // A small step of the points' spread (1e-5 of their box's diagonal), but no less than a few float
    // steps of their coordinates' magnitude.
    static float ChainTolerance(std::span<const Vector3> points);

private:
    struct Corner {
        double x, y;
        int index;  ///< into the points
    };
    struct Outline {
        std::vector<Corner> corners;
        double area = 0.0;  ///< signed, counter-clockwise positive
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    };
    // A corner of the polygon being clipped: a ring of links.
    struct Node {
        double x, y;
        int index;
        int prev, next;
        bool removed;
    };

    // Merges runs of consecutive corners within a few float steps of the outline's coordinates of each
    // other (copies of one crossing rounded apart), the first of each run kept: the zigzags between
    // them would mislead the ear clipping.
    static void MergeNearCorners(std::vector<Corner>& corners, std::span<const Vector3> points);
    bool Contains(const Outline& around, const Outline& inside) const;
    // Numbers the points so that points within ChainTolerance(tolerancePoints) of each other share a
    // number: pointOf[q] (-1 for a point that is not finite); representative[n] is the first point
    // numbered n.
    static void Weld(std::span<const Vector3> points, std::vector<int>& pointOf,
                     std::vector<int>& representative, std::span<const Vector3> tolerancePoints);
    // A few float steps of the outline's coordinates.
    double Noise(const Outline& outline) const;
    void BridgeHole(int hole);
    bool IsEar(int ear) const;
    // Clips the ring into `triangles`; false when it had to force an ear or did not clip exactly the
    // area the ring bounds.
    bool ClipEars(std::vector<int>& triangles);
    // Splits the ring (from _ringStart, _ringSize corners) in two: at a point it passes twice between two
    // loops with area, or else along a diagonal that leaves both its ends into the ring and meets no edge.
    // The ring keeps one part (from _ringStart), the other part's first node is returned; -1 when there
    // is no such split (or the ring is too long to look).
    int SplitRing();
    void BuildGrid();
    void RemoveNode(int node);

    std::vector<Outline> _outlines;
    std::vector<Region> _regions;
    double _magnitude = 0.0;  ///< largest coordinate of the outlines' points, for the noise bound

    std::vector<Node> _nodes;
    std::vector<Node> _initialNodes;  ///< the ring as bridged, for another try
    int _ringStart = -1;
    int _ringSize = 0;
    double _ringNoise = 0.0;  ///< a few float steps of the ring's coordinates
    // Grid over the region's box: cell c lists nodes _gridNodes[_gridStart[c] .. _gridStart[c + 1]).
    int _gridColumns = 1, _gridRows = 1;
    double _gridX = 0.0, _gridY = 0.0, _gridInverseCell = 1.0;
    std::vector<int> _gridStart;
    std::vector<int> _gridNodes;
    std::vector<int> _order;
};

}  // namespace Engine
