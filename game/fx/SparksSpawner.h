#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace Game::FX {

// Creates a spark at every contact point with an object tagged collisionTag: at z = -4 when the contact
// begins and z = -2 while it lasts, sparksYOffset above the contact. The spark template removes itself.
class SparksSpawner : public Engine::Component {
public:
    bool spawnEnabled = true;
    std::shared_ptr<const Engine::Prefab> sparkTemplate;
    float sparksYOffset = 0;  ///< Above the contact point, metres.
    Engine::Ref<Engine::GameObject> instanceFolder;
    std::string collisionTag;

    void OnContactBegin(const Engine::Collision& collision) override { Spawn(collision, -4); }
    void OnContactStay(const Engine::Collision& collision) override { Spawn(collision, -2); }

private:
    void Spawn(const Engine::Collision& collision, float z);
};

}  // namespace Game::FX
