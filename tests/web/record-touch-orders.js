#!/usr/bin/env node
// Records orders played by touch in headless Chromium (the page's ?record), as a player would play them:
// each variant in a fresh browser context (nothing saved), at its own finger speed and pauses, some
// declining an order first, cutting into the gem or buying in the shop. Writes NAME.record and the
// lines the page printed, NAME.jsonl, into OUT_DIR; `make record-replays` commits them as tests.
//
// Usage: node record-touch-orders.js SITE_DIR OUT_DIR [NAME...]
'use strict';

const { chromium } = require('playwright-core');
const fs = require('fs');
const http = require('http');
const path = require('path');

const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// step: finger travel per move (CSS px); wait: ms between moves; rest: ms between strokes; hold: ms held
// still halfway up every stroke; over: moves on past the green zone (into the gem); orders: how many
// (default 1); decline: the first order declined; buy: then the first thing the shop sells bought.
const kVariants = {
  'slow-careful': { step: 5, wait: 30, rest: 600 },
  'quick-flicks': { step: 20, wait: 16, rest: 150 },
  'pauses-mid-stroke': { step: 8, wait: 25, rest: 900, hold: 700 },
  'declined-then-cut-deep': { step: 10, wait: 20, rest: 300, over: 12, decline: true },
  'orders-then-purchase': { step: 8, wait: 25, rest: 400, hold: 500, orders: 2, buy: true },
};

function serve(site) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function playOrder(context, base, v) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => {
    if (m.type() === 'log' && m.text().startsWith('{')) {
      lines.push(m.text());
    }
  });
  const cdp = await context.newCDPSession(page);
  const query = (names) => page.evaluate((n) => window.Module.lapidaryQuery({ names: n }), names);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                         { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const waitFor = async (what, until, timeout = 60000) => {
    const end = Date.now() + timeout;
    for (;;) {
      const q = await query(what);
      if (until(q)) {
        return q;
      }
      if (Date.now() > end) {
        throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(q));
      }
      await page.waitForTimeout(100);
    }
  };
  const usable = (name) => (q) => q.elements[name] && q.elements[name].interactable;
  // The tip shown between orders covers the screen until it goes.
  const tipGone = (q) => !(q.elements['Interstitial'] && q.elements['Interstitial'].active);
  const tap = async (name) => {
    await waitFor([name, 'Interstitial'], (q) => usable(name)(q) && tipGone(q));
    await page.waitForTimeout(300);
    const at = (await query([name])).elements[name];
    await page.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
  };
  const leave = async (scene) => {
    await waitFor([], (q) => q.scene !== scene, 60000);
  };
  const toOrders = async () => {
    const q = await waitFor(['Play Button'], (a) => usable('Play Button')(a) || a.scene === 'Orders');
    if (q.scene !== 'Orders') {
      await tap('Play Button');
    }
    return waitFor(['Accept Button', 'Decline Button'], (a) => a.scene === 'Orders' && usable('Decline Button')(a));
  };

  await page.goto(base + '/index.html?record');
  await page.waitForFunction(() => window.lapidaryFirstFrame !== undefined, null, { timeout: 60000 });
  for (let order = 0; order < (v.orders || 1); ++order) {
    let q = await toOrders();
    let declines = v.decline && order === 0 ? 1 : 0;
    while (declines > 0 || !usable('Accept Button')(q)) {
      await tap('Decline Button');
      await page.waitForTimeout(1500);
      q = await toOrders();
      declines = Math.max(0, declines - 1);
    }
    await tap('Accept Button');
    await leave('Orders');
    await tap('Confirm Button');
    await leave('RawStones');

    for (let strokes = 0; ; ++strokes) {
      const s = await query(['Finish Panel']);
      if (s.elements['Finish Panel'] && s.elements['Finish Panel'].active) {
        break;
      }
      if (strokes > 200) {
        throw new Error('the level was not scored');
      }
      const k = s.knife;
      if (!k || !k.resting || k.coolingDown || k.dragged || k.strokesStopped) {
        await page.waitForTimeout(100);
        --strokes;
        continue;
      }
      await page.waitForTimeout(v.rest);
      const start = (await query([])).knife;
      if (!start) {
        continue;
      }
      let fy = start.y;
      let over = 0;
      await touch('touchStart', start.x, fy);
      for (let i = 0; i < 400; ++i) {
        fy -= v.step;
        await touch('touchMove', start.x, fy);
        await page.waitForTimeout(v.wait);
        if (v.hold && i === 10) {
          await page.waitForTimeout(v.hold);
        }
        const now = (await query([])).knife;
        if (!now || now.coolingDown || (now.enteredGreenZone && ++over > (v.over || 0))) {
          break;
        }
      }
      await touch('touchEnd');
    }
    await tap('Continue Button');
    await leave('Level');
    await tap('Set Button');
    await leave('Jewelry');
    await toOrders();
  }
  if (v.buy) {
    await tap('Shop Button');
    await waitFor(['Buy Button'], usable('Buy Button'));
    await tap('Buy Button');
    await page.waitForTimeout(1500);
    await tap('Close Button');
    await toOrders();
  }
  await page.waitForTimeout(500);
  const record = await page.evaluate(() => window.lapidaryRecord());
  await page.close();
  return { record, lines };
}

async function main() {
  const [site, out, ...names] = process.argv.slice(2);
  if (!site || !out) {
    throw new Error('usage: record-touch-orders.js SITE_DIR OUT_DIR [NAME...]');
  }
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(path.resolve(site));
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    for (const name of names.length ? names : Object.keys(kVariants)) {
      const context = await browser.newContext(kPhone);
      const started = Date.now();
      const { record, lines } = await playOrder(context, base, kVariants[name]);
      await context.close();
      fs.writeFileSync(path.join(out, name + '.record'), record);
      fs.writeFileSync(path.join(out, name + '.jsonl'), lines.map((l) => l + '\n').join(''));
      console.log(name + ': ' + record.length + ' bytes, ' + lines.length + ' lines, ' +
                  ((Date.now() - started) / 1000).toFixed(0) + ' s');
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
