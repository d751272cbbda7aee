// Browsers start audio suspended until the player interacts with the page, and a touch counts only when
// it ends (touchstart is not a user activation), while emscripten's OpenAL tries to resume on the first
// touchstart or mousedown only, once. Load this before the game module: it keeps track of the audio
// contexts the page makes and resumes the suspended ones at every tap, click or key press; it suspends
// them while the page is hidden.
(function () {
    const Base = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Base) {
        return;
    }
    const contexts = [];
    class TrackedAudioContext extends Base {
        constructor(...args) {
            super(...args);
            contexts.push(this);
        }
    }
    globalThis.AudioContext = TrackedAudioContext;
    if (globalThis.webkitAudioContext) {
        globalThis.webkitAudioContext = TrackedAudioContext;
    }
    const resume = () => {
        if (document.hidden) {
            return;
        }
        for (const context of contexts) {
            if (context.state === 'suspended') {
                context.resume().catch(() => {});
            }
        }
    };
    for (const type of ['touchend', 'mouseup', 'click', 'keydown']) {
        document.addEventListener(type, resume, {capture: true, passive: true});
    }
    // Silent while the page is hidden or frozen: the contexts that were running are suspended, and
    // resumed when it is shown again (a context still waiting for the first tap keeps waiting).
    const suspended = new Set();
    const hide = () => {
        for (const context of contexts) {
            if (context.state === 'running') {
                suspended.add(context);
                context.suspend().catch(() => {});
            }
        }
    };
    const show = () => {
        if (document.hidden) {
            return;
        }
        for (const context of suspended) {
            context.resume().catch(() => {});
        }
        suspended.clear();
    };
    document.addEventListener('visibilitychange', () => (document.hidden ? hide() : show()));
    window.addEventListener('pagehide', hide);
    window.addEventListener('pageshow', show);
    document.addEventListener('freeze', hide);
    document.addEventListener('resume', show);
    // For tests and the page: the states of the contexts made so far.
    globalThis.lapidaryAudioStates = () => contexts.map((context) => context.state);
})();
