#pragma once

#include <string_view>

#include "engine/mesh/Mesh.h"

namespace Content {

// The jewelry pieces a finished gem is set into, as closed smooth meshes with outward winding and one
// sub-mesh, built the same way on every call. The gem's seat is at the origin: the gem, centred there with
// its table facing -z, comes down along -y in front of a plate and between prongs; the band, frame, bail
// or hook lies behind it.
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
