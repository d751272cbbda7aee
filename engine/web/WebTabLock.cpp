#include "engine/web/WebTabLock.h"

#include <emscripten/emscripten.h>

// clang-format off
// 0 held, 1 elsewhere, 2 unsupported, 3 not asked: the state web/lock.js keeps on the page.
EM_JS(int, lapidary_tab_lock_state, (), {
    var state = globalThis['lapidaryTabLock'];
    if (state === 'held') return 0;
    if (state === 'elsewhere') return 1;
    if (state === 'unsupported') return 2;
    return 3;
});
// clang-format on

namespace Engine {

WebTabLock::State WebTabLock::Query() {
    switch (lapidary_tab_lock_state()) {
        case 0:
            return State::Held;
        case 1:
            return State::Elsewhere;
        case 2:
            return State::Unsupported;
        default:
            return State::NotAsked;
    }
}

bool WebTabLock::MayWrite() {
    const State state = Query();
    return state == State::Held || state == State::Unsupported;
}

}  // namespace Engine
