#pragma once

namespace Engine {

// Whether this tab may write the game's saved state: the page takes the Web Lock "lapidary" before it
// starts the game (web/lock.js) and holds it until the tab closes, so a second tab of the game waits
// instead of writing over the first one's saves.
class WebTabLock {
public:
    enum class State {
        Held,         // this tab holds the lock
        Elsewhere,    // another tab of the game holds it
        Unsupported,  // the browser has no Web Locks (an insecure http page): nothing can be checked
        NotAsked,     // the page did not ask for the lock
    };

    static State Query();
    // Held or Unsupported: the game may write.
    static bool MayWrite();
};

}  // namespace Engine
