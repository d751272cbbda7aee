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

// A static server for the site on 127.0.0.1, port chosen by the system.
function serve(site) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': body.length });
    response.end(body);
  });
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
    const run = childProcess.spawnSync(args.native, ['--headless', '--autoplay', '--orders', String(orders),
                                                     '--seed', String(seed), '--data-dir', data],
                                       { encoding: 'utf8' });
    fs.rmSync(data, { recursive: true, force: true });
    if (run.status !== 0) {
      throw new Error('the native game failed: ' + run.stderr);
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

const checks = {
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
    // Hidden and shown again: the frames stop and go on.
    await page.evaluate(() => window.Module._lapidary_set_hidden(1));
    const stopped = await page.evaluate(() => window.lapidaryFrames.length);
    await page.waitForTimeout(300);
    const stillStopped = await page.evaluate(() => window.lapidaryFrames.length);
    await page.evaluate(() => window.Module._lapidary_set_hidden(0));
    await page.waitForFunction((n) => window.lapidaryFrames.length > n, stillStopped, { timeout: 5000 });
    if (stillStopped !== stopped) {
      throw new Error('frames ran while hidden');
    }
    return log;
  },

  // ?autoplay=1&seed=3 prints the native lines, one console.log per line.
  async autoplay(context, base, args) {
    const page = await context.newPage();
    const log = watch(page, 'autoplay');
    await page.goto(base + '/index.html?autoplay=1&seed=3');
    await page.waitForFunction(() => window.lapidaryExitStatus !== undefined, null, { timeout: 300000, polling: 500 });
    const status = await page.evaluate(() => window.lapidaryExitStatus);
    const lines = log.lines.filter((l) => l.startsWith('{'));
    const native = nativeLines(args, 1, 3);
    fs.writeFileSync(path.join(args.artifacts, 'autoplay-web.jsonl'), lines.join('\n') + '\n');
    if (status !== 0 || lines.join('\n') !== native.join('\n')) {
      throw new Error('autoplay (status ' + status + ') printed\n' + lines.join('\n') + '\nnatively\n' + native.join('\n'));
    }
    await page.screenshot({ path: path.join(args.artifacts, 'autoplay-end.png') });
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
      const context = await browser.newContext(kPhone);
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
