// The WebAssembly game under Node.js plays a seed as the native game does: the same JSON lines, byte for
// byte, for the committed seed-3 lines and for a run of seeds played by both builds.
//
// Usage: node autoplay-lines.test.mjs NODE_GAME [NATIVE_GAME]
//   NODE_GAME    the game built for Node.js (build-web/app/web/lapidary_node.js)
//   NATIVE_GAME  the native game (build/app/lapidary); without it only the committed lines are compared
// AUTOPLAY_SEEDS (default 1-8) and AUTOPLAY_ORDERS (default 4) choose the run of seeds.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { compareAutoplayLines } from './autoplay-lines.mjs';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const nodeGame = process.argv[2] && path.resolve(process.argv[2]);
const nativeGame = process.argv[3] && path.resolve(process.argv[3]);
const committed = path.join(here, '..', 'app', 'data', 'autoplay-seed3.jsonl');

function seedList(text) {
    const [first, last] = text.split('-').map(Number);
    const seeds = [];
    for (let s = first; s <= (last ?? first); ++s) {
        seeds.push(s);
    }
    return seeds;
}
const seeds = seedList(process.env.AUTOPLAY_SEEDS || '1-8');
const orders = Number(process.env.AUTOPLAY_ORDERS || 4);

let scratch;
before(async () => {
    assert.ok(nodeGame, 'usage: node autoplay-lines.test.mjs NODE_GAME [NATIVE_GAME]');
    scratch = await mkdtemp(path.join(os.tmpdir(), 'lapidary-autoplay-lines-'));
});
after(async () => {
    if (scratch) {
        await rm(scratch, { recursive: true, force: true });
    }
});

// The lines one build prints for a seed, played from fresh data: a fresh folder for the native game,
// memory stores for the WebAssembly one (which takes no --data-dir).
async function autoplay(kind, seed, orderCount) {
    const dataDir = path.join(scratch, `${kind}-${seed}-${orderCount}`);
    const args = ['--headless', '--autoplay', '--orders', String(orderCount), '--seed', String(seed)];
    const [file, argv] = kind === 'node' ? [process.execPath, [nodeGame, ...args]]
                                         : [nativeGame, [...args, '--data-dir', dataDir]];
    const { stdout } = await run(file, argv, { maxBuffer: 16 << 20, timeout: 300_000 });
    return stdout;
}

test('the WebAssembly game refuses the options it has no files for', async () => {
    for (const option of [['--data-dir', scratch], ['--offscreen'], ['--screenshot-dir', scratch]]) {
        await assert.rejects(run(process.execPath, [nodeGame, '--headless', ...option]),
                             (error) => error.code === 2 && /not available in the browser build/.test(error.stderr),
                             option[0]);
    }
});

test('the committed seed-3 lines, played in WebAssembly', async () => {
    const expected = await readFile(committed, 'utf8');
    const result = compareAutoplayLines(expected, await autoplay('node', 3, 8));
    assert.ok(result.ok, result.message);
});

test(`seeds ${seeds[0]}-${seeds.at(-1)}, ${orders} orders each: WebAssembly and native print the same lines`,
     { skip: !nativeGame && 'no native game given' }, async () => {
    // A few at a time: each run is a process of its own.
    const failures = [];
    for (let i = 0; i < seeds.length; i += 4) {
        await Promise.all(seeds.slice(i, i + 4).map(async (seed) => {
            const [native, web] = await Promise.all([autoplay('native', seed, orders), autoplay('node', seed, orders)]);
            const result = compareAutoplayLines(native, web);
            if (!result.ok) {
                failures.push(`seed ${seed}: ${result.message}`);
            }
        }));
    }
    assert.deepEqual(failures, []);
});

// Orders played by touch in the browser (tests/app/data/replays, recorded by record-touch-orders.js):
// each record replayed in WebAssembly prints the lines the browser printed, as it does natively.
test('the committed touch records replay under Node.js to their lines', async () => {
    const folder = path.join(here, '..', 'app', 'data', 'replays');
    const names = (await readdir(folder)).filter((n) => n.endsWith('.record'));
    assert.ok(names.length > 0, 'no records in ' + folder);
    for (const name of names) {
        const { stdout } = await run(process.execPath, [nodeGame, '--replay', path.join(folder, name)],
                                     { maxBuffer: 16 << 20, timeout: 300_000 });
        const expected = await readFile(path.join(folder, name.replace(/\.record$/, '.jsonl')), 'utf8');
        assert.equal(stdout, expected, name);
    }
});

test('the comparison names the first line that departs, under either rule', () => {
    const line = (fields) => JSON.stringify({ order: 7, gemShape: 'Heart', picked: 'Pebble', faces: 16,
                                              cuts: 40, accuracy: 82.5, revenue: 471, cash: 547, ...fields });
    const bought = JSON.stringify({ bought: 'Oval', cost: 160, cash: 387 });
    const reference = `${line({})}\n${bought}\n`;
    const cases = [
        { name: 'the same text', actual: reference, exact: true, decisions: true },
        { name: 'a nearby accuracy and the revenue it pays',
          actual: `${line({ accuracy: 82.54, revenue: 472, cash: 548 })}\n${bought}\n`, exact: 1, decisions: true },
        { name: 'an accuracy further off', actual: `${line({ accuracy: 82.56 })}\n${bought}\n`, exact: 1,
          decisions: 1 },
        { name: 'another stone picked', actual: `${line({ picked: 'Shard' })}\n${bought}\n`, exact: 1, decisions: 1 },
        { name: 'another purchase', actual: `${line({})}\n${bought.replace('Oval', 'Heart')}\n`, exact: 2,
          decisions: 2 },
        { name: 'a field left out', actual: `${line({ faces: undefined })}\n${bought}\n`, exact: 1, decisions: 1 },
        { name: 'a line missing', actual: `${line({})}\n`, exact: 2, decisions: 2 },
        { name: 'a line too many', actual: `${reference}${bought}\n`, exact: 3, decisions: 3 },
    ];
    for (const c of cases) {
        for (const rule of ['exact', 'decisions']) {
            const result = compareAutoplayLines(reference, c.actual, { rule });
            if (c[rule] === true) {
                assert.ok(result.ok, `${c.name}, ${rule}: ${result.message}`);
            } else {
                assert.ok(!result.ok, `${c.name}, ${rule}: accepted`);
                assert.match(result.message, new RegExp(`^line ${c[rule]}:`), `${c.name}, ${rule}`);
            }
        }
    }
    assert.throws(() => compareAutoplayLines(reference, 'not json\n'), /line 1 is not JSON/);
    assert.ok(!compareAutoplayLines('', reference).ok, 'an empty reference passes nothing');
});
