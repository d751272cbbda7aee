#!/usr/bin/env python3
"""Plants small faults in the game's code one at a time and tells which ones the tests let through.

    tests/scripts/plant_faults.py [--build-dir build] [--only NAME] FAULTS_FILE...

A faults file holds blocks separated by blank lines ('#' lines are comments):

    name:   ui-percent-truncated
    file:   ui/ProgressBar.cpp
    old:    std::to_string(Mathf::RoundToInt(value))
    new:    std::to_string(static_cast<int>(value))
    target: test_ui
    tests:  ProgressBar

`old` must occur exactly once in `file`; `target` is built (a space-separated list builds several), then
the ctest tests whose names match the regular expression `tests` run. Code outside the CMake build (the
browser's platform layer) names shell commands instead: `build:` and `run:`, run from the top of the tree. A fault that builds and passes
every test survived. The file is always put back as it was, also when the build or the tests fail or
the run is interrupted. Not part of `make test`: a tool for reviewing what the tests catch.
"""

import argparse
import signal
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
KEYS = ("name", "file", "old", "new", "target", "tests", "build", "run")


def read_faults(path):
    faults, block = [], {}
    for line in list(Path(path).read_text().splitlines()) + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                needed = KEYS[:4] + (("build", "run") if "build" in block else ("target", "tests"))
                missing = [k for k in needed if k not in block]
                if missing:
                    sys.exit(f"{path}: fault {block.get('name', '?')} lacks {', '.join(missing)}")
                faults.append(block)
                block = {}
            continue
        key, _, value = line.partition(":")
        if key.strip() not in KEYS:
            sys.exit(f"{path}: unknown key in line: {line}")
        # Values keep their inner spacing; <nl> stands for a line break, <empty> for nothing at all.
        block[key.strip()] = value.strip().replace("<nl>", "\n").replace("<empty>", "")
    return faults


def run(command, log):
    log.write(f"$ {' '.join(command)}\n")
    log.flush()
    return subprocess.run(command, cwd=ROOT, stdout=log, stderr=subprocess.STDOUT).returncode == 0


def plant(fault, build_dir, jobs, log):
    path = ROOT / fault["file"]
    original = path.read_bytes()
    text = original.decode()
    count = text.count(fault["old"])
    if count != 1:
        return f"not planted ({count} matches)"
    try:
        path.write_text(text.replace(fault["old"], fault["new"]))
        if "build" in fault:
            if not run(["bash", "-c", fault["build"]], log):
                return "did not build"
            return "caught" if not run(["bash", "-c", fault["run"]], log) else "SURVIVED"
        build = ["cmake", "--build", build_dir, "-j", str(jobs), "--target"] + fault["target"].split()
        if not run(build, log):
            return "did not build"
        tests = ["ctest", "--test-dir", build_dir, "-R", fault["tests"], "-j", str(jobs), "--timeout", "600"]
        listed = subprocess.run(tests + ["-N"], cwd=ROOT, capture_output=True, text=True).stdout
        if "Total Tests: 0" in listed:
            return "no test matches"
        return "caught" if not run(tests, log) else "SURVIVED"
    finally:
        path.write_bytes(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("faults", nargs="+")
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--only", action="append", help="plant only the faults of these names")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--log", default="plant-faults.log", help="build and test output (in build dir)")
    args = parser.parse_args()

    # Ctrl-C and kill reach the `finally` that puts the file back.
    def interrupt(signum, _frame):
        raise KeyboardInterrupt(signum)

    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGHUP, interrupt)

    faults = [f for path in args.faults for f in read_faults(path)]
    if args.only:
        faults = [f for f in faults if f["name"] in args.only]
    results = []
    with open(Path(ROOT / args.build_dir / args.log), "w") as log:
        for fault in faults:
            log.write(f"=== {fault['name']}\n")
            outcome = plant(fault, args.build_dir, args.jobs, log)
            results.append((fault, outcome))
            print(f"{outcome:>24}  {fault['name']}  ({fault['file']})", flush=True)
    # The build left behind holds the faults' objects: rebuild the touched targets as they are.
    targets = sorted({t for f, _ in results for t in f.get("target", "").split()})
    if targets:
        subprocess.run(["cmake", "--build", args.build_dir, "-j", str(args.jobs), "--target"] + targets,
                       cwd=ROOT, stdout=subprocess.DEVNULL)
    survived = [f["name"] for f, outcome in results if outcome == "SURVIVED"]
    built = sum(1 for _, outcome in results if outcome in ("caught", "SURVIVED"))
    print(f"{built} built, {built - len(survived)} caught, {len(survived)} survived"
          + (f": {', '.join(survived)}" if survived else ""))
    for fault, _ in results:
        if "build" in fault:
            subprocess.run(["bash", "-c", fault["build"]], cwd=ROOT, stdout=subprocess.DEVNULL)
            break
    return 1 if survived else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(130)
