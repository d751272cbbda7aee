#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace Content {

// Collects flat facets into a flat-shaded mesh with one sub-mesh: each facet has its own corners, all
// carrying the facet's normal, so no vertex is shared between facets. Outward winding: a facet's
// triangles run counter-clockwise seen from outside, i.e. Cross(b - a, c - a) points outward.
class FacetMeshBuilder {
public:
    // A polygon given by its corners in order around it, star-shaped about its first corner (either
    // direction: it is turned so its normal has a positive component along `outward`), triangulated as
    // a fan from that corner. Consecutive repeated corners are dropped. A planar polygon becomes one
    // facet; a non-planar one a fan of flat triangles.
    void AddPolygon(std::span<const Engine::Vector3> corners, const Engine::Vector3& outward);
    // A polygon star-shaped about `centre`, triangulated as a fan from it; `ring` is closed.
    void AddFan(const Engine::Vector3& centre, std::span<const Engine::Vector3> ring,
                const Engine::Vector3& outward);
    // One flat triangle, wound as given.
    void AddTriangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c);

    // The facets so far as a mesh with normals and planar-projected uvs.
    Engine::Mesh Build(std::string name) const;

private:
    // Adds the triangles (corner indices into `corners`) as one facet when they are coplanar, each as
    // its own facet otherwise.
    void AddTriangles(const std::vector<Engine::Vector3>& corners, const std::vector<int>& triangles);
    void AddFacet(const std::vector<Engine::Vector3>& corners, const std::vector<int>& triangles,
                  const Engine::Vector3& normal);

    std::vector<Engine::Vector3> _positions;
    std::vector<Engine::Vector3> _normals;
    std::vector<int> _indices;
};

}  // namespace Content
