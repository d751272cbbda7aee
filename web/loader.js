// Starts the game on the page: checks for WebGL 2, sizes the canvas from the window, shows the download
// and start-up, passes ?autoplay=N&seed=S on as the game's command line, pauses while the tab is hidden
// or frozen, stops when another tab takes the game ("Play here" takes it back), offers to reset the
// saved game when it cannot start, and offers the tests a read-only view of the game
// (Module.lapidaryQuery).
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  // Characters: longer links are cut or refused by some address bars and messengers.
  const kMaxLinkLength = 32768;
  const kMaxPixelRatio = 2;  // sharper than this costs more than it shows on a phone

  const actions = document.getElementById('actions');

  // A button under the message; replaces any shown before.
  function offer(label, id, onClick) {
    const button = document.createElement('button');
    button.id = id;
    button.textContent = label;
    button.addEventListener('click', onClick);
    actions.replaceChildren(button);
    return button;
  }

  // Every item the game saved on this site, but the copies of damaged ones kept aside.
  function resetGameData() {
    const keys = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key.startsWith('lapidary/') && !/\.damaged(-\d+)?$/.test(key)) {
        keys.push(key);
      }
    }
    keys.forEach((key) => localStorage.removeItem(key));
  }

  function fail(text, canReset) {
    message.textContent = text;
    document.getElementById('bar').style.display = 'none';
    overlay.classList.remove('hidden');
    window.lapidaryStatus = 'failed';
    actions.replaceChildren();
    if (canReset) {
      // Two taps: the first asks, the second erases the saved game and starts afresh.
      offer('Reset game data', 'reset', () => {
        message.textContent = 'This erases your cash, everything you bought and every order, and starts the ' +
                              'game as new.';
        offer('Erase and start again', 'reset-confirm', () => {
          resetGameData();
          window.location.reload();
        });
      });
    }
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Lapidary needs WebGL 2, which this browser does not offer or has turned off. ' +
         'An up-to-date Chrome, Firefox, Edge or Safari has it.');
    window.lapidaryStatus = 'no-webgl2';
    return;
  }

  function canvasSize() {
    const ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
    return [Math.max(16, Math.round(window.innerWidth * ratio)),
            Math.max(16, Math.round(window.innerHeight * ratio))];
  }

  const params = new URLSearchParams(window.location.search);
  const size = canvasSize();
  const args = ['--window', size[0] + 'x' + size[1]];
  if (params.has('autoplay')) {
    args.push('--autoplay', '--orders', String(Math.max(1, parseInt(params.get('autoplay'), 10) || 1)));
  }
  if (params.has('seed')) {
    args.push('--seed', params.get('seed'));
  }
  // ?record: the run's input is recorded (window.lapidaryRecord() gives it, lapidaryShareLink() a link).
  if (params.has('record')) {
    args.push('--record', 'page');
  }
  // #replay=HEADER.BODY: a shared record, watched in a viewer that never reads or writes the saved game.
  let replayText = null;
  const shared = /^#replay=([A-Za-z0-9_-]+)\.([A-Za-z0-9_-]*)$/.exec(window.location.hash);
  if (window.location.hash.startsWith('#replay=')) {
    try {
      const header = new TextDecoder('utf-8', { fatal: true }).decode(
        Uint8Array.from(atob(shared[1].replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0)));
      replayText = header + '\n' + shared[2] + '\n';
      args.push('--replay', 'link');
    } catch (error) {
      replayText = '';
      args.push('--replay', 'link');  // the game refuses it with its message
    }
  }

  // Download progress: the wasm (fetched here, counted as it arrives, against its size given by the
  // build) and the preloaded data (reported by emscripten); then the compile, which the bar cannot
  // measure, says "Starting…".
  const kSizes = /*SIZES*/{};
  const loaded = { wasm: 0, wasmTotal: kSizes['game.wasm'] || 0, data: 0, dataTotal: kSizes['game.data'] || 0 };
  function showProgress() {
    const total = loaded.wasmTotal + loaded.dataTotal;
    const part = total > 0 ? (Math.min(loaded.wasm, loaded.wasmTotal) + Math.min(loaded.data, loaded.dataTotal)) / total : 0;
    fill.style.width = Math.round(Math.min(1, part) * 100) + '%';
    if (total > 0 && part >= 1) {
      message.textContent = 'Starting…';
    }
  }

  // The wasm, compiled while it downloads (instantiateStreaming) and counted on the way.
  async function instantiateWasm(imports) {
    const response = await fetch('game.wasm', { credentials: 'same-origin' });
    if (!response.ok) {
      throw new Error('game.wasm: HTTP ' + response.status);
    }
    let counted = response;
    if (response.body && typeof TransformStream === 'function') {
      const counter = new TransformStream({
        transform(chunk, controller) {
          loaded.wasm += chunk.length;
          showProgress();
          controller.enqueue(chunk);
        },
      });
      counted = new Response(response.body.pipeThrough(counter),
                             { headers: { 'Content-Type': 'application/wasm' } });
    }
    if (typeof WebAssembly.instantiateStreaming === 'function') {
      return WebAssembly.instantiateStreaming(counted, imports);
    }
    return WebAssembly.instantiate(await counted.arrayBuffer(), imports);
  }

  const frames = [];  // the last frames' run time in ms, with the scene they ran in
  window.lapidaryFrames = frames;
  window.Module = {
    canvas: canvas,
    arguments: args,
    replayText: replayText,
    // A bot's frames per animation frame: as many as fit in this many ms; 0 plays in real time, as a
    // shared replay does unless ?pace=fast.
    botFrameBudgetMs: params.get('pace') === 'real' || (replayText !== null && params.get('pace') !== 'fast') ? 0 : 12,
    print: (text) => console.log(text),
    // The log's levels reach the console's matching methods; other lines on stderr are warnings.
    printErr: (text) => {
      if (text.startsWith('[info]')) {
        console.info(text);
      } else if (text.startsWith('[error]')) {
        console.error(text);
      } else {
        console.warn(text);
      }
    },
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        // Bytes on the wire against the length on the wire: the share is right either way.
        const total = Number(m[2]);
        loaded.data = total > 0 ? loaded.dataTotal * Number(m[1]) / total : 0;
        showProgress();
      }
    },
    instantiateWasm: (imports, receive) => {
      instantiateWasm(imports)
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail('The game could not be loaded (' + error.message + '). Reload to try again.'));
      return {};
    },
    onFrame: (ms, scene) => {
      if (window.lapidaryFirstFrame === undefined) {
        window.lapidaryFirstFrame = performance.now();
        window.lapidaryStatus = 'running';
        overlay.classList.add('hidden');
        precache();
        relayout();
      }
      frames.push({ ms: ms, scene: scene, at: performance.now() });
      if (frames.length > 2000) {
        frames.splice(0, frames.length - 2000);
      }
    },
    // The run is over: a self-play that finished (0), or a game that could not start or go on.
    onGameOver: (status) => {
      window.lapidaryExitStatus = status;
      if (status !== 0) {
        fail('The game stopped (status ' + status + '); the console says why. Reload to try again, or ' +
             'reset the game data if it stops again.', true);
      }
    },
    onAbort: (what) => fail('The game stopped: ' + what, true),
  };

  // Read-only view for tests: rects of named UI elements and the knife's point, in page CSS pixels.
  window.Module.lapidaryQuery = (request) => {
    const r = canvas.getBoundingClientRect();
    return JSON.parse(window.Module.ccall('lapidary_query', 'string',
                                          ['string', 'number', 'number', 'number', 'number'],
                                          [JSON.stringify(request), r.left, r.top, r.width, r.height]));
  };

  // The recorded run so far (the whole visit with ?record, else its last hour or so), as a record's text.
  window.lapidaryRecord = () => window.Module.ccall('lapidary_record_text', 'string', [], []);
  // A link that plays the recorded run (#replay=), or null with window.lapidaryShareRefused set when it
  // would be too long for an address bar; copied to the clipboard and offered to the share sheet.
  window.lapidaryShareLink = async () => {
    const text = window.lapidaryRecord();
    const newline = text.indexOf('\n');
    const bytes = new TextEncoder().encode(text.slice(0, newline));
    const header = btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const link = window.location.origin + window.location.pathname + '#replay=' + header + '.' +
                 text.slice(newline + 1).trim();
    if (link.length > kMaxLinkLength) {
      window.lapidaryShareRefused = 'This replay is too long to share as a link (' + link.length + ' characters).';
      return null;
    }
    try {
      await navigator.clipboard.writeText(link);
    } catch (error) {
      console.warn('The link could not be copied: ' + error);
    }
    if (navigator.share) {
      navigator.share({ title: 'Lapidary', url: link }).catch(() => {});
    }
    return link;
  };

  // The game lays itself out again at the next frame whenever the canvas or the safe area changes:
  // a resized tab, a phone turned, the browser's bars shown or hidden.
  function safeAreaInsets() {
    const probe = document.getElementById('safe-area');
    const style = probe ? getComputedStyle(probe) : null;
    const ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
    const px = (name) => (style ? parseFloat(style[name]) || 0 : 0) * ratio;
    return [px('paddingLeft'), px('paddingTop'), px('paddingRight'), px('paddingBottom')];
  }
  function relayout() {
    const s = canvasSize();
    if (window.Module.setCanvasSize) {
      window.Module.setCanvasSize(s[0], s[1]);
    }
    if (window.Module._lapidary_set_safe_area) {
      const i = safeAreaInsets();
      window.Module._lapidary_set_safe_area(i[0], i[1], i[2], i[3]);
    }
  }
  window.Module.lapidaryRelayout = relayout;
  window.lapidarySafeAreaInsets = safeAreaInsets;  // the game's start reads them
  window.addEventListener('resize', relayout);
  window.addEventListener('orientationchange', relayout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', relayout);
  }
  // Portrait where the browser lets a page choose (an installed app, full screen); landscape still plays.
  if (screen.orientation && screen.orientation.lock) {
    screen.orientation.lock('portrait').catch(() => {});
  }
  // The frames stop while the page is hidden or frozen, and for good once another tab has the game.
  let lockLost = false;
  let frozen = false;
  function pauseOrGo() {
    if (window.Module._lapidary_set_hidden) {
      window.Module._lapidary_set_hidden(document.hidden || frozen || lockLost ? 1 : 0);
    }
  }
  document.addEventListener('visibilitychange', pauseOrGo);
  document.addEventListener('freeze', () => { frozen = true; pauseOrGo(); });
  document.addEventListener('resume', () => { frozen = false; pauseOrGo(); });
  window.addEventListener('pagehide', () => { frozen = true; pauseOrGo(); });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      frozen = false;
      pauseOrGo();
    }
  });
  function playElsewhere() {
    lockLost = true;
    pauseOrGo();
    message.textContent = 'Lapidary is now open in another tab.';
    document.getElementById('bar').style.display = 'none';
    overlay.classList.remove('hidden');
    window.lapidaryStatus = 'elsewhere';
    // Here again: the other tab is told to stop, and this one starts afresh from what is saved.
    offer('Play here', 'play-here', () => {
      sessionStorage.setItem('lapidary/play-here', '1');
      window.location.reload();
    });
  }
  // No context menu on a long press, no page scrolling or pinch zoom.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // The offline copy: the worker keeps what passes through it, and the rest once the game is drawn.
  const offline = 'serviceWorker' in navigator && window.isSecureContext;
  if (offline) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy: ' + error));
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data === 'precached') {
        window.lapidaryOfflineReady = true;
      }
    });
  }
  function precache() {
    if (offline) {
      navigator.serviceWorker.ready.then((registration) => registration.active &&
                                                            registration.active.postMessage('precache'));
    }
  }

  const script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = () => fail('The game could not be loaded. Reload to try again.');
  // One tab of the game at a time writes the saved data: the game starts once this tab holds the lock.
  const playHere = sessionStorage.getItem('lapidary/play-here') === '1';
  sessionStorage.removeItem('lapidary/play-here');
  // A replay viewer writes nothing, so it needs no lock.
  (replayText !== null ? Promise.resolve() : lapidaryTakeTabLock({
    steal: playHere,
    onWaiting: () => {
      message.textContent = 'Lapidary is open in another tab.';
      window.lapidaryStatus = 'waiting';
      offer('Play here', 'play-here', () => { actions.replaceChildren(); lapidaryPlayHere(); });
    },
    onLost: playElsewhere,
    onRegained: pauseOrGo,
  })).then(() => {
    actions.replaceChildren();
    message.textContent = 'Loading…';
    document.body.appendChild(script);
  });
})();
