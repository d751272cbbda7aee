// The browser's platform services in headless Chromium: the localStorage stores (round trips, reads by
// type, commits, a full quota, a reload and a fresh context), touch and mouse input through real input
// events, the tab lock, audio resumed by a tap and vibration.
//
// Usage: node platform.test.mjs BUILD_DIR (scripts/build-web-platform-test.sh makes it).
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { test, after, before } from 'node:test';
import { chromium } from 'playwright-core';

const buildDir = path.resolve(process.argv[2] || process.env.LAPIDARY_WEB_PLATFORM_TEST || 'build-web-platform-test');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

let server;
let browser;
let origin;
const pageErrors = [];

before(async () => {
    server = http.createServer(async (request, response) => {
        const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
        try {
            const body = await readFile(path.join(buildDir, name));
            response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    const args = [];
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
});

after(async () => {
    await browser?.close();
    await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
    assert.deepEqual(pageErrors, [], 'no uncaught errors on any page');
});

async function openPage(context, query = '') {
    const page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    await page.goto(`${origin}/platform_test.html${query}`);
    await page.waitForFunction(() => globalThis.testReady === true);
    return page;
}

// Runs one phase of checks in the page; every check must pass.
async function phase(page, name) {
    const report = JSON.parse(await page.evaluate((n) => Module.ccall('RunPhase', 'string', ['string'], [n]), name));
    assert.deepEqual(report.failures, [], `phase ${name}`);
    assert.ok(report.checks > 0, `phase ${name} ran checks`);
}

const frame = (page) => page.evaluate(() => JSON.parse(Module.ccall('InputFrame', 'string', [], [])));

test('stores: round trips, reads by type, files and commits', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await page.evaluate(() => localStorage.clear());
    await phase(page, 'stores');
    await context.close();
});

test('a full quota throws and keeps the old data', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await page.evaluate(() => localStorage.clear());
    await phase(page, 'quota');
    await context.close();
});

test('saved state survives a reload; a new context starts empty', async () => {
    const context = await browser.newContext();
    let page = await openPage(context);
    await page.evaluate(() => localStorage.clear());
    await phase(page, 'leave');
    await page.reload();
    await page.waitForFunction(() => globalThis.testReady === true);
    await phase(page, 'reload');
    await context.close();

    const fresh = await browser.newContext();
    page = await openPage(fresh);
    await phase(page, 'fresh');
    await fresh.close();
});

// The canvas is 100 x 200 CSS pixels at (7, 11); the screen 300 x 600 pixels, origin bottom-left.
const at = (x, y) => ({ x: 7 + x, y: 11 + y });

test('touches: finger ids, order, conversion, cancel as end, no mouse', async () => {
    const context = await browser.newContext({
        hasTouch: true,
        isMobile: true,
        viewport: { width: 390, height: 844 },
        deviceScaleFactor: 3,
    });
    const page = await openPage(context);
    await page.evaluate(() => {
        globalThis.seen = { ids: [], prevented: [] };
        document.addEventListener('touchstart', (e) => {
            for (const t of e.changedTouches) globalThis.seen.ids.push(t.identifier);
        }, true);
        // Bubbling, after the canvas's handler: was the browser's default (scrolling, mouse events) stopped?
        for (const type of ['touchstart', 'touchmove', 'touchend']) {
            document.addEventListener(type, (e) => globalThis.seen.prevented.push(e.defaultPrevented));
        }
        document.addEventListener('mousedown', () => globalThis.seen.mouse = true, true);
        Module.ccall('StartInput', null, [], []);
    });
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const a = (x, y) => ({ ...at(x, y), id: 1 });
    const b = (x, y) => ({ ...at(x, y), id: 2 });

    let f = await frame(page);
    assert.equal(f.touchSupported, true, 'a touch device');
    assert.deepEqual(f.touches, []);

    await touch('touchStart', [a(10, 20)]);
    f = await frame(page);
    const ids = await page.evaluate(() => globalThis.seen.ids);
    assert.deepEqual(f.touches, [{ id: ids[0], x: 30, y: 540, phase: 'began' }]);

    await touch('touchStart', [a(10, 20), b(50, 100)]);
    f = await frame(page);
    const [idA, idB] = await page.evaluate(() => globalThis.seen.ids);
    assert.notEqual(idA, idB);
    assert.deepEqual(f.touches, [
        { id: idA, x: 30, y: 540, phase: 'stationary' },
        { id: idB, x: 150, y: 300, phase: 'began' },
    ], 'the first finger stays first');

    await touch('touchMove', [a(20, 20), b(50, 100)]);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => [t.id, t.x, t.phase]), [[idA, 60, 'moved'], [idB, 150, 'stationary']]);

    // The points of an end are the fingers lifted.
    await touch('touchEnd', [a(20, 20)]);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => [t.id, t.phase]), [[idA, 'ended'], [idB, 'stationary']]);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => [t.id, t.phase]), [[idB, 'stationary']]);

    await touch('touchCancel', []);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => [t.id, t.phase]), [[idB, 'ended']], 'a cancel ends the touch');
    f = await frame(page);
    assert.deepEqual(f.touches, []);

    // A tap within one frame is still seen began, then ended.
    await touch('touchStart', [a(90, 190)]);
    await touch('touchEnd', []);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => [t.x, t.y, t.phase]), [[270, 30, 'began']]);
    f = await frame(page);
    assert.deepEqual(f.touches.map((t) => t.phase), ['ended']);

    const prevented = await page.evaluate(() => globalThis.seen.prevented);
    assert.ok(prevented.length > 0 && prevented.every((p) => p), 'every touch event is taken from the page');
    assert.equal(await page.evaluate(() => globalThis.seen.mouse), undefined, 'no mouse events made from touches');

    // A mouse on a touch device is not used.
    await page.mouse.move(at(50, 50).x, at(50, 50).y);
    await page.mouse.down();
    f = await frame(page);
    assert.deepEqual(f.mouse, { x: 0, y: 0, held: 0, down: 0, up: 0 });
    await page.mouse.up();
    await context.close();
});

