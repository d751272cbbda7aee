#!/usr/bin/env bash
# Builds the browser platform test (tests/web/platform_test.cpp with engine/web and the platform code it
# uses) with emscripten into OUT (default build-web-platform-test): platform_test.js, .wasm and the page.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-web-platform-test}"
mkdir -p "$out/include"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Header-only libraries through links: -I/usr/include would bring glibc's headers in.
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"

sources=(
    "$root"/engine/web/*.cpp
    "$root"/engine/platform/{FloatText,EngineContext,FileSystem,Log,MemoryFileSystem,PreferenceStore,PreferenceValue,Random,JsonNesting,ContentHash,SaveError,SaveStatus}.cpp
    "$root"/engine/input/InputState.cpp
    "$root"/tests/web/platform_test.cpp
)
em++ -std=c++20 "${WEB_TEST_OPT:--O1}" -fexceptions -Wall -Wextra -Werror -ffp-contract=off \
    -I"$root" -isystem "$out/include" \
    "${sources[@]}" \
    -sALLOW_MEMORY_GROWTH -sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_main \
    -o "$out/platform_test.js"
cp "$root/tests/web/platform_test.html" "$root/web/lock.js" "$root/web/audio-resume.js" "$out/"
echo "built $out/platform_test.js"
