#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// The last step of joining a plane cut's edge segments into outlines, shared by both cutters: after a
// walk end to end has built closed outlines and open chains, chain ends within a small step of each other
// are joined (one point parted by rounding), and where the walk may have gone astray (a chain longer than
// one segment left open, or a point shared by more than two segments) the outlines are traced again round
// the faces the segments bound (RegionTriangulator::TraceOutlines). The traced outlines replace the walked
// ones when they bound another area; on a closed mesh (every edge used by two faces) that leaves no chain
// open. Chains that only go round a closed outline again, along copies of its points, are dropped.
class OutlineCloser {
public:
    // `segments`: the cut edge, entries 2m and 2m + 1 ending segment m. `closed` and `chains` hold the
    // walk's outlines as indices into `points` (closed ones with a repeat of their first index at the end
    // when `closingRepeat`, otherwise without); chains have no closing repeat. `junctions`: whether the
    // walk met a point shared by more than two segments.
    //
    // Afterwards `closed` and `chains` are in the same form. Returns what happened: `traced` when the
    // traced outlines replaced the walked ones (their indices are then into `segments`, and `chains` is
    // empty), `changed` when any outline was joined, replaced or dropped.
    struct Outcome {
        bool traced = false;
        bool changed = false;
    };
    static Outcome Close(std::span<const Vector3> segments, const Vector3& normal, bool junctions,
                         std::span<const Vector3> points, std::vector<std::vector<int>>& closed,
                         std::vector<std::vector<int>>& chains, bool closingRepeat);
};

}  // namespace Engine
