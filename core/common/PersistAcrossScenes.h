#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Core::Common {

// Keeps the first object that carries this component alive across scene loads; every later object with
// it (such as the copy a reloaded scene creates) destroys itself when it is created.
class PersistAcrossScenes : public Engine::Component {
public:
    // The surviving object, shared by every instance; empty at start and once that object is destroyed.
    // Worlds never share it (tests create several): when it holds no live object of this world, this
    // world's kept object takes it back if there is one, else the new object does.
    static inline Engine::Ref<Engine::GameObject> currentInstance;

    void OnCreate() override;

private:
    // The kept object of this world other than ours, or nullptr.
    Engine::GameObject* SurvivorInThisWorld() const;
};

}  // namespace Core::Common
