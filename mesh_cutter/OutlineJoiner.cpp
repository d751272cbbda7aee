#include "mesh_cutter/OutlineJoiner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace MeshCutter {

using Engine::Vector3;

namespace {

// Two points that compare equal (float squared distance below 1e-10) are less than 1.0000002e-5 apart
// after every rounding of that test, so each of their coordinates differs by less than this reach. A
// cell is at least twice as large, so a point's neighbourhood spans at most two cells per axis: a point
// is listed in at most eight cells.
constexpr double kReach = 1.0001e-5;
constexpr double kMinCellSize = 4e-5;
// Cell coordinates are clamped to this range (cells more than 2^30 cells away from the first point):
// clamped cells merely hold more points.
constexpr double kCellLimit = 1073741824.0;

bool IsFinite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// floor(scaled), clamped; without a library call (this runs a dozen times per joined segment).
std::int32_t ToCell(double scaled) {
    const double clamped = std::clamp(scaled, -kCellLimit, kCellLimit);
    const auto truncated = static_cast<std::int32_t>(clamped);
    return clamped < static_cast<double>(truncated) ? truncated - 1 : truncated;
}

}  // namespace

OutlineJoiner::CellKey OutlineJoiner::KeyOf(double x, double y, double z) const {
    return {ToCell((x - _originX) * _inverseCellSize), ToCell((y - _originY) * _inverseCellSize),
            ToCell((z - _originZ) * _inverseCellSize)};
}

