#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
# Idempotent: installed packages are skipped; apt-get update runs only when something is missing.
# Extra package names given as arguments are installed too (the benchmark-only dependencies).
set -euo pipefail

packages=(
    build-essential
    clang-14
    libclang-rt-14-dev
    clang-format
    cmake
    pkg-config
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    nlohmann-json3-dev
    libsqlite3-dev
    libmeshoptimizer-dev
    libbullet-dev
    libgles-dev
    libegl-dev
    libglfw3-dev
    libstb-dev
    libopenal-dev
    fonts-dejavu-core
    xvfb
    xauth
    xdotool
    ffmpeg
    python3
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
