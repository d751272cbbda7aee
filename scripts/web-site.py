#!/usr/bin/env python3
"""Finishes the browser build's static folder: copies the page (web/) next to game.js, game.wasm and
game.data, adds the icons when given, and writes the service worker with the build's file list and a
version that is a hash of those files (a new build replaces the offline copy).

Usage: web-site.py SITE_DIR PAGE_DIR [ICON_DIR]
"""

import hashlib
import json
import shutil
import sys
from pathlib import Path

PAGE_FILES = ["index.html", "loader.js", "manifest.webmanifest"]
BUILD_FILES = ["game.js", "game.wasm", "game.data"]
ICONS = ["icon-192.png", "icon-512.png"]


def main():
    site = Path(sys.argv[1])
    page = Path(sys.argv[2])
    icons = Path(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else None
    for name in PAGE_FILES:
        shutil.copyfile(page / name, site / name)
    if icons is not None:
        for name in ICONS:
            if (icons / name).is_file():
                shutil.copyfile(icons / name, site / name)
    files = [name for name in PAGE_FILES + BUILD_FILES + ICONS if (site / name).is_file()]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
