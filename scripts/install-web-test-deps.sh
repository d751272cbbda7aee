#!/usr/bin/env bash
# Installs the browser tests' npm packages (playwright-core, pinned by tests/web/package-lock.json) into
# tests/web/node_modules. Nothing is fetched when they are there already.
set -euo pipefail

dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
stamp="$dir/node_modules/.package-lock.json"
if [ -f "$stamp" ] && [ "$stamp" -nt "$dir/package-lock.json" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "install-web-test-deps: npm is missing (scripts/install-web-deps.sh installs it)" >&2; exit 1; }
(cd "$dir" && npm ci --no-audit --no-fund)
