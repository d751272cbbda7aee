/*
 * Joins loose segments into closed index outlines, then clips an outline into triangles, with
 * plain list searches and erasures, as a yardstick for other implementations. Points 2k and 2k + 1
 * form one segment, and outline entries are indices into the points. A result of the first
 * function can be passed straight to the second.
 */
#include "tests/mesh_cutter/ReferenceCapping.h"

#include <algorithm>

namespace CutterTesting {

using Engine::Vector3;

std::vector<std::vector<int>> ReferenceOutlines(std::span<const Vector3> points) {
    const int count = static_cast<int>(points.size() / 2) * 2;
    const auto at = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    std::vector<int> used;
    const auto isUsed = [&](int i) { return std::find(used.begin(), used.end(), i) != used.end(); };
    std::vector<std::vector<int>> outlines;
    for (int i = 0; i < count; i += 2) {
        if (isUsed(i)) {
            continue;
        }
        std::vector<int> polygon{i, i + 1};
        used.push_back(i);
        used.push_back(i + 1);
        Vector3 front = at(i);
        Vector3 back = at(i + 1);
        bool joined = true;
        // A join moves an end, and segments earlier in the list may fit the new end, so the passes
        // repeat until one joins nothing.
        while (joined) {
            joined = false;
            for (int j = 0; j < count; j += 2) {
                if (isUsed(j)) {
                    continue;
                }
                const Vector3 p = at(j);
                const Vector3 q = at(j + 1);
                if (front == p || front == q || back == p || back == q) {
                    used.push_back(j);
                    used.push_back(j + 1);
                    // The order of these tests decides the result when a segment fits both ends:
                    // the front wins. Segments AB, BC, CA give {0, 1}, {0, 1, 3}, then {4, 0, 1,
                    // 3}.
                    if (front == p) {
                        polygon.insert(polygon.begin(), j + 1);
                        front = q;
                    } else if (front == q) {
                        polygon.insert(polygon.begin(), j);
                        front = p;
                    } else if (back == p) {
                        polygon.push_back(j + 1);
                        back = q;
                    } else {
                        polygon.push_back(j);
                        back = p;
                    }
                    joined = true;
                }
            }
        }
        // In that example points 4 and 3 are equal, so the outline becomes {4, 0, 1, 4}. A lone
        // segment with distinct ends gets its first index appended: {0, 1, 0}.
        if (at(polygon.front()) == at(polygon.back())) {
            polygon.back() = polygon.front();
        } else {
            polygon.push_back(polygon.front());
        }
        outlines.push_back(polygon);
    }
    return outlines;
}

std::vector<std::array<int, 3>> ReferenceFillOrder(std::vector<int> outline) {
    std::vector<std::array<int, 3>> triangles;
    if (outline.size() < 3) {
        return triangles;
    }
    std::size_t i = 0;
    do {
        const std::size_t c = outline.size();
        triangles.push_back({outline[i], outline[(i + 1) % c], outline[(i + 2) % c]});
        outline.erase(outline.begin() + static_cast<std::ptrdiff_t>((i + 1) % c));
        // Stepping past the erased middle entry starts the next triangle at this one's last
        // corner. {0, 1, 2, 3, 0} gives (0, 1, 2), (2, 3, 0) and the degenerate (0, 0, 2).
        i = (i + 1) % (c - 1);
    } while (outline.size() > 2);
    return triangles;
}

}  // namespace CutterTesting