std::size_t OutlineJoiner::SlotOf(const CellKey& key) const {
    std::uint64_t h = static_cast<std::uint32_t>(key.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint32_t>(key.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint32_t>(key.z) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & _slotMask;
}

int OutlineJoiner::CellFor(const CellKey& key) {
    std::size_t s = SlotOf(key);
    while (_slots[s].cell >= 0) {
        if (_slots[s].x == key.x && _slots[s].y == key.y && _slots[s].z == key.z) {
            return _slots[s].cell;
        }
        s = (s + 1) & _slotMask;
    }
    const int cell = static_cast<int>(_cellKeys.size());
    _slots[s] = Slot{key.x, key.y, key.z, cell};
    _cellKeys.push_back(key);
    _cellStart.push_back(0);
    // At most half full, so probes stay short and an empty slot always ends them.
    if (_cellKeys.size() * 2 > _slots.size()) {
        GrowSlots();
    }
    return cell;
}

void OutlineJoiner::GrowSlots() {
    _slots.assign(_slots.size() * 2, Slot{0, 0, 0, -1});
    _slotMask = _slots.size() - 1;
    for (std::size_t c = 0; c < _cellKeys.size(); ++c) {
        std::size_t s = SlotOf(_cellKeys[c]);
        while (_slots[s].cell >= 0) {
            s = (s + 1) & _slotMask;
        }
        _slots[s] = Slot{_cellKeys[c].x, _cellKeys[c].y, _cellKeys[c].z, static_cast<int>(c)};
    }
}

void OutlineJoiner::Reset(std::span<const Vector3> points, std::span<const SourceEdge> edges) {
    if (points.size() / 2 > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
        throw std::length_error("OutlineJoiner: too many segments");
    }
    _segmentCount = static_cast<int>(points.size() / 2);
    const auto pointCount = static_cast<std::size_t>(_segmentCount) * 2;
    _points = points.first(pointCount);
    _edges = edges.size() >= pointCount ? edges.first(pointCount) : std::span<const SourceEdge>();
    _edgeOrderBuilt = false;
    _lastClosed = false;
    _nextStart = 0;
    _joined.assign(static_cast<std::size_t>(_segmentCount), 0);

    // Cells about twice as large as a typical segment hold a handful of end points each and are seldom
    // straddled by a point's neighbourhood.
    double lengthSum = 0.0;
    int measured = 0;
    const Vector3* first = nullptr;
    for (std::size_t q = 0; q < pointCount; q += 2) {
        const Vector3& a = _points[q];
        const Vector3& b = _points[q + 1];
        if (IsFinite(a) && IsFinite(b)) {
            const double dx = static_cast<double>(b.x) - a.x;
            const double dy = static_cast<double>(b.y) - a.y;
            const double dz = static_cast<double>(b.z) - a.z;
            lengthSum += std::sqrt(dx * dx + dy * dy + dz * dz);
            ++measured;
        }
        if (first == nullptr) {
            first = IsFinite(a) ? &a : (IsFinite(b) ? &b : nullptr);
        }
    }
    const double mean = measured > 0 ? lengthSum / measured : 0.0;
    const double cellSize = std::max(kMinCellSize, std::isfinite(mean) ? 2.0 * mean : kMinCellSize);
    _inverseCellSize = 1.0 / cellSize;
    // The first point sits in the middle of its cell: points on a plane at right angles to an axis then
    // keep clear of the cell borders across it.
    _originX = first != nullptr ? first->x - 0.5 * cellSize : 0.0;
    _originY = first != nullptr ? first->y - 0.5 * cellSize : 0.0;
    _originZ = first != nullptr ? first->z - 0.5 * cellSize : 0.0;

    // Cells hold a few points each: a table for a quarter as many cells as points is mostly enough, and
    // grows when not.
    std::size_t slotCount = 16;
    while (slotCount < pointCount / 2) {
        slotCount *= 2;
    }
    _slots.assign(slotCount, Slot{0, 0, 0, -1});
    _slotMask = slotCount - 1;
    _cellKeys.clear();

    // List each point in its own cell and in the cells its neighbourhood reaches, counting the points of
    // each cell (in _cellStart[c + 1]); then place them in increasing index order.
    _pointCell.resize(pointCount);
    _listings.clear();
    const double borderMargin = 1.5 * kReach * _inverseCellSize;
    _cellStart.assign(1, 0);
    for (std::size_t q = 0; q < pointCount; ++q) {
        const Vector3& p = _points[q];
        if (!IsFinite(p)) {
            _pointCell[q] = -1;
            continue;
        }
        const CellKey key = KeyOf(p.x, p.y, p.z);
        const int home = CellFor(key);
        _pointCell[q] = home;
        _listings.push_back({home, static_cast<int>(q)});
        ++_cellStart[static_cast<std::size_t>(home) + 1];
        // Whether the neighbourhood may cross a cell border, erring on the side of yes (the cells are then
        // worked out exactly).
        const auto near = [&](double value, double origin, std::int32_t cell) {
            const double inside = (value - origin) * _inverseCellSize - cell;
            return inside < borderMargin || inside > 1.0 - borderMargin;
        };
        if (!near(p.x, _originX, key.x) && !near(p.y, _originY, key.y) && !near(p.z, _originZ, key.z)) {
            continue;
        }
        const CellKey lo = KeyOf(p.x - kReach, p.y - kReach, p.z - kReach);
        const CellKey hi = KeyOf(p.x + kReach, p.y + kReach, p.z + kReach);
        for (std::int32_t x = lo.x; x <= hi.x; ++x) {
            for (std::int32_t y = lo.y; y <= hi.y; ++y) {
                for (std::int32_t z = lo.z; z <= hi.z; ++z) {
                    if (x == key.x && y == key.y && z == key.z) {
                        continue;
                    }
                    const int cell = CellFor(CellKey{x, y, z});
                    _listings.push_back({cell, static_cast<int>(q)});
                    ++_cellStart[static_cast<std::size_t>(cell) + 1];
                }
            }
        }
    }
    for (std::size_t c = 1; c < _cellStart.size(); ++c) {
        _cellStart[c] += _cellStart[c - 1];
    }
    _entries.resize(_listings.size());
    for (const Listing& listing : _listings) {
        // _cellStart[c] walks through cell c; afterwards it holds the start of cell c + 1.
        const int at = _cellStart[static_cast<std::size_t>(listing.cell)]++;
        _entries[static_cast<std::size_t>(at)] =
            Entry{_points[static_cast<std::size_t>(listing.point)], listing.point};
    }
    for (std::size_t c = _cellStart.size() - 1; c > 0; --c) {
        _cellStart[c] = _cellStart[c - 1];
    }
    _cellStart[0] = 0;
}

void OutlineJoiner::ScanCell(int cell, const Vector3& front, const Vector3& back, int from, int& atOrAfter,
                             int& before) const {
    const int end = _cellStart[static_cast<std::size_t>(cell) + 1];
    for (int k = _cellStart[static_cast<std::size_t>(cell)]; k < end; ++k) {
        const Entry& entry = _entries[static_cast<std::size_t>(k)];
        const int segment = entry.index >> 1;
        int& best = segment >= from ? atOrAfter : before;
        if ((best >= 0 && segment >= best) || _joined[static_cast<std::size_t>(segment)] != 0) {
            continue;
        }
        // A segment matches when one of its ends equals front or back; that end lies in a cell around
        // front or back, so testing the end met here is enough.
        if (front == entry.point || back == entry.point) {
            best = segment;
        }
    }
}

void OutlineJoiner::ScanAround(int near, const Vector3& front, const Vector3& back, int from, int& atOrAfter,
                               int& before) const {
    const int home = _pointCell[static_cast<std::size_t>(near)];
    if (home >= 0) {  // a non-finite point equals nothing
        ScanCell(home, front, back, from, atOrAfter, before);
    }
}

bool OutlineJoiner::HasJunction() const {
    // Every point that can equal a point is listed in that point's own cell.
    for (std::size_t q = 0; q < _pointCell.size(); ++q) {
        const int home = _pointCell[q];
        if (home < 0) {
            continue;
        }
        const Vector3& p = _points[q];
        int equal = 0;
        const int end = _cellStart[static_cast<std::size_t>(home) + 1];
        for (int k = _cellStart[static_cast<std::size_t>(home)]; k < end; ++k) {
            const Entry& entry = _entries[static_cast<std::size_t>(k)];
            if ((entry.index >> 1) != static_cast<int>(q >> 1) && entry.point == p && ++equal >= 2) {
                return true;
            }
        }
    }
    return false;
}

bool OutlineJoiner::NextOutline(std::vector<int>& outline) {
    while (_nextStart < _segmentCount && _joined[static_cast<std::size_t>(_nextStart)] != 0) {
        ++_nextStart;
    }
    if (_nextStart >= _segmentCount) {
        return false;
    }
    outline.clear();
    const int start = _nextStart;
    _joined[static_cast<std::size_t>(start)] = 1;
    _head.clear();
    _tail.clear();
    int frontIndex = 2 * start;
    int backIndex = 2 * start + 1;

    // A pass goes on from the segment after the last one joined; when nothing matches from there on, the
    // pass is over, and if it joined anything the next pass takes the first match before that point.
    // A pass that joined nothing began at segment 0 and found no match at all, which ends the outline.
    int from = 0;
    for (;;) {
        const Vector3& front = _points[static_cast<std::size_t>(frontIndex)];
        const Vector3& back = _points[static_cast<std::size_t>(backIndex)];
        int atOrAfter = -1;
        int before = -1;
        ScanAround(frontIndex, front, back, from, atOrAfter, before);
        ScanAround(backIndex, front, back, from, atOrAfter, before);
        const int j = atOrAfter >= 0 ? atOrAfter : before;
        if (j < 0) {
            // Open so far: the same crossing point may have been made twice on one source edge.
            if (_edges.empty() || front == back || SameEdge(frontIndex, backIndex)) {
                break;
            }
            const int atFront = EdgeMate(frontIndex);
            const int atBack = EdgeMate(backIndex);
            if (atFront < 0 && atBack < 0) {
                break;
            }
            const bool toFront = atFront >= 0 && (atBack < 0 || (atFront >> 1) <= (atBack >> 1));
            const int mate = toFront ? atFront : atBack;
            _joined[static_cast<std::size_t>(mate >> 1)] = 1;
            if (toFront) {
                _head.push_back(mate ^ 1);
                frontIndex = mate ^ 1;
            } else {
                _tail.push_back(mate ^ 1);
                backIndex = mate ^ 1;
            }
            from = 0;
            continue;
        }
        _joined[static_cast<std::size_t>(j)] = 1;
        const Vector3& p = _points[static_cast<std::size_t>(j) * 2];
        const Vector3& q = _points[static_cast<std::size_t>(j) * 2 + 1];
        if (front == p) {
            _head.push_back(2 * j + 1);
            frontIndex = 2 * j + 1;
        } else if (front == q) {
            _head.push_back(2 * j);
            frontIndex = 2 * j;
        } else if (back == p) {
            _tail.push_back(2 * j + 1);
            backIndex = 2 * j + 1;
        } else {
            _tail.push_back(2 * j);
            backIndex = 2 * j;
        }
        from = j + 1;
    }

    outline.reserve(_head.size() + _tail.size() + 3);
    outline.insert(outline.end(), _head.rbegin(), _head.rend());
    outline.push_back(2 * start);
    outline.push_back(2 * start + 1);
    outline.insert(outline.end(), _tail.begin(), _tail.end());
    _lastClosed = _points[static_cast<std::size_t>(outline.front())] ==
                      _points[static_cast<std::size_t>(outline.back())] ||
                  (!_edges.empty() && SameEdge(outline.front(), outline.back()));
    if (_lastClosed) {
        outline.back() = outline.front();
    } else {
        outline.push_back(outline.front());
    }
    return true;
}

namespace {

bool FiniteEdge(const OutlineJoiner::SourceEdge& e) {
    return IsFinite(e.a) && IsFinite(e.b);
}

bool Before(const Vector3& p, const Vector3& q) {
    return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && p.z < q.z)));
}

