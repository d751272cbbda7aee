/*
 * Two flags gate the polling: Begin sets one, and the first false from Iterate sets the other for
 * good.
 */
#include "core/events/ActionChain.h"

namespace Core::Events {

void ActionChain::Begin() {
    _active = true;
    Init();
}

void ActionChain::OnPhysicsStep() {
    if (!_active || _completed) {
        return;
    }
    if (!Iterate()) {
        // Set before the listeners run, so they already see the step as completed.
        _completed = true;
        next.Invoke();
    }
}

}  // namespace Core::Events