test('mouse: used where there is no touch, until a touch is seen', async () => {
    const context = await browser.newContext({ viewport: { width: 400, height: 400 } });
    const page = await openPage(context);
    await page.evaluate(() => Module.ccall('StartInput', null, [], []));
    let f = await frame(page);
    assert.equal(f.touchSupported, false);

    await page.mouse.move(at(50, 100).x, at(50, 100).y);
    f = await frame(page);
    assert.deepEqual(f.mouse, { x: 150, y: 300, held: 0, down: 0, up: 0 });
    await page.mouse.down();
    f = await frame(page);
    assert.deepEqual([f.mouse.held, f.mouse.down], [1, 1]);
    // Another button pressed and let go meanwhile leaves the press held.
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    f = await frame(page);
    assert.equal(f.mouse.held, 1, 'a right click does not end the press');
    // Released outside the canvas: still seen.
    await page.mouse.move(at(200, 100).x, at(200, 100).y);
    await page.mouse.up();
    f = await frame(page);
    assert.deepEqual(f.mouse, { x: 600, y: 300, held: 0, down: 0, up: 1 });

    // Held again, then a touch arrives: the press is let go, and the mouse is not used from then on.
    await page.mouse.move(at(10, 10).x, at(10, 10).y);
    await page.mouse.down();
    f = await frame(page);
    assert.equal(f.mouse.held, 1);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at(20, 20), id: 1 }] });
    f = await frame(page);
    assert.equal(f.touchSupported, true);
    assert.deepEqual([f.mouse.held, f.mouse.up], [0, 1], 'the mouse press is let go');
    assert.deepEqual(f.touches.map((t) => t.phase), ['began']);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.mouse.up();
    await page.mouse.move(at(90, 90).x, at(90, 90).y);
    await page.mouse.down();
    f = await frame(page);
    assert.deepEqual(f.mouse, { x: 30, y: 570, held: 0, down: 0, up: 0 }, 'the mouse is ignored after a touch');
    await context.close();
});

test('tab lock: a second tab waits until the first closes', async () => {
    const context = await browser.newContext();
    const first = await openPage(context, '?lock');
    await first.waitForFunction(() => globalThis.lapidaryTabLock === 'held');
    assert.equal(await first.evaluate(() => Module.ccall('TabLockState', 'number', [], [])), 0);

    const second = await openPage(context, '?lock');
    await second.waitForFunction(() => globalThis.lockWaiting === true);
    assert.equal(await second.evaluate(() => Module.ccall('TabLockState', 'number', [], [])), 1, 'elsewhere');

    // A reload gets the lock back (after the page it replaces lets go).
    await first.reload();
    await first.waitForFunction(() => globalThis.lapidaryTabLock === 'held' || globalThis.lockWaiting === true);

    await first.close();
    await second.waitForFunction(() => globalThis.lapidaryTabLock === 'held');
    assert.equal(await second.evaluate(() => Module.ccall('TabLockState', 'number', [], [])), 0);

    // A lone tab reloaded takes the lock again.
    await second.reload();
    await second.waitForFunction(() => globalThis.testReady === true);
    await second.waitForFunction(() => globalThis.lapidaryTabLock === 'held');

    const unasked = await openPage(context);
    assert.equal(await unasked.evaluate(() => Module.ccall('TabLockState', 'number', [], [])), 3, 'not asked');
    await context.close();
});

test('audio resumes on the first tap; vibration never throws', async () => {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
    const page = await openPage(context);
    const consoleErrors = [];
    page.on('console', (message) => message.type() === 'error' && consoleErrors.push(message.text()));
    // Before any touch the browser would refuse and log it: not even asked.
    await page.evaluate(() => Module.ccall('VibrateOnce', null, [], []));
    assert.deepEqual(consoleErrors, []);
    // Headless Chromium lets audio start without a gesture whatever the autoplay flags: suspend the
    // context as a phone's browser would have started it.
    await page.evaluate(async () => {
        globalThis.audio = new AudioContext();
        await globalThis.audio.suspend();
    });
    assert.deepEqual(await page.evaluate(() => globalThis.lapidaryAudioStates()), ['suspended']);
    await page.touchscreen.tap(at(50, 50).x, at(50, 50).y);
    await page.waitForFunction(() => globalThis.lapidaryAudioStates()[0] === 'running');
    await page.evaluate(() => Module.ccall('VibrateOnce', null, [], []));
    assert.deepEqual(consoleErrors, []);
    await context.close();
});
