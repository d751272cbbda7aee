#pragma once

#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::Helpers {

// Keeps the scaled volume of one object's mesh up to date every frame, for inspection. Until setMesh
// names an object (or while that object has no mesh) currentVolume keeps its last value.
class ShowMeshVolume : public Engine::Component {
public:
    float currentVolume = 0;         ///< Cubic metres.
    Engine::Vector3 scale{1, 1, 1};  ///< Factor per axis.

    void setMesh(Engine::GameObject* _object) { _sceneObject = _object; }
    void OnFrame() override;

private:
    const Engine::Mesh* _mesh = nullptr;
    Engine::Ref<Engine::GameObject> _sceneObject;
};

}  // namespace Game::Helpers
