/*
 * Swaps process-wide game state into a movable holder and later swaps it back, one exchange per
 * value.
 */
#include "content/RunState.h"

#include <utility>

#include "core/common/PersistAcrossScenes.h"
#include "ui/SceneNotice.h"

namespace Content {

RunState RunState::SetAside() {
    RunState state;
    state._orders = Management::OrderFactory::ExchangeRunState({});
    // Only the pointer is cleared; the object itself is not destroyed here.
    state._persistent = std::exchange(Core::Common::PersistAcrossScenes::currentInstance, nullptr);
    state._notice = UI::SceneNotice::ExchangePending({});
    state._touch = Core::Helpers::SimulateTouchWithMouse::ExchangeInstance(nullptr);
    return state;
}

// Good for one call: the touch is moved out, so a second call would install null.
void RunState::PutBack() {
    Management::OrderFactory::ExchangeRunState(std::move(_orders));
    Core::Common::PersistAcrossScenes::currentInstance = _persistent;
    UI::SceneNotice::ExchangePending(std::move(_notice));
    Core::Helpers::SimulateTouchWithMouse::ExchangeInstance(std::move(_touch));
}

}  // namespace Content