// The edge's corners in a fixed order, so either order of the same two compares alike.
std::pair<Vector3, Vector3> Ordered(const OutlineJoiner::SourceEdge& e) {
    return Before(e.b, e.a) ? std::pair{e.b, e.a} : std::pair{e.a, e.b};
}

bool EdgeLess(const OutlineJoiner::SourceEdge& l, const OutlineJoiner::SourceEdge& r) {
    const auto [la, lb] = Ordered(l);
    const auto [ra, rb] = Ordered(r);
    if (Before(la, ra)) {
        return true;
    }
    if (Before(ra, la)) {
        return false;
    }
    return Before(lb, rb);
}

}  // namespace

bool OutlineJoiner::SameEdge(int p, int q) const {
    const SourceEdge& e = _edges[static_cast<std::size_t>(p)];
    const SourceEdge& f = _edges[static_cast<std::size_t>(q)];
    if (!FiniteEdge(e) || !FiniteEdge(f)) {
        return false;
    }
    return (e.a.ExactlyEquals(f.a) && e.b.ExactlyEquals(f.b)) ||
           (e.a.ExactlyEquals(f.b) && e.b.ExactlyEquals(f.a));
}

int OutlineJoiner::EdgeMate(int p) {
    if (!_edgeOrderBuilt) {
        _edgeOrderBuilt = true;
        _edgeOrder.clear();
        for (std::size_t q = 0; q < _edges.size(); ++q) {
            if (FiniteEdge(_edges[q])) {
                _edgeOrder.push_back(static_cast<int>(q));
            }
        }
        std::stable_sort(_edgeOrder.begin(), _edgeOrder.end(), [&](int l, int r) {
            return EdgeLess(_edges[static_cast<std::size_t>(l)], _edges[static_cast<std::size_t>(r)]);
        });
    }
    const SourceEdge& key = _edges[static_cast<std::size_t>(p)];
    if (!FiniteEdge(key)) {
        return -1;
    }
    const auto less = [&](int l, int r) {
        const SourceEdge& le = l < 0 ? key : _edges[static_cast<std::size_t>(l)];
        const SourceEdge& re = r < 0 ? key : _edges[static_cast<std::size_t>(r)];
        return EdgeLess(le, re);
    };
    const auto [lo, hi] = std::equal_range(_edgeOrder.begin(), _edgeOrder.end(), -1, less);
    int best = -1;
    for (auto it = lo; it != hi; ++it) {
        const int q = *it;
        if (_joined[static_cast<std::size_t>(q >> 1)] == 0 && (best < 0 || q < best)) {
            best = q;
        }
    }
    return best;
}

}  // namespace MeshCutter
