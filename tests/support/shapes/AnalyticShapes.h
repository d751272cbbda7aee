#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace AnalyticShapes {

// A closed mesh, a plane through it, and what the two pieces must come to.
struct Case {
    std::string name;
    Engine::Mesh mesh;       ///< outward winding and normals, one sub-mesh, moved by the offset
    Engine::Vector3 offset;  ///< where the shape's own origin lies
    Engine::Plane blade;     ///< the left piece lies on the side its normal points to
    double left = 0.0;       ///< the pieces' volumes: from a closed form, or half the whole by symmetry
    double right = 0.0;
    // Where to take the pieces' volumes: off every cutting plane.
    Engine::Vector3 About() const { return offset + Engine::Vector3(0.37f, 0.61f, -0.29f); }
    // Whether a point of the cutting plane, relative to the offset, lies in the section (the region the
    // cap must cover), allowing `slack` for the rounding of far coordinates.
    std::function<bool(double x, double y, double z, double slack)> inSection;
    // The centroid of the first triangle of `piece`'s sub-mesh `capSubMesh` that lies outside the
    // section, as text; empty when every one lies inside (or there is none).
    std::string CapOutsideSection(const Engine::Mesh& piece, int capSubMesh) const;
};

// The torus through its ring (annulus) and across it (two discs), an L-shaped and a T-shaped prism across
// their concave sections, a box with a square through-hole across the hole (frame), a hollow sphere through
// its centre (ring) and a U shape across its two prongs (two outlines); every shape moved by `offset`. Planes
// and offsets are chosen so no corner lies on a plane; the curved shapes are cut along a plane of symmetry.
std::vector<Case> Cases(const Engine::Vector3& offset);

// A torus around the y axis whose corners sit `shift` of a step off the planes y = 0 and x = 0 (with half
// a step both are planes of symmetry holding no corner; with none, both hold corners): `around` even.
Engine::Mesh Torus(double major, double minor, int around, int tube, const Engine::Vector3& offset,
                   double shift = 0.5);

// Signed volume (divergence theorem) in double, about `about`, so far meshes keep their precision. Taken
// about a point off the cutting plane, a cap counts in its piece's volume (about a point on it, a cap
// adds nothing whatever it covers).
double Volume(const Engine::Mesh& mesh, const Engine::Vector3& about);

// The meshes' triangles in one mesh of one sub-mesh.
Engine::Mesh Merge(const std::vector<Engine::Mesh>& meshes);

}  // namespace AnalyticShapes
