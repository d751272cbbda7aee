#!/usr/bin/env python3
"""The README's example run prints what the README shows.

Usage: readme_example.py README LAPIDARY DATA_DIR [--update]

Finds "For example, `lapidary ARGS` on a fresh data directory prints", runs the game with ARGS on an
empty DATA_DIR, and compares its lines with the code block that follows and its mean accuracy with the
"a mean accuracy of X %" after it. With --update, rewrites both in the README instead.
"""

import json
import re
import shlex
import shutil
import subprocess
import sys


def main():
    readme, game, data_dir = sys.argv[1:4]
    update = sys.argv[4:5] == ["--update"]
    text = open(readme, encoding="utf-8").read()
    m = re.search(r"For example, `lapidary ([^`]+)` on a fresh data directory prints\s*\n+```\n(.*?)```\s*\n+"
                  r"a mean accuracy of ([0-9.]+) %", text, re.S)
    if not m:
        print(f"{readme}: no example run found")
        return 1
    args, shown, mean = shlex.split(m.group(1)), m.group(2), float(m.group(3))
    shutil.rmtree(data_dir, ignore_errors=True)
    run = subprocess.run([game, *args, "--data-dir", data_dir], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        print(f"lapidary {m.group(1)} exited with {run.returncode}:\n{run.stderr}")
        return 1
    accuracies = [line["accuracy"] for line in map(json.loads, run.stdout.splitlines()) if "accuracy" in line]
    got = round(sum(accuracies) / len(accuracies), 1)
    if update:
        text = text[:m.start(2)] + run.stdout + text[m.end(2):m.start(3)] + f"{got}" + text[m.end(3):]
        open(readme, "w", encoding="utf-8").write(text)
        print(f"{readme}: example run rewritten ({len(accuracies)} orders, mean accuracy {got} %)")
        return 0
    if run.stdout != shown:
        print(f"the README shows:\n{shown}\nlapidary {m.group(1)} prints:\n{run.stdout}")
        return 1
    if got != mean:
        print(f"the README gives a mean accuracy of {mean} %, the lines {got} %")
        return 1
    print(f"the README's example run prints what it shows ({len(accuracies)} orders, mean accuracy {got} %)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
