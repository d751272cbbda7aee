#pragma once

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace MeshTool {

// A uniform move-and-scale that takes a mesh's box to a box of half-size at most 1 around the origin, so
// the libraries' fixed tolerances see the same numbers whatever the mesh's size and place. The scale is a
// power of two (exact both ways); the arithmetic of the mapping is done in double.
class UnitBox {
public:
    // Around the box of `mesh`'s vertices (the identity without vertices).
    explicit UnitBox(const Engine::Mesh& mesh);

    double scale() const { return _scale; }

    // Moves every vertex into the unit box, or back out of it (results clamped to the float range).
    void ToUnit(Engine::Mesh& mesh) const;
    void FromUnit(Engine::Mesh& mesh) const;

    // The plane through `point` facing `normal` (any non-zero finite length; normalised in double),
    // in the unit box's space. A plane that misses the box by far is moved closer along its normal, which
    // keeps every vertex on the side it was.
    Engine::Plane PlaneToUnit(const Engine::Vector3& point, const Engine::Vector3& normal) const;

    // A volume measured in the unit box, in the mesh's own units.
    double VolumeFromUnit(double unitVolume) const { return unitVolume * _scale * _scale * _scale; }

private:
    double _center[3] = {0, 0, 0};
    double _scale = 1.0;
};

}  // namespace MeshTool
