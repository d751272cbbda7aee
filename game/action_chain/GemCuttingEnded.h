#pragma once

#include "core/events/ActionChain.h"

namespace Game::ActionChain {

// Marks the end of cutting: no work of its own, finishes at the next physics step.
class GemCuttingEnded : public Core::Events::ActionChain {
protected:
    void Init() override {}
    bool Iterate() override { return false; }
};

}  // namespace Game::ActionChain
