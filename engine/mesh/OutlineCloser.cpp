#include "engine/mesh/OutlineCloser.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/mesh/RegionTriangulator.h"

namespace Engine {

namespace {

// Whether a closed outline passes through one point twice (a walk going on through a junction instead
// of closing there): such an outline bounds its area twice over or not at all where it touches itself.
bool TouchesItself(std::span<const Vector3> points, const std::vector<std::vector<int>>& closed) {
    std::vector<Vector3> edges;
    for (const std::vector<int>& outline : closed) {
        edges.clear();
        for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
            edges.push_back(points[static_cast<std::size_t>(outline[k])]);
            edges.push_back(points[static_cast<std::size_t>(outline[k + 1])]);
        }
        if (outline.size() > 2 && outline.back() != outline.front()) {
            edges.push_back(points[static_cast<std::size_t>(outline.back())]);
            edges.push_back(points[static_cast<std::size_t>(outline.front())]);
        }
        if (RegionTriangulator::HasJunctions(edges)) {
            return true;
        }
    }
    return false;
}

}  // namespace

OutlineCloser::Outcome OutlineCloser::Close(std::span<const Vector3> segments, const Vector3& normal,
                                            bool junctions, std::span<const Vector3> points,
                                            std::vector<std::vector<int>>& closed,
                                            std::vector<std::vector<int>>& chains, bool closingRepeat) {
    Outcome outcome;
    if (!chains.empty()) {
        const std::size_t before = chains.size();
        const std::size_t closedBefore = closed.size();
        RegionTriangulator::JoinChains(points, chains, closed);
        if (!closingRepeat) {
            for (std::size_t o = closedBefore; o < closed.size(); ++o) {
                std::vector<int>& outline = closed[o];
                if (outline.size() > 1 && outline.back() == outline.front()) {
                    outline.pop_back();
                }
            }
        }
        outcome.changed = chains.size() != before;
    }
    const bool longChain =
        std::any_of(chains.begin(), chains.end(), [](const std::vector<int>& c) { return c.size() > 2; });
    // A walk matching points rather than segments can also close an outline that touches itself
    // (going on along a segment already taken, through copies of its ends a rounding step apart).
    if (!longChain && !junctions && !TouchesItself(points, closed)) {
        return outcome;
    }
    std::vector<std::vector<int>> traced;
    RegionTriangulator::TraceOutlines(segments, normal, traced);
    // Chains that only go round a closed outline again, along copies of its points, or along the traced
    // faces (the walk's stray copies of segments), add nothing; what stays open has segments that bound
    // no face (an open mesh).
    const std::size_t before = chains.size();
    RegionTriangulator::DropRepeatedChains(points, closed, chains);
    if (!traced.empty()) {
        RegionTriangulator::DropTracedChains(segments, traced, points, chains);
    }
    outcome.changed = outcome.changed || chains.size() != before;
    if (traced.empty()) {
        return outcome;
    }
    // The traced faces replace the walked outlines when these bound another area or touch themselves,
    // and, where the walk met a junction, whenever nothing is left open: at a junction the walk may pair
    // segments into outlines that cross each other while bounding the same area.
    RegionTriangulator areas;
    areas.Build(segments, traced, normal);
    const double tracedArea = areas.Area();
    areas.Build(points, closed, normal);
    const bool replace = std::abs(areas.Area() - tracedArea) > 1e-6 * tracedArea ||
                         TouchesItself(points, closed) || (junctions && chains.empty());
    if (replace) {
        if (closingRepeat) {
            for (std::vector<int>& outline : traced) {
                outline.push_back(outline.front());
            }
        }
        closed = std::move(traced);
        chains.clear();
        outcome.traced = true;
        outcome.changed = true;
    }
    return outcome;
}

}  // namespace Engine
