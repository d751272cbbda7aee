#pragma once

#include "core/events/ActionChain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::ActionChain {

// Shows the celebration effect and finishes at the next physics step.
class Fireworks : public Core::Events::ActionChain {
public:
    Engine::Ref<Engine::GameObject> confeti;  ///< Inactive until this step begins.

protected:
    void Init() override { confeti->SetActive(true); }
    bool Iterate() override { return false; }
};

}  // namespace Game::ActionChain
