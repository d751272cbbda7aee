#!/usr/bin/env bash
# The browser platform test: builds tests/web/platform_test.cpp with emscripten into OUT (default
# build-web-platform-test) and runs tests/web/platform.test.mjs against it in headless Chromium.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-web-platform-test}"
"$root/scripts/install-web-test-deps.sh"
"$root/scripts/build-web-platform-test.sh" "$out"
node "$root/tests/web/platform.test.mjs" "$out"
