// Starts the game on the page: checks for WebGL 2, sizes the canvas from the window, shows the download
// and start-up, passes ?autoplay=N&seed=S on as the game's command line, pauses while the tab is hidden
// and offers the tests a read-only view of the game (Module.lapidaryQuery).
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  // Characters: longer links are cut or refused by some address bars and messengers.
  const kMaxLinkLength = 32768;
  const kMaxPixelRatio = 2;  // sharper than this costs more than it shows on a phone

  function fail(text) {
    message.textContent = text;
    document.getElementById('bar').style.display = 'none';
    overlay.classList.remove('hidden');
    window.lapidaryStatus = 'failed';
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

  // Download progress: the wasm (fetched here) and the preloaded data (reported by emscripten).
  const loaded = { wasm: 0, wasmTotal: 0, data: 0, dataTotal: 0 };
  function showProgress() {
    const total = loaded.wasmTotal + loaded.dataTotal;
    const part = total > 0 ? (loaded.wasm + loaded.data) / total : 0;
    fill.style.width = Math.round(Math.min(1, part) * 100) + '%';
  }

  async function fetchWithProgress(url) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) {
      throw new Error(url + ': HTTP ' + response.status);
    }
    loaded.wasmTotal = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !loaded.wasmTotal) {
      return new Uint8Array(await response.arrayBuffer());
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        break;
      }
      chunks.push(value);
      loaded.wasm += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(loaded.wasm);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const frames = [];  // the last frames' run time in ms, with the scene they ran in
  window.lapidaryFrames = frames;
  window.Module = {
    canvas: canvas,
    arguments: args,
    replayText: replayText,
    // A bot's frames per animation frame: as many as fit in this many ms; 0 plays in real time.
    botFrameBudgetMs: params.get('pace') === 'real' ? 0 : 12,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        loaded.data = Number(m[1]);
        loaded.dataTotal = Number(m[2]);
        showProgress();
      }
    },
    instantiateWasm: (imports, receive) => {
      fetchWithProgress('game.wasm')
        .then((bytes) => {
          message.textContent = 'Starting…';
          return WebAssembly.instantiate(bytes, imports);
        })
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail('The game could not be loaded (' + error.message + '). Reload to try again.'));
      return {};
    },
    onFrame: (ms, scene) => {
      if (window.lapidaryFirstFrame === undefined) {
        window.lapidaryFirstFrame = performance.now();
        window.lapidaryStatus = 'running';
        overlay.classList.add('hidden');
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
        fail('The game stopped (status ' + status + '); the console says why. Reload to try again.');
      }
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  };

  // Read-only view for tests: rects of named UI elements and the knife's point, in page CSS pixels.
  window.Module.lapidaryQuery = (request) => {
    const r = canvas.getBoundingClientRect();
    return JSON.parse(window.Module.ccall('lapidary_query', 'string',
                                          ['string', 'number', 'number', 'number', 'number'],
                                          [JSON.stringify(request), r.left, r.top, r.width, r.height]));
  };

  // The recorded run so far (?record), as a record's text.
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
  window.addEventListener('resize', relayout);
  window.addEventListener('orientationchange', relayout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', relayout);
  }
  // Portrait where the browser lets a page choose (an installed app, full screen); landscape still plays.
  if (screen.orientation && screen.orientation.lock) {
    screen.orientation.lock('portrait').catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (window.Module._lapidary_set_hidden) {
      window.Module._lapidary_set_hidden(document.hidden ? 1 : 0);
    }
  });
  // No context menu on a long press, no page scrolling or pinch zoom.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy: ' + error));
  }

  const script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = () => fail('The game could not be loaded. Reload to try again.');
  // One tab of the game at a time writes the saved data: the game starts once this tab holds the lock.
  // A replay viewer writes nothing, so it needs no lock.
  (replayText !== null ? Promise.resolve()
                       : lapidaryTakeTabLock({ onWaiting: () => { message.textContent = 'Lapidary is open in another tab.'; } }))
    .then(() => { message.textContent = 'Loading…'; document.body.appendChild(script); });
})();
