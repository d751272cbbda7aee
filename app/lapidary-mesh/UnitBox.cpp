#include "app/lapidary-mesh/UnitBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace MeshTool {

namespace {
float ToFloat(double value) {
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}
}  // namespace

UnitBox::UnitBox(const Engine::Mesh& mesh) {
    const std::vector<Engine::Vector3>& vertices = mesh.vertices();
    if (vertices.empty()) {
        return;
    }
    double low[3], high[3];
    for (int a = 0; a < 3; ++a) {
        low[a] = high[a] = vertices[0][a];
    }
    for (const Engine::Vector3& v : vertices) {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], static_cast<double>(v[a]));
            high[a] = std::max(high[a], static_cast<double>(v[a]));
        }
    }
    double halfSize = 0;
    for (int a = 0; a < 3; ++a) {
        // The centre rounded to float, so that vertices near it move by an exact difference. A box
        // reaching across the origin stays put on that axis: moving a far corner's midpoint there would
        // round away a small part near the origin (a unit cube beside a vertex at 1e30).
        _center[a] =
            low[a] <= 0.0 && high[a] >= 0.0 ? 0.0f : static_cast<float>(0.5 * low[a] + 0.5 * high[a]);
        halfSize = std::max({halfSize, high[a] - _center[a], _center[a] - low[a]});
    }
    if (halfSize > 0 && std::isfinite(halfSize)) {
        int exponent = 0;
        std::frexp(halfSize, &exponent);  // halfSize <= 2^exponent
        _scale = std::ldexp(1.0, exponent);
    }
}

void UnitBox::ToUnit(Engine::Mesh& mesh) const {
    std::vector<Engine::Vector3> vertices = mesh.vertices();
    for (Engine::Vector3& v : vertices) {
        for (int a = 0; a < 3; ++a) {
            v[a] = ToFloat((v[a] - _center[a]) / _scale);
        }
    }
    mesh.SetVertices(std::move(vertices));
    mesh.RecalculateBounds();
}

void UnitBox::FromUnit(Engine::Mesh& mesh) const {
    std::vector<Engine::Vector3> vertices = mesh.vertices();
    for (Engine::Vector3& v : vertices) {
        for (int a = 0; a < 3; ++a) {
            v[a] = ToFloat(v[a] * _scale + _center[a]);
        }
    }
    mesh.SetVertices(std::move(vertices));
    mesh.RecalculateBounds();
}

Engine::Plane UnitBox::PlaneToUnit(const Engine::Vector3& point, const Engine::Vector3& normal) const {
    // Every vertex of the unit box lies within sqrt(3) of the origin: a plane farther than that away
    // from it is as good as one at twice that distance.
    constexpr double kFar = 4.0;
    // Float components squared cannot overflow a double.
    double n[3], squared = 0;
    for (int a = 0; a < 3; ++a) {
        n[a] = normal[a];
        squared += n[a] * n[a];
    }
    const double length = std::sqrt(squared);
    double distance = 0;  // of the plane from the unit box's origin, along n
    for (int a = 0; a < 3; ++a) {
        n[a] /= length;
        distance += n[a] * ((point[a] - _center[a]) / _scale);
    }
    distance = std::clamp(distance, -kFar, kFar);
    const Engine::Vector3 unitNormal(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                     static_cast<float>(n[2]));
    return Engine::Plane(unitNormal, unitNormal * static_cast<float>(distance));
}

}  // namespace MeshTool
