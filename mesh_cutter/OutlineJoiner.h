#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace MeshCutter {

// Joins loose cut-edge segments into outlines by matching their end points (approximate vector
// equality: squared distance below 1e-10).
//
// The joining is greedy and follows fixed passes: an outline starts at the first segment not yet joined
// and grows in passes over the segments in order, each pass testing every segment not yet joined against
// the outline's current front and back (front against the segment's start, front against its end, back
// against its start, back against its end, in that order) and joining the first that matches, then going
// on with the next segment; another pass runs from the first segment after any pass that joined one. An
// end point shared by more than two segments therefore goes to the first matching segment met.
//
// The result is exactly that of those passes, index for index, but each step looks only at the segments
// whose end points lie near the outline's front or back, found through a hash of space cells, so joining
// takes time linear in the segment count as long as few end points crowd around one point.
//
// Where an outline would stay open because no end point is near enough to its front or back, and the
// points' source edges are known, a segment whose end was made on the same source edge as the front or
// back (the same two corner positions, compared exactly, in either order) is joined instead: far from the
// origin the two copies of one crossing point can differ by more than the tolerance.
//
// Not thread-safe; keeps its storage between uses.
class OutlineJoiner {
public:
    // The two corners of the source edge a point was made on, in either order.
    struct SourceEdge {
        Engine::Vector3 a, b;
    };

    // Starts joining the segments in `points`: entries 2m and 2m + 1 are the two ends of segment m. A last
    // entry without a partner is ignored. `edges` is empty or holds each point's source edge. Precondition:
    // `points` and `edges` stay alive and unchanged until the last NextOutline call of this round.
    void Reset(std::span<const Engine::Vector3> points, std::span<const SourceEdge> edges = {});

    // Builds the next outline into `outline` (cleared first) as point indices in order along it, closed by
    // a repeat of its first index: when the last point equals the first, the last index is replaced by the
    // first one, otherwise the first one is appended. False, leaving `outline` as it is, when every
    // segment has been joined. Precondition: Reset was called.
    bool NextOutline(std::vector<int>& outline);

    int SegmentCount() const { return _segmentCount; }
    // Whether the last outline built closed (its ends met), rather than being an open chain.
    bool LastClosed() const { return _lastClosed; }
    // Whether some end point equals the end points of two or more other segments, so that the walk had a
    // choice to make there. Precondition: Reset was called.
    bool HasJunction() const;

private:
    struct Slot {
        std::int32_t x, y, z;
        int cell;  ///< -1: empty slot
    };
    struct Entry {
        Engine::Vector3 point;
        int index;  ///< into _points
    };
    struct CellKey {
        std::int32_t x, y, z;
    };

    CellKey KeyOf(double x, double y, double z) const;
    std::size_t SlotOf(const CellKey& key) const;
    // The cell's number, creating the cell (and growing the table) when it is new.
    int CellFor(const CellKey& key);
    void GrowSlots();
    // Lowest segment not yet joined with an end point equal to front or back: at or after `from` into
    // atOrAfter, else before it into `before` (-1 where there is none). Looks at the cell of the end
    // point with index `near`, which lists every point that can equal it.
    void ScanAround(int near, const Engine::Vector3& front, const Engine::Vector3& back, int from,
                    int& atOrAfter, int& before) const;
    void ScanCell(int cell, const Engine::Vector3& front, const Engine::Vector3& back, int from,
                  int& atOrAfter, int& before) const;
    // Whether points p and q were made on the same source edge.
    bool SameEdge(int p, int q) const;
    // Lowest point of a segment not yet joined that was made on the same source edge as point `p`, or -1.
    int EdgeMate(int p);

    std::span<const SourceEdge> _edges;
    std::vector<int> _edgeOrder;  ///< points with finite edges, by edge; built when first needed
    bool _edgeOrderBuilt = false;
    bool _lastClosed = false;

    std::span<const Engine::Vector3> _points;
    int _segmentCount = 0;
    int _nextStart = 0;  ///< every segment below is joined
    double _inverseCellSize = 1.0;
    double _originX = 0.0, _originY = 0.0, _originZ = 0.0;
    std::vector<std::uint8_t> _joined;  ///< per segment

    // Cells of the finite end points: an open-addressing table of cell coordinates, then each cell's
    // points (with their coordinates, for scanning without looking elsewhere) in increasing index order
    // at _entries[_cellStart[c] .. _cellStart[c + 1]). A point is listed in every cell its neighbourhood
    // reaches, so the points that can equal a point are all in that point's own cell.
    struct Listing {
        int cell;
        int point;
    };
    std::vector<Slot> _slots;
    std::size_t _slotMask = 0;
    std::vector<CellKey> _cellKeys;  ///< per cell, for growing the table
    std::vector<int> _pointCell;     ///< per point, its own cell; -1 for a non-finite point (matches nothing)
    std::vector<Listing> _listings;  ///< (cell, point) in increasing point order
    std::vector<int> _cellStart;
    std::vector<Entry> _entries;

    std::vector<int> _head;  ///< indices inserted at the outline's head, latest last
    std::vector<int> _tail;  ///< indices appended at the tail
};

}  // namespace MeshCutter
