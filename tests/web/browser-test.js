#!/usr/bin/env node
// The browser build played in headless Chromium (playwright-core): the page loads and draws, the seeded
// self-play prints the native lines, no uncaught error reaches the console. Prints the download size,
// the time to the first drawn frame and the frame times while cutting.
//
// Usage: node browser-test.js SITE_DIR [--native LAPIDARY] [--expected FILE] [--artifacts DIR]
//   --native: the native game, run headless for the lines to compare with (else --expected's first
//   lines up to the first scored order).
// Each check is one async function in `checks`, given a fresh browser context; add new ones there.
'use strict';

const { chromium } = require('playwright-core');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// Errors the browser itself logs that are no fault of the game.
const kIgnoredErrors = [/navigator\.vibrate/i, /Blocked call to navigator\.vibrate/i];
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kDesktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

function parseArgs(argv) {
  const args = { site: argv[0] && path.resolve(argv[0]), native: null, expected: null, artifacts: null };
  for (let i = 1; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in args) || argv[i + 1] === undefined) {
      throw new Error('unknown or incomplete option ' + argv[i]);
    }
    args[key] = argv[i + 1];
  }
  if (!args.site || !fs.existsSync(path.join(args.site, 'index.html'))) {
    throw new Error('usage: browser-test.js SITE_DIR [--native LAPIDARY] [--expected FILE] [--artifacts DIR]');
  }
  args.artifacts = args.artifacts || fs.mkdtempSync(path.join(os.tmpdir(), 'lapidary-web-'));
  fs.mkdirSync(args.artifacts, { recursive: true });
  return args;
}

// A static server for the site on 127.0.0.1, port chosen by the system, as make serve serves it: a
// pre-compressed copy (.br, .gz) when the browser accepts it, with its Content-Encoding. With `shape`
// ({bytesPerSecond, latencyMs}) every response waits the latency, then goes out at that rate, like a
// mobile link. server.requests counts the requests and the bytes sent per path.
function serve(site, shape) {
  const requests = {};
  const server = http.createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const name = pathname.replace(/\/$/, '/index.html');
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    let body = null;
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        body = fs.readFileSync(file + suffix);
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    body = body || fs.readFileSync(file);
    // Revalidation, as static hosts answer it: an unchanged file costs a 304 and no body.
    const etag = '"' + body.length + '-' + fs.statSync(file).mtimeMs.toFixed(0) + '-' +
                 (headers['Content-Encoding'] || 'identity') + '"';
    headers['ETag'] = etag;
    const entry = requests[pathname] || (requests[pathname] = { count: 0, bytes: 0, revalidated: 0 });
    if (request.headers['if-none-match'] === etag) {
      entry.revalidated += 1;
      response.writeHead(304, { 'ETag': etag, 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' });
      response.end();
      return;
    }
    headers['Content-Length'] = body.length;
    entry.count += 1;
    entry.bytes += body.length;
    if (!shape) {
      response.writeHead(200, headers);
      response.end(body);
      return;
    }
    setTimeout(() => {
      response.writeHead(200, headers);
      sending.push({ response, body, sent: 0 });
      if (!ticker) {
        ticker = setInterval(tick, 10);
      }
    }, shape.latencyMs);
  });
  // The link: every 10 ms its share of bytes, split between the responses under way.
  const sending = [];
  let ticker = null;
  const tick = () => {
    let budget = shape.bytesPerSecond / 100;
    while (budget >= 1 && sending.length > 0) {
      const share = Math.max(1, Math.floor(budget / sending.length));
      for (const s of [...sending]) {
        const n = Math.min(share, s.body.length - s.sent);
        s.response.write(s.body.subarray(s.sent, s.sent + n));
        s.sent += n;
        budget -= n;
        if (s.sent >= s.body.length) {
          s.response.end();
          sending.splice(sending.indexOf(s), 1);
        }
      }
    }
    if (sending.length === 0) {
      clearInterval(ticker);
      ticker = null;
    }
  };
  server.on('close', () => clearInterval(ticker));
  server.requests = requests;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Console lines of the page, and its uncaught errors (the test fails on any).
function watch(page, name) {
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'log') {
      log.lines.push(text);
    } else if (message.type() === 'error' && !kIgnoredErrors.some((re) => re.test(text))) {
      log.errors.push(name + ': console error: ' + text);
    }
  });
  page.on('pageerror', (error) => log.errors.push(name + ': uncaught: ' + error.message));
  return log;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}

