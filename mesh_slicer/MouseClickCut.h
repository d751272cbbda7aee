#pragma once

#include "engine/scene/Component.h"
#include "mesh_slicer/Angle.h"

namespace MeshSlicer {

// Development tool: a left click cuts the object under the mouse through the clicked point, across
// `angle`. The ray goes from the main camera into the physics world (default distance and layers).
// Clicks that hit nothing, or an object tagged "Safe", are ignored, as is an `angle` that is neither Up
// nor Forward. The clicked object keeps the part below (Up) or behind (Forward) the point; the other
// part becomes a new object with a rigid body.
class MouseClickCut : public Engine::Component {
public:
    Angle angle = Angle::Up;

    // Throws std::logic_error on a click without a main camera.
    void OnFrame() override;
};

}  // namespace MeshSlicer
