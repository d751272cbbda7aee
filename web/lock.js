// The game's tab lock: one tab of the game at a time writes the saved state.
//
// lapidaryTakeTabLock({onWaiting}) asks for the Web Lock "lapidary" and resolves once this tab holds it
// ("held"), or at once with "unsupported" where the browser has no Web Locks (pages served over plain
// http other than from localhost). The lock is held until the tab closes or navigates away. When
// another tab holds it, onWaiting() is called after waitMilliseconds (a reload may briefly overlap the
// page it replaces) and the promise resolves when that tab lets go. Start the game module only after
// it resolves. globalThis.lapidaryTabLock holds the state for the game: "held", "elsewhere" or
// "unsupported".
function lapidaryTakeTabLock(options) {
    const onWaiting = (options && options.onWaiting) || function () {};
    const waitMilliseconds = (options && options.waitMilliseconds) || 1000;
    const setState = (state) => {
        globalThis.lapidaryTabLock = state;
        return state;
    };
    if (!globalThis.navigator || !navigator.locks || typeof navigator.locks.request !== 'function') {
        return Promise.resolve(setState('unsupported'));
    }
    return new Promise((resolve) => {
        const timer = setTimeout(() => {
            setState('elsewhere');
            onWaiting();
        }, waitMilliseconds);
        navigator.locks
            .request('lapidary', () => {
                clearTimeout(timer);
                resolve(setState('held'));
                // Never settles: the lock stays with this tab for its lifetime.
                return new Promise(() => {});
            })
            .catch(() => {
                clearTimeout(timer);
                resolve(setState('unsupported'));
            });
    });
}
