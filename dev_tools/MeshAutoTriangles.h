#pragma once

#include <memory>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Temporary {

// Development aid: shows `victim`'s mesh triangle by triangle. Each Step adds the next triangle of the
// mesh taken at start (the index lists of all its sub-meshes, one after the other), logs how many indices
// are shown, and gives the victim a new mesh of the original positions and the triangles shown so far, in
// one sub-mesh, without normals or texture coordinates.
//
// Once every triangle is shown a further Step only logs the count again: nothing wraps and no index past
// the end of the list is read.
class MeshAutoTriangles : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> victim;

    // Takes the victim's mesh. Throws std::logic_error when the victim has no mesh filter or no mesh.
    void OnStart() override;
    // Called from outside the code. Throws std::logic_error before the mesh was taken or when the victim
    // lost its mesh filter.
    void Step();

    // The number of the triangle that the next Step adds.
    int StepCount() const { return stepCount; }
    // The triangle indices shown so far.
    const std::vector<int>& Triangles() const { return _triangles; }
    // The mesh taken at start, or null before.
    const std::shared_ptr<const Engine::Mesh>& SourceMesh() const { return _mesh; }

private:
    std::shared_ptr<const Engine::Mesh> _mesh;
    std::vector<int> _triangles;
    int stepCount = 0;
};

}  // namespace Temporary
