/*
 * A timed routine clears the flag that Iterate returns, which ends the wait.
 */
#include "game/action_chain/Delay.h"

namespace Game::ActionChain {

void Delay::Init() {
    StartRoutine(delay, [this] { _iterateStatus = false; });
}

}  // namespace Game::ActionChain
