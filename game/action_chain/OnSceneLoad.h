#pragma once

#include "game/action_chain/Delay.h"

namespace Game::ActionChain {

// A Delay that begins itself when first enabled: the head of a chain that starts with its scene,
// `delay` seconds after the scene starts (plus up to one physics step).
class OnSceneLoad : public Delay {
public:
    void OnStart() override { Begin(); }
};

}  // namespace Game::ActionChain
