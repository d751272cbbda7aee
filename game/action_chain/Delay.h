#pragma once

#include "core/events/ActionChain.h"

namespace Game::ActionChain {

// Waits `delay` seconds of game time, then finishes at the following physics step.
class Delay : public Core::Events::ActionChain {
public:
    float delay = 0;  ///< Seconds, 0 or more.

protected:
    void Init() override;
    bool Iterate() override { return _iterateStatus; }

private:
    // Only ever cleared: a second Begin starts a second wait, and the first to end finishes the step.
    bool _iterateStatus = true;
};

}  // namespace Game::ActionChain
