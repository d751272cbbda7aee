#!/usr/bin/env python3
"""A person's quick clicks and key presses in the game's window, under Xvfb (run inside xvfb-run).

xdotool presses and releases within one frame: a click on the welcome screen's Play button must reach the
order screen, and a short Esc must close the window.
Usage: window_clicks.py LAPIDARY SCRATCH_DIR
"""
import glob
import os
import shutil
import subprocess
import sys
import time

WIDTH, HEIGHT = 540, 960
# The welcome screen's Play button: centred, a fifth of the height from the bottom.
PLAY = (WIDTH // 2, round(HEIGHT * (1 - 0.2)))


def wait_for(predicate, seconds, what, game):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        if game.poll() is not None:
            sys.exit(f"the game stopped ({game.returncode}) while waiting for {what}")
        time.sleep(0.1)
    sys.exit(f"no {what} within {seconds} s")


def shot(folder, scene):
    return lambda: bool(glob.glob(os.path.join(folder, f"*-{scene}.png")))


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def main():
    lapidary, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    shots = os.path.join(scratch, "shots")
    game = subprocess.Popen([lapidary, "--window", f"{WIDTH}x{HEIGHT}", "--screenshot-dir", shots,
                             "--data-dir", os.path.join(scratch, "data")],
                            stderr=subprocess.PIPE, text=True)
    try:
        wait_for(shot(shots, "Welcome"), 60, "welcome screen", game)
        time.sleep(1.0)  # the screen settles
        window = xdotool("search", "--sync", "--name", "^Lapidary$").split()[0]
        xdotool("mousemove", "--window", window, str(PLAY[0]), str(PLAY[1]))
        time.sleep(0.3)
        xdotool("click", "--window", window, "1")
        wait_for(shot(shots, "Orders"), 15, "order screen after one click on Play (the click was lost)",
                 game)
        xdotool("key", "--window", window, "Escape")
        try:
            status = game.wait(15)
        except subprocess.TimeoutExpired:
            sys.exit("a short Esc did not close the window")
        if status != 0:
            sys.exit(f"the game exited with {status}:\n{game.stderr.read()}")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    print("click and Esc reached the game")


if __name__ == "__main__":
    main()