function nativeLines(args, orders, seed) {
  if (args.native) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'lapidary-native-'));
    const run = childProcess.spawnSync(path.resolve(args.native), ['--headless', '--autoplay', '--orders', String(orders),
                                                     '--seed', String(seed), '--data-dir', data],
                                       { encoding: 'utf8' });
    fs.rmSync(data, { recursive: true, force: true });
    if (run.status !== 0) {
      throw new Error('the native game failed: ' + (run.error ? run.error.message : run.stderr));
    }
    return run.stdout.split('\n').filter((l) => l.length > 0);
  }
  const lines = fs.readFileSync(args.expected, 'utf8').split('\n').filter((l) => l.length > 0);
  const result = [];
  let scored = 0;
  for (const line of lines) {
    if (scored === orders) {
      break;
    }
    result.push(line);
    scored += JSON.parse(line).order !== undefined ? 1 : 0;
  }
  return result;
}

// Plays one whole order on `page` with `finger` (down/move/up/tap at page CSS pixels), as a player
// would: the test finds where to press through the game's read-only query, and every control it presses
// must lie inside `viewport`. Ends back on the order screen. With `reloadAfter` strokes, the page is
// reloaded in the middle of the level and the order screen's offer of the cut taken up: the level must
// go on with the same stone at the same face (returned as resumedAt). With `watchAgain`, the completion
// screen's "Watch again" replays the level in place and its "Back" leaves it, then "Share" makes the link.
async function playOrder(page, finger, viewport, name, args, reloadAfter = 0, watchAgain = false) {
  const query = (names) => page.evaluate((n) => window.Module.lapidaryQuery({ names: n }), names);
  const shot = (what) => page.screenshot({ path: path.join(args.artifacts, name + '-' + what + '.png') });
  // Waits for the element to be usable (or for `until` to hold), polling the query.
  const waitFor = async (what, until, timeout = 60000) => {
    const end = Date.now() + timeout;
    for (;;) {
      const q = await query(Array.isArray(what) ? what : [what]);
      if (until(q)) {
        return q;
      }
      if (Date.now() > end) {
        throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(q));
      }
      await page.waitForTimeout(100);
    }
  };
  const usable = (what) => (q) => !q.fading && q.elements[what] && q.elements[what].interactable;
  const tap = async (what) => {
    const q = await waitFor(what, usable(what));
    const e = q.elements[what];
    await page.waitForTimeout(300);  // let a sliding panel settle
    const at = (await query([what])).elements[what] || e;
    if (at.x < 0 || at.y < 0 || at.x + at.width > viewport.width || at.y + at.height > viewport.height) {
      throw new Error(what + ' lies outside the ' + viewport.width + 'x' + viewport.height + ' viewport: ' +
                      JSON.stringify(at));
    }
    await finger.tap(at.x + at.width / 2, at.y + at.height / 2);
  };
  const leave = async (scene, timeout = 30000) => {
    const end = Date.now() + timeout;
    while ((await query([])).scene === scene) {
      if (Date.now() > end) {
        throw new Error('still on ' + scene);
      }
      await page.waitForTimeout(100);
    }
  };
  const toOrders = async () => {
    const q = await waitFor(['Play Button', 'Accept Button'],
                            (a) => usable('Play Button')(a) || a.scene === 'Orders');
    if (q.scene !== 'Orders') {
      await tap('Play Button');
    }
    // The next order may need what the player lacks (Accept disabled): wait for the screen and its cash.
    return waitFor(['Accept Button', 'Cash Amount'],
                   (a) => a.scene === 'Orders' && a.elements['Cash Amount'] && a.elements['Cash Amount'].text &&
                          a.elements['Accept Button'] && a.elements['Accept Button'].active);
  };

  await toOrders();
  await waitFor('Accept Button', usable('Accept Button'));
  await shot('orders');
  await tap('Accept Button');
  await leave('Orders');

  // The wheel: one swipe up to the next stone, then confirm.
  await waitFor('Confirm Button', usable('Confirm Button'));
  await page.waitForTimeout(500);
  let y = viewport.height * 0.6;
  await finger.down(viewport.width / 2, y);
  for (let i = 0; i < 6; ++i) {
    y -= 25;
    await finger.move(viewport.width / 2, y);
    await page.waitForTimeout(30);
  }
  await finger.up();
  await page.waitForTimeout(800);
  await shot('wheel');
  await tap('Confirm Button');
  await leave('RawStones');

  // The knife, stroke after stroke: from its point up the screen until it reaches the green zone or a
  // stopper ends the stroke, then lifted; until the level is scored.
  const levelEnd = Date.now() + 300000;
  let strokes = 0;
  let resumedAt = null;
  for (;;) {
    const q = await query(['Finish Panel', 'Continue Button']);
    if (q.elements['Finish Panel'] && q.elements['Finish Panel'].active) {
      break;
    }
    if (Date.now() > levelEnd) {
      throw new Error('the level was not scored after ' + strokes + ' strokes');
    }
    const k = q.knife;
    if (!k || !k.resting || k.coolingDown || k.dragged || k.strokesStopped || q.fading) {
      await page.waitForTimeout(100);
      continue;
    }
    await page.waitForTimeout(400);  // the stone turns to its next face
    const start = (await query([])).knife;
    if (!start) {
      continue;
    }
    let fy = start.y;
    await finger.down(start.x, fy);
    // About a quarter of the screen's height per second: the knife follows the finger one to one.
    for (let i = 0; i < 300; ++i) {
      fy -= 8;
      await finger.move(start.x, fy);
      await page.waitForTimeout(25);
      const now = (await query([])).knife;
      if (!now || now.coolingDown || now.enteredGreenZone) {
        break;
      }
    }
    await finger.up();
    ++strokes;
    if (strokes === 3) {
      await shot('level');
    }
    if (strokes === reloadAfter) {
      const settled = await waitFor([], (a) => a.knife && a.knife.resting && !a.knife.dragged && a.stone);
      await page.waitForTimeout(600);
      const before = (await query([])).stone;
      await page.reload();
      await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
      await waitFor(['Continue Cut Button', 'Play Button'], usable('Continue Cut Button'));
      await shot('resume-offer');
      await tap('Continue Cut Button');
      const resumed = (await waitFor([], (a) => a.scene === 'Level' && a.stone)).stone;
      if (!resumed.resumed || resumed.vertices !== before.vertices || resumed.volume !== before.volume ||
          resumed.face !== before.face || !settled) {
        throw new Error('resumed ' + JSON.stringify(resumed) + ', left ' + JSON.stringify(before));
      }
      await page.waitForTimeout(800);
      await shot('resumed');
      resumedAt = before;
    }
  }
  await shot('finish');
  if (watchAgain) {
    await tap('Watch Again Button');
    await waitFor('Watch Back', (a) => a.elements['Watch Back'] && a.elements['Watch Back'].active);
    await page.waitForTimeout(1500);
    await shot('watch-again');
    const pill = (await query(['Watch Back'])).elements['Watch Back'];
    await finger.tap(pill.x + pill.width / 2, pill.y + pill.height / 2);
    await waitFor('Finish Panel', (a) => !a.elements['Watch Back'] && a.elements['Finish Panel'] &&
                                         a.elements['Finish Panel'].active);
    await tap('Share Button');
    const told = await waitFor('Share Message Text', (a) => a.elements['Share Message Text'] &&
                                                            /Link copied|too long/.test(a.elements['Share Message Text'].text));
    await shot('shared');
    const link = await page.evaluate(() => window.lapidaryShareLink());
    if (!link === /Link copied/.test(told.elements['Share Message Text'].text)) {
      throw new Error('the share said "' + told.elements['Share Message Text'].text + '" for the link ' + link);
    }
    fs.writeFileSync(path.join(args.artifacts, name + '-shared-link.txt'), (link || '') + '\n');
  }
  await tap('Continue Button');
  await leave('Level');
  await tap('Set Button');
  await shot('jewelry');
  await leave('Jewelry', 60000);
  const back = await toOrders();
  await shot('orders-after');
  if (back.scene !== 'Orders') {
    throw new Error('not back on the order screen: ' + back.scene);
  }
  return { back, strokes, query, toOrders, waitFor, shot, resumedAt };
}

