#!/usr/bin/env python3
"""Finishes the browser build's static folder: copies the page (every file of web/ but the service
worker's template) next to game.js, game.wasm and game.data, adds the icons when given, and writes the
service worker with the build's file list and a version that is a hash of those files (a new build
replaces the offline copy), gives the loader the sizes of game.wasm and game.data, and writes a gzip
and (with Debian's brotli) a brotli copy of every file that compresses, for servers that send them with
their Content-Encoding (make serve does).

The manifest's two screenshots are the README's (docs/orders.png, docs/level.png), given as SHOT_DIR;
they are not part of the offline copy.

Usage: web-site.py SITE_DIR PAGE_DIR [ICON_DIR [SHOT_DIR]]
"""

import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

WORKER = "sw.js"
BUILD_FILES = ["game.js", "game.wasm", "game.data"]
ICONS = ["icon-192.png", "icon-512.png"]
LOADER = "loader.js"
SCREENSHOTS = {"landscape.png": "screenshot-landscape.png", "level.png": "screenshot-level.png"}
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")


def compress(file):
    """Writes FILE.gz and FILE.br next to FILE (brotli only where the tool is installed)."""
    body = file.read_bytes()
    with open(str(file) + ".gz", "wb") as out:
        out.write(gzip.compress(body, compresslevel=9, mtime=0))
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-o", str(file) + ".br", str(file)], check=True)


def main():
    site = Path(sys.argv[1])
    page = Path(sys.argv[2])
    icons = Path(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else None
    shots = Path(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[4] else None
    page_files = sorted(p.name for p in page.iterdir() if p.is_file() and p.name != WORKER)
    for name in page_files:
        shutil.copyfile(page / name, site / name)
    if icons is not None:
        for name in ICONS:
            if (icons / name).is_file():
                shutil.copyfile(icons / name, site / name)
    if shots is not None:
        for name, target in SCREENSHOTS.items():
            if (shots / name).is_file():
                shutil.copyfile(shots / name, site / target)
    files = [name for name in page_files + BUILD_FILES + ICONS if (site / name).is_file()]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    sizes = {name: (site / name).stat().st_size for name in ["game.wasm", "game.data"] if (site / name).is_file()}
    loader = site / LOADER
    if loader.is_file():
        loader.write_text(loader.read_text(encoding="utf-8").replace("/*SIZES*/{}", json.dumps(sizes)),
                          encoding="utf-8")
    worker = (page / WORKER).read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (site / WORKER).write_text(worker, encoding="utf-8")
    for name in files + [WORKER]:
        if name.endswith(COMPRESSED):
            compress(site / name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
