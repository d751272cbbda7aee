#pragma once

#include <string_view>

#include "engine/mesh/Mesh.h"

namespace Content {

// The jewelry pieces a finished gem is set into, as closed smooth meshes with outward winding and one
// sub-mesh, built the same way on every call. Each is made of tori; the gem's seat (where it is pushed
// down into the piece) is at the origin, the piece hangs below it.
class JewelryMeshes {
public:
    // "Ring", "Pendant", "Brooch" or "Earrings"; std::invalid_argument for any other name.
    static Engine::Mesh Build(std::string_view shapeName);

    // A torus about the y axis through `centre`, tipped by `tiltDegrees` about the x axis: `major` is the
    // distance from the centre to the tube's axis, `minor` the tube's radius. Appended to `mesh`.
    static void AppendTorus(Engine::Mesh& mesh, const Engine::Vector3& centre, float major, float minor,
                            float tiltDegrees, int segments = 32, int sides = 12);
};

}  // namespace Content
