// The seeded self-play's JSON lines from two builds of the game, compared. No Node.js modules: the
// browser test imports it too.
//
// exact (the default): the two texts are the same line for line.
// decisions: every line has the same fields with the same values (the order, the stone offered and
// picked, the faces and cuts, every purchase), except that the accuracies may differ by up to
// accuracyTolerance points, and the revenue and cash that follow from them are not compared.

const derivedFields = new Set(['revenue', 'cash']);

// The records of a self-play's output, one per non-empty line; throws on a line that is no JSON object.
export function parseAutoplayLines(text) {
    const records = [];
    text.split('\n').forEach((line, index) => {
        if (line.trim() === '') {
            return;
        }
        let record;
        try {
            record = JSON.parse(line);
        } catch (error) {
            throw new Error(`line ${index + 1} is not JSON (${error.message}): ${line}`);
        }
        if (record === null || typeof record !== 'object' || Array.isArray(record)) {
            throw new Error(`line ${index + 1} is not a JSON object: ${line}`);
        }
        records.push({ line, record });
    });
    return records;
}

// Where two records part under the decisions rule, or null where they agree.
function recordDifference(expected, actual, accuracyTolerance) {
    const keys = new Set([...Object.keys(expected), ...Object.keys(actual)]);
    for (const key of keys) {
        if (!(key in expected) || !(key in actual)) {
            return `"${key}" is in only one of them`;
        }
        const e = expected[key];
        const a = actual[key];
        if (key === 'accuracy') {
            if (typeof e !== 'number' || typeof a !== 'number' || !(Math.abs(e - a) <= accuracyTolerance)) {
                return `accuracy ${a} is not within ${accuracyTolerance} of ${e}`;
            }
        } else if (!derivedFields.has(key) && JSON.stringify(e) !== JSON.stringify(a)) {
            return `"${key}" is ${JSON.stringify(a)}, not ${JSON.stringify(e)}`;
        }
    }
    return null;
}

// { ok, message }: message names the first line where `actual` departs from `expected` (both texts of
// JSON lines), and says how.
export function compareAutoplayLines(expected, actual, { rule = 'exact', accuracyTolerance = 0.05 } = {}) {
    if (rule !== 'exact' && rule !== 'decisions') {
        throw new Error(`unknown rule "${rule}" (exact or decisions)`);
    }
    const want = parseAutoplayLines(expected);
    const got = parseAutoplayLines(actual);
    if (want.length === 0) {
        return { ok: false, message: 'no lines expected: the reference run printed nothing' };
    }
    for (let i = 0; i < Math.max(want.length, got.length); ++i) {
        const e = want[i];
        const a = got[i];
        if (!e || !a) {
            return {
                ok: false,
                message: `line ${i + 1}: ${e ? 'missing' : 'one line too many'}\n` +
                    `  expected ${e ? e.line : '(none)'}\n  got      ${a ? a.line : '(none)'}`,
            };
        }
        const why = rule === 'exact' ? (e.line === a.line ? null : 'the text differs')
                                     : recordDifference(e.record, a.record, accuracyTolerance);
        if (why) {
            return { ok: false, message: `line ${i + 1}: ${why}\n  expected ${e.line}\n  got      ${a.line}` };
        }
    }
    return { ok: true, message: `${want.length} lines agree (${rule})` };
}
