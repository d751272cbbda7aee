"""The seeded self-play prints the same lines whatever came before it and whatever the switches say.

A run on an empty data directory shows the first-launch screen before the orders; one after an earlier
launch goes straight to them, so its levels load after fewer frames. Neither that nor the music and sound
switches may change a cut.

usage: same_play.py LAPIDARY WORK_DIR
"""
import os
import shutil
import sqlite3
import subprocess
import sys

ARGS = ['--headless', '--autoplay', '--orders', '3', '--seed', '3']


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def play(lapidary, data):
    run = subprocess.run([lapidary] + ARGS + ['--data-dir', data], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f'{data}: lapidary exited with {run.returncode}\n{run.stderr}')
    return run.stdout


def launched(lapidary, data, switches):
    """A first launch that stores the defaults, then the switches set in the store."""
    subprocess.run([lapidary, '--headless', '--frames', '1', '--data-dir', data], check=True, capture_output=True)
    with sqlite3.connect(os.path.join(data, 'prefs.sqlite')) as db:
        for key, value in switches.items():
            if db.execute('UPDATE prefs SET value = ? WHERE key = ?', (value, key)).rowcount != 1:
                fail(f'the first launch stored no {key}')


def main():
    lapidary, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    cases = {
        'launched before': {},
        'launched before, sounds off': {'soundEnabled': 0},
        'launched before, music and sounds off': {'soundEnabled': 0, 'musicEnabled': 0},
    }
    fresh = play(lapidary, os.path.join(work, 'fresh'))
    if fresh.count('"order"') != 3:
        fail(f'the fresh run did not score three orders\n{fresh}')
    for i, (name, switches) in enumerate(cases.items()):
        data = os.path.join(work, str(i))
        launched(lapidary, data, switches)
        out = play(lapidary, data)
        if out != fresh:
            fail(f'{name}: the seeded orders printed\n{out}where a fresh run printed\n{fresh}')
    print(f'{len(cases)} starts print the fresh run\'s lines')


if __name__ == '__main__':
    main()
