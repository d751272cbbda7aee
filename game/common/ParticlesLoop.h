#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Common {

// Ends a looping particle effect from a hook.
class ParticlesLoop : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> particleSystem;

    // Stops particleSystem and its child systems from emitting; particles already alive finish.
    void DisableLoop() { particleSystem->Stop(true); }
};

}  // namespace Game::Common