const checks = {
  // A first visit on a phone over a mobile link shaped at the server (9 Mbit/s, 40 ms, the page's CPU
  // slowed 4x): each file is downloaded once, the bytes on the wire and the time to the first frame.
  async firstVisit(context, base, args, figures) {
    const server = await serve(args.site, { bytesPerSecond: 9e6 / 8, latencyMs: 40 });
    try {
      const shaped = 'http://127.0.0.1:' + server.address().port;
      const page = await context.newPage();
      const log = watch(page, 'firstVisit');
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.goto(shaped + '/index.html');
      await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 120000 });
      const firstFrameMs = await page.evaluate(() => window.lapidaryFirstFrame);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      // Once the offline copy is complete (or a while, for a page without the signal).
      await page.waitForFunction(() => window.lapidaryOfflineReady === true, null, { timeout: 30000 })
        .catch(() => page.waitForTimeout(5000));
      const files = {};
      let bytes = 0;
      for (const [name, entry] of Object.entries(server.requests)) {
        files[name] = entry;
        bytes += entry.bytes;
      }
      figures.firstVisit = { firstFrameMs: Math.round(firstFrameMs), bytes: bytes, files: files };
      const twice = Object.entries(files).filter(([name, e]) => e.count > 1 && name !== '/');
      if (twice.length > 0 || (files['/'] && files['/index.html'])) {
        throw new Error('downloaded more than once: ' + JSON.stringify(files));
      }
      if (process.env.LAPIDARY_FIRST_VISIT_GOALS !== '0' && (firstFrameMs > 3000 || bytes > 1e6)) {
        throw new Error('first visit: ' + Math.round(firstFrameMs) + ' ms to the first frame and ' + bytes +
                        ' bytes (goals: 3000 ms, 1000000 bytes)');
      }
      return log;
    } finally {
      server.close();
    }
  },

  // The page on a phone: full-screen canvas at the capped pixel ratio, drawn, and the query hook answers.
  async page(context, base, args, figures) {
    const page = await context.newPage();
    const log = watch(page, 'page');
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    figures.firstFrameMs = await page.evaluate(() => window.lapidaryFirstFrame);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
               scrollable: document.documentElement.scrollHeight > window.innerHeight };
    });
    const expected = { width: kPhone.viewport.width * 2, height: kPhone.viewport.height * 2 };
    if (canvas.width !== expected.width || canvas.height !== expected.height || canvas.scrollable) {
      throw new Error('canvas ' + JSON.stringify(canvas) + ', expected ' + JSON.stringify(expected));
    }
    await page.waitForFunction(() => {
      const q = window.Module.lapidaryQuery({ names: ['Play Button'] });
      return q.elements['Play Button'] && q.elements['Play Button'].active;
    }, null, { timeout: 30000 });
    await page.waitForTimeout(500);
    const answer = await page.evaluate(() => window.Module.lapidaryQuery({ names: ['Play Button', 'Nothing'] }));
    const button = answer.elements['Play Button'];
    if (answer.elements.Nothing !== null || button.x < 0 || button.x + button.width > kPhone.viewport.width ||
        button.y < 0 || button.y + button.height > kPhone.viewport.height) {
      throw new Error('query answer: ' + JSON.stringify(answer));
    }
    await page.screenshot({ path: path.join(args.artifacts, 'page-' + answer.scene + '.png') });
    // The frames of the first screen at the phone's canvas size, for the figures.
    const idleFrom = await page.evaluate(() => performance.now());
    await page.waitForTimeout(2000);
    const idle = await page.evaluate((t) => window.lapidaryFrames.filter((f) => f.at >= t), idleFrom);
    const idleIntervals = idle.slice(1).map((f, i) => f.at - idle[i].at);
    figures.firstScreen = { canvas: canvas.width + 'x' + canvas.height, frames: idle.length,
                            intervalMedianMs: percentile(idleIntervals, 0.5),
                            intervalP99Ms: percentile(idleIntervals, 0.99) };
    // The game's screen follows the canvas when the window changes size.
    await page.setViewportSize({ width: 360, height: 740 });
    await page.waitForFunction(() => {
      const q = window.Module.lapidaryQuery({ names: [] });
      return q.screen.width === 720 && q.screen.height === 1480;
    }, null, { timeout: 10000 });
    // Hidden and shown again (the page's visibilitychange handler): the frames stop and go on.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const stopped = await page.evaluate(() => window.lapidaryFrames.length);
    await page.waitForTimeout(300);
    const stillStopped = await page.evaluate(() => window.lapidaryFrames.length);
    await setHidden(false);
    await page.waitForFunction((n) => window.lapidaryFrames.length > n, stillStopped, { timeout: 5000 });
    if (stillStopped !== stopped) {
      throw new Error('frames ran while hidden');
    }
    return log;
  },

  // Without WebGL 2 the page says so instead of loading the game.
  async noWebGL2(context, base) {
    const page = await context.newPage();
    const log = watch(page, 'noWebGL2');
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.lapidaryStatus === 'no-webgl2', null, { timeout: 10000 });
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    const loaded = await page.evaluate(() => [...document.scripts].some((s) => /game\.js$/.test(s.src)));
    if (!/WebGL 2/.test(text) || loaded) {
      throw new Error('without WebGL 2 the page shows "' + text + '"' + (loaded ? ' and loads the game' : ''));
    }
    return log;
  },

  // An address the game cannot start with says so on the page.
  async badAddress(context, base) {
    const page = await context.newPage();
    const log = watch(page, 'badAddress');
    await page.goto(base + '/index.html?autoplay=1&seed=x');
    await page.waitForFunction(() => window.lapidaryExitStatus !== undefined, null, { timeout: 60000 });
    const shown = await page.evaluate(() => ({
      status: window.lapidaryExitStatus, text: document.getElementById('message').textContent,
      overlay: !document.getElementById('overlay').classList.contains('hidden') }));
    if (shown.status !== 2 || !shown.overlay || !/stopped/.test(shown.text)) {
      throw new Error('a bad seed: ' + JSON.stringify(shown));
    }
    // The error screen resets the saved game after a second tap; copies kept aside stay.
    await page.evaluate(() => {
      localStorage.setItem('lapidary/preferences', '{}');
      localStorage.setItem('lapidary/preferences.damaged', 'x');
    });
    await page.click('#reset');
    const asked = await page.evaluate(() => localStorage.getItem('lapidary/preferences'));
    await Promise.all([page.waitForEvent('load'), page.click('#reset-confirm')]);
    const left = await page.evaluate(() => [localStorage.getItem('lapidary/preferences'),
                                            localStorage.getItem('lapidary/preferences.damaged')]);
    if (asked !== '{}' || left[0] !== null || left[1] !== 'x') {
      throw new Error('reset game data: before the confirmation ' + asked + ', after ' + JSON.stringify(left));
    }
    return log;
  },

  // ?autoplay=N&seed=3 prints the native lines, one console.log per line (two orders: a purchase too).
  async autoplay(context, base, args) {
    const orders = 2;
    const page = await context.newPage();
    const log = watch(page, 'autoplay');
    await page.goto(base + '/index.html?autoplay=' + orders + '&seed=3');
    await page.waitForFunction(() => window.lapidaryExitStatus !== undefined, null, { timeout: 300000, polling: 500 });
    const status = await page.evaluate(() => window.lapidaryExitStatus);
    const lines = log.lines.filter((l) => l.startsWith('{'));
    const native = nativeLines(args, orders, 3);
    fs.writeFileSync(path.join(args.artifacts, 'autoplay-web.jsonl'), lines.join('\n') + '\n');
    if (status !== 0 || lines.join('\n') !== native.join('\n')) {
      throw new Error('autoplay (status ' + status + ') printed\n' + lines.join('\n') + '\nnatively\n' + native.join('\n'));
    }
    await page.screenshot({ path: path.join(args.artifacts, 'autoplay-end.png') });
    return log;
  },

  // Replays shared as links: the page's own link of a short recorded visit, and a link made of a native
  // record of one self-played order, each opened in a fresh context, play to their end (the native one
  // printing the native lines) and leave nothing in the browser's storage.
  async shareLink(context, base, args, figures) {
    const log = { lines: [], errors: [] };
    const recorder = await context.newPage();
    const recorderLog = watch(recorder, 'shareLink');
    await recorder.goto(base + '/index.html?record');
    await recorder.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    await recorder.waitForTimeout(1000);
    const pageLink = await recorder.evaluate(() => window.lapidaryShareLink());
    // A record too long for an address bar is refused when the link is made, with a message.
    const refused = await recorder.evaluate(async () => {
      const own = window.lapidaryRecord;
      window.lapidaryRecord = () => '{"lapidaryRecord":1}\n' + 'A'.repeat(40000) + '\n';
      const link = await window.lapidaryShareLink();
      window.lapidaryRecord = own;
      return { link, message: window.lapidaryShareRefused };
    });
    if (refused.link !== null || !/too long/.test(refused.message || '')) {
      throw new Error('a 40,000-character link was not refused: ' + JSON.stringify(refused));
    }
    log.errors.push(...recorderLog.errors);
    if (!pageLink || !pageLink.startsWith(base + '/index.html#replay=')) {
      throw new Error('the page made no link: ' + pageLink);
    }

    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'lapidary-share-'));
    const recordFile = path.join(data, 'order.record');
    const made = childProcess.spawnSync(path.resolve(args.native), ['--headless', '--autoplay', '--seed', '3',
                                                                    '--data-dir', data, '--record', recordFile],
                                        { encoding: 'utf8' });
    if (made.status !== 0) {
      throw new Error('the native game made no record: ' + made.stderr);
    }
    const text = fs.readFileSync(recordFile, 'utf8');
    fs.rmSync(data, { recursive: true, force: true });
    const [header, body] = text.trim().split('\n');
    const nativeLink = base + '/index.html#replay=' + Buffer.from(header).toString('base64url') + '.' + body;
    figures.nativeOrderLinkLength = nativeLink.length;

    for (const [name, link, expected] of [['page', pageLink, []], ['native', nativeLink, made.stdout.trim().split('\n')]]) {
      const viewer = await context.browser().newContext(kPhone);
      try {
        const page = await viewer.newPage();
        const watched = watch(page, 'shareLink ' + name);
        // As fast as the page can (a shared link plays at the recorded pace by default).
        await page.goto(link.replace('#replay=', '?pace=fast#replay='));
        await page.waitForFunction(() => window.lapidaryExitStatus !== undefined, null, { timeout: 120000, polling: 250 });
        const status = await page.evaluate(() => window.lapidaryExitStatus);
        const stored = await page.evaluate(() => localStorage.length);
        const lines = watched.lines.filter((l) => l.startsWith('{'));
        log.errors.push(...watched.errors);
        if (status !== 0 || stored !== 0 || lines.join('\n') !== expected.join('\n')) {
          throw new Error(name + ' link: status ' + status + ', ' + stored + ' stored items, lines\n' + lines.join('\n') +
                          '\nwanted\n' + expected.join('\n'));
        }
      } finally {
        await viewer.close();
      }
    }
    return log;
  },

  // Installable and offline: the manifest names the game and its icons; after the first visit the
  // service worker starts the game with no network.
  async offline(context, base, args) {
    const page = await context.newPage();
    const log = watch(page, 'offline');
    await page.goto(base + '/index.html');
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (icon) => {
        const response = await fetch(icon.src);
        const image = await createImageBitmap(await response.blob());
        return { sizes: icon.sizes, actual: image.width + 'x' + image.height };
      }));
      const shots = await Promise.all((m.screenshots || []).map(async (shot) => {
        const image = await createImageBitmap(await (await fetch(shot.src)).blob());
        return { sizes: shot.sizes, actual: image.width + 'x' + image.height };
      }));
      return { id: m.id, name: m.name, orientation: m.orientation, icons: icons, shots: shots,
               maskable: m.icons.some((icon) => icon.purpose.split(' ').includes('maskable')) };
    });
    if (manifest.name !== 'Lapidary' || manifest.orientation !== 'portrait' || !manifest.id ||
        !manifest.maskable || manifest.icons.length < 2 || manifest.shots.length !== 2 ||
        [...manifest.icons, ...manifest.shots].some((i) => i.sizes !== i.actual)) {
      throw new Error('manifest: ' + JSON.stringify(manifest));
    }
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    // The worker completes the offline copy once the game has drawn.
    await page.waitForFunction(() => window.lapidaryOfflineReady === true, null, { timeout: 30000 });
    await context.setOffline(true);
    const fromWorker = [];
    page.on('response', (response) => {
      if (response.fromServiceWorker()) {
        fromWorker.push(path.basename(new URL(response.url()).pathname));
      }
    });
    await page.reload();
    await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    await page.screenshot({ path: path.join(args.artifacts, 'offline.png') });
    if (!['index.html', 'game.wasm', 'game.data'].every((name) => fromWorker.includes(name))) {
      throw new Error('offline, the service worker served only ' + fromWorker.join(' '));
    }
    await context.setOffline(false);
    // Offline, the browser reports the failed network requests it still tries on its own.
    log.errors = log.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e));
    return log;
  },

  // One whole order played by touch alone, as a player on a phone: the test finds where to touch through
  // the game's read-only query and sends real touch events. Then a reload keeps the progress, and a new
  // browser context starts from the first-launch defaults.
  async touchOrder(context, base, args) {
    const page = await context.newPage();
    const log = watch(page, 'touchOrder');
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                           { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    const finger = {
      down: (x, y) => touch('touchStart', x, y),
      move: (x, y) => touch('touchMove', x, y),
      up: () => touch('touchEnd'),
      tap: (x, y) => page.touchscreen.tap(x, y),
    };
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    const { back, strokes, toOrders, waitFor, shot, resumedAt } =
      await playOrder(page, finger, kPhone.viewport, 'touch', args, 4, true);
    const storage = () => page.evaluate(() => {
      const items = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key !== 'lapidary/file/analytics.jsonl') {
          items[key] = localStorage.getItem(key);
        }
      }
      return items;
    });
    // A reload keeps the cash, the owned items and the accepted orders.
    const cash = back.elements['Cash Amount'].text;
    const saved = await storage();
    const accepted = saved['lapidary/file/AcceptedOrders.json'];
    if (!accepted || cash === '0$') {
      throw new Error('after the order: cash ' + cash + ', accepted orders ' + accepted);
    }
    await page.reload();
    await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    const reloaded = await toOrders();
    const kept = await storage();
    if (reloaded.elements['Cash Amount'].text !== cash || JSON.stringify(kept) !== JSON.stringify(saved)) {
      throw new Error('a reload lost progress: cash ' + reloaded.elements['Cash Amount'].text + ' (was ' + cash +
                      '), storage ' + JSON.stringify(kept) + ' (was ' + JSON.stringify(saved) + ')');
    }

    // A damaged item is kept aside and started afresh, the rest kept, and the player told: first the
    // accepted orders (the cash stays), then the preferences (the orders stay).
    const recover = async (key, expected) => {
      const intact = await storage();
      await page.evaluate((k) => localStorage.setItem(k, '{"list":[{"hash":'), key);
      await page.reload();
      await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
      const q = await waitFor([], (a) => a.notice !== null, 10000);
      await shot('recovered-' + key.replace(/\W+/g, '-'));
      const now = await storage();
      const aside = now[key + '.damaged'];
      if (!expected.test(q.notice) || aside !== '{"list":[{"hash":') {
        throw new Error(key + ' damaged: notice ' + JSON.stringify(q.notice) + ', kept aside ' + aside);
      }
      return { intact, now };
    };
    const orders = await recover('lapidary/file/AcceptedOrders.json', /Could not read your accepted orders/);
    const afterOrders = await toOrders();
    if (afterOrders.elements['Cash Amount'].text !== cash ||
        orders.now['lapidary/preferences'] !== orders.intact['lapidary/preferences']) {
      throw new Error('the cash went with the damaged orders: ' + afterOrders.elements['Cash Amount'].text);
    }
    const prefs = await recover('lapidary/preferences', /Could not read your settings and cash/);
    if (prefs.now['lapidary/file/AcceptedOrders.json'] !== prefs.intact['lapidary/file/AcceptedOrders.json'] ||
        prefs.now['lapidary/file/AcceptedOrders.json.damaged'] === undefined) {
      throw new Error('the orders went with the damaged preferences: ' + JSON.stringify(prefs.now));
    }
    await page.close();

    // A new browser context: nothing saved, the first-launch cash.
    const fresh = await page.context().browser().newContext(kPhone);
    try {
      const other = await fresh.newPage();
      const otherLog = watch(other, 'touchOrder (new context)');
      await other.goto(base + '/index.html');
      await other.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
      await other.waitForFunction(() => {
        const q = window.Module.lapidaryQuery({ names: ['Play Button'] });
        return q.elements['Play Button'] && q.elements['Play Button'].active;
      }, null, { timeout: 30000 });
      const first = await other.evaluate(() => ({ orders: localStorage.getItem('lapidary/file/AcceptedOrders.json'),
                                                  prefs: localStorage.getItem('lapidary/preferences') }));
      if (first.orders !== null && first.orders !== accepted && /"hash"/.test(first.orders)) {
        throw new Error('a new context starts with accepted orders: ' + first.orders);
      }
      log.errors.push(...otherLog.errors);
    } finally {
      await fresh.close();
    }
    console.log('     touchOrder: ' + strokes + ' strokes (reloaded after 4, at face ' + resumedAt.face + '), cash ' +
                cash);
    return log;
  },

  // Two tabs of the game and the audio in the background: sound is suspended while the page is hidden
  // and resumed when shown; a second tab waits while the first plays and takes the game with "Play
  // here" while the first is frozen; the first, resumed, has stopped and offers "Play here", which
  // takes the game back and stops the second.
  async tabs(context, base, args) {
    const first = await context.newPage();
    const log = watch(first, 'tabs');
    await first.goto(base + '/index.html');
    await first.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    await first.touchscreen.tap(20, 20);  // a tap starts the audio
    await first.waitForFunction(() => window.lapidaryAudioStates().includes('running'), null, { timeout: 10000 });
    const setHidden = (hidden) => first.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await first.waitForFunction(() => !window.lapidaryAudioStates().includes('running'), null, { timeout: 5000 });
    await setHidden(false);
    await first.waitForFunction(() => window.lapidaryAudioStates().includes('running'), null, { timeout: 5000 });

    const second = await context.newPage();
    const secondLog = watch(second, 'tabs (second)');
    await second.goto(base + '/index.html');
    await second.waitForFunction(() => window.lapidaryStatus === 'waiting', null, { timeout: 10000 });
    await second.waitForSelector('#play-here', { timeout: 5000 });
    await second.screenshot({ path: path.join(args.artifacts, 'tabs-waiting.png') });
    // Frozen by the browser without its freeze event (as CDP freezes it), the first tab keeps the lock:
    // "Play here" takes it.
    const firstCdp = await context.newCDPSession(first);
    await firstCdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    await second.click('#play-here');
    await second.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    await firstCdp.send('Page.setWebLifecycleState', { state: 'active' });
    await first.waitForFunction(() => window.lapidaryStatus === 'elsewhere', null, { timeout: 10000 });
    const frames = await first.evaluate(() => window.lapidaryFrames.length);
    await first.waitForTimeout(300);
    if (await first.evaluate(() => window.lapidaryFrames.length) !== frames) {
      throw new Error('the first tab plays on after the second took the game');
    }
    await first.screenshot({ path: path.join(args.artifacts, 'tabs-elsewhere.png') });
    await Promise.all([first.waitForEvent('load'), first.click('#play-here')]);
    await first.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    await second.waitForFunction(() => window.lapidaryStatus === 'elsewhere', null, { timeout: 10000 });
    log.errors.push(...secondLog.errors);
    return log;
  },

  // A desktop tab: one whole order with the mouse at 1280x720, then the tab turned into a phone's shape
  // and back on the order screen. The game lays itself out again at once, without a reload, keeping its
  // scene and cash, and every control stays inside the viewport.
  async landscapeMouse(context, base, args) {
    const page = await context.newPage();
    const log = watch(page, 'landscapeMouse');
    const mouse = {
      down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
      move: (x, y) => page.mouse.move(x, y),
      up: () => page.mouse.up(),
      tap: (x, y) => page.mouse.click(x, y),
    };
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
    const { back, strokes, query } = await playOrder(page, mouse, kDesktop.viewport, 'mouse', args);
    const started = await page.evaluate(() => window.lapidaryFirstFrame);
    for (const viewport of [{ width: 844, height: 390 }, { width: 390, height: 844 }]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(500);
      const q = await query(['Accept Button', 'Decline Button', 'Shop Button', 'Settings Button', 'Cash Amount']);
      for (const [name, e] of Object.entries(q.elements)) {
        if (!e || e.x < 0 || e.y < 0 || e.x + e.width > viewport.width || e.y + e.height > viewport.height) {
          throw new Error('at ' + viewport.width + 'x' + viewport.height + ' ' + name + ' lies outside: ' +
                          JSON.stringify(e));
        }
      }
      if (q.scene !== 'Orders' || q.elements['Cash Amount'].text !== back.elements['Cash Amount'].text ||
          await page.evaluate(() => window.lapidaryFirstFrame) !== started) {
        throw new Error('a resize lost the game: ' + JSON.stringify(q));
      }
      await page.screenshot({ path: path.join(args.artifacts, 'resized-' + viewport.width + 'x' +
                                              viewport.height + '.png') });
    }
    console.log('     landscapeMouse: ' + strokes + ' strokes, cash ' + back.elements['Cash Amount'].text);
    return log;
  },

  // Frame times while the bot cuts in real time (one game frame per animation frame).
  async cutting(context, base, args, figures) {
    const page = await context.newPage();
    const log = watch(page, 'cutting');
    await page.goto(base + '/index.html?autoplay=1&seed=3&pace=real');
    await page.waitForFunction(() => {
      const q = window.Module.lapidaryQuery && window.lapidaryFirstFrame !== undefined ?
        window.Module.lapidaryQuery({ names: [] }) : null;
      return q && q.scene === 'Level' && q.knife !== null;
    }, null, { timeout: 240000, polling: 250 });
    const from = await page.evaluate(() => performance.now());
    await page.waitForTimeout(5000);
    await page.screenshot({ path: path.join(args.artifacts, 'cutting.png') });
    const frames = await page.evaluate((t) => window.lapidaryFrames.filter((f) => f.at >= t && f.scene === 'Level'), from);
    const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
    figures.cutting = {
      frames: frames.length,
      runMedianMs: percentile(frames.map((f) => f.ms), 0.5), runP99Ms: percentile(frames.map((f) => f.ms), 0.99),
      intervalMedianMs: percentile(intervals, 0.5), intervalP99Ms: percentile(intervals, 0.99),
    };
    if (frames.length < 10) {
      throw new Error('only ' + frames.length + ' frames drawn in 5 s of cutting');
    }
    return log;
  },
};

function downloadSize(site) {
  const sizes = {};
  let raw = 0;
  let gzipped = 0;
  for (const name of ['game.js', 'game.wasm', 'game.data']) {
    const body = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(body, { level: 9 }).length;
    sizes[name] = { raw: body.length, gzip: packed };
    raw += body.length;
    gzipped += packed;
  }
  sizes.total = { raw: raw, gzip: gzipped };
  return sizes;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const only = process.env.LAPIDARY_WEB_CHECKS ? process.env.LAPIDARY_WEB_CHECKS.split(',') : Object.keys(checks);
  const figures = { download: downloadSize(args.site) };
  const server = await serve(args.site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const failures = [];
  try {
    for (const name of only) {
      const context = await browser.newContext(name === 'landscapeMouse' ? kDesktop : kPhone);
      const started = Date.now();
      try {
        const log = await checks[name](context, base, args, figures);
        failures.push(...log.errors);
        console.log('ok   ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (error) {
        failures.push(name + ': ' + error.message);
        console.log('FAIL ' + name + ': ' + error.message);
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log('figures: ' + JSON.stringify(figures));
  console.log('artefacts: ' + args.artifacts);
  if (failures.length) {
    console.log(failures.join('\n'));
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
