// The game's tab lock: one tab of the game at a time writes the saved state.
//
// lapidaryTakeTabLock({onWaiting, onLost, steal}) asks for the Web Lock "lapidary" and resolves once this
// tab holds it ("held"), or at once with "unsupported" where the browser has no Web Locks (pages served
// over plain http other than from localhost). When another tab holds it, onWaiting() is called after
// waitMilliseconds (a reload may briefly overlap the page it replaces) and the promise resolves when that
// tab lets go, or when this tab takes it with lapidaryPlayHere(). With `steal` the lock is taken at once.
//
// A holder lets go when its page is hidden for good (pagehide) and when the browser freezes it; shown or
// resumed again, it takes the lock back if no other tab took it meanwhile. It also lets go when another
// tab says "play here" (BroadcastChannel "lapidary") or steals the lock. In every such case where it does
// not get the lock back, onLost() is called: the game must stop writing; onRegained() when it does. globalThis.lapidaryTabLock holds
// the state for the game: "held", "elsewhere" or "unsupported".
(function () {
    const kName = 'lapidary';
    const locks = globalThis.navigator && navigator.locks;
    const supported = !!(locks && typeof locks.request === 'function');
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(kName) : null;
    let letGo = null;      // ends the held lock's callback
    let waiting = null;    // aborts the queued request of a waiting tab
    let granted = null;    // resolves lapidaryTakeTabLock's promise
    let onLost = () => {};
    let onRegained = () => {};
    let lost = false;

    const setState = (state) => {
        globalThis.lapidaryTabLock = state;
        return state;
    };

    // Requests the lock with `mode`; resolves true once held, false when not granted (ifAvailable, or
    // aborted while queued).
    function hold(mode) {
        return new Promise((resolve) => {
            let held = false;
            locks.request(kName, mode, (lock) => {
                if (!lock) {
                    resolve(false);
                    return undefined;
                }
                held = true;
                lost = false;
                setState('held');
                resolve(true);
                return new Promise((release) => { letGo = release; });
            }).catch(() => {
                // Stolen while held, or aborted while queued.
                if (held) {
                    release('elsewhere');
                } else {
                    resolve(false);
                }
            });
        });
    }

    // Lets go of the lock; `why` "elsewhere" tells the game it has lost it.
    function release(why) {
        if (letGo) {
            letGo();
            letGo = null;
        }
        if (why === 'elsewhere' && !lost && globalThis.lapidaryTabLock === 'held') {
            lost = true;
            setState('elsewhere');
            onLost();
        }
    }

    function retake() {
        if (!supported || lost || letGo || globalThis.lapidaryTabLock !== 'held') {
            return;
        }
        hold({ ifAvailable: true }).then((held) => {
            if (held) {
                onRegained();
            } else {
                release('elsewhere');
            }
        });
    }

    if (channel) {
        channel.onmessage = (event) => {
            if (event.data === 'play-here') {
                release('elsewhere');
            }
        };
    }
    window.addEventListener('pagehide', () => release('hidden'));
    window.addEventListener('pageshow', (event) => { if (event.persisted) retake(); });
    document.addEventListener('freeze', () => release('frozen'));
    document.addEventListener('resume', retake);

    globalThis.lapidaryTakeTabLock = function (options) {
        onLost = (options && options.onLost) || onLost;
        onRegained = (options && options.onRegained) || onRegained;
        const onWaiting = (options && options.onWaiting) || function () {};
        const waitMilliseconds = (options && options.waitMilliseconds) || 1000;
        if (!supported) {
            return Promise.resolve(setState('unsupported'));
        }
        if (options && options.steal) {
            if (channel) {
                channel.postMessage('play-here');
            }
            return hold({ steal: true }).then(() => 'held');
        }
        return new Promise((resolve) => {
            granted = resolve;
            const timer = setTimeout(() => {
                setState('elsewhere');
                onWaiting();
            }, waitMilliseconds);
            waiting = new AbortController();
            hold({ signal: waiting.signal }).then((held) => {
                clearTimeout(timer);
                waiting = null;
                if (held) {
                    resolve('held');
                }
            });
        });
    };

    // "Play here" in a tab waiting for the lock: the holder is told to stop, the lock taken at once.
    globalThis.lapidaryPlayHere = function () {
        if (!supported || !granted) {
            return Promise.resolve(false);
        }
        if (waiting) {
            waiting.abort();
            waiting = null;
        }
        if (channel) {
            channel.postMessage('play-here');
        }
        return hold({ steal: true }).then((held) => {
            if (held && granted) {
                granted('held');
                granted = null;
            }
            return held;
        });
    };
})();
