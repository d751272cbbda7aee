#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

// Holds the mesh its object draws. sharedMesh may be shared with other objects (a template's mesh);
// mesh() gives this object a copy of its own on first use, so changes stay local.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // This object's own mesh: copies sharedMesh the first time (an empty mesh when there is none).
    Mesh& mesh();
    // Makes `own` this object's own mesh (and its shared mesh).
    void SetMesh(std::shared_ptr<Mesh> own);

private:
    const Mesh* _ownMesh = nullptr;  ///< sharedMesh when it is this object's copy.
};

}  // namespace Engine
