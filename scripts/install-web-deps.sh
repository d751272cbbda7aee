#!/usr/bin/env bash
# Installs what the browser build needs: emscripten, dpkg-dev (for apt-get source), Node.js and npm,
# fonttools and brotli,
# Chromium and the browser test's npm packages (tests/web), and Bullet and meshoptimizer compiled to
# WebAssembly from Debian's source packages.
#
# The libraries are fetched and built once per machine into a cache outside the clone, keyed by the
# package version ($LAPIDARY_WEB_CACHE, default ~/.cache/lapidary-web):
#   <cache>/bullet-<version>/prefix        LinearMath, BulletCollision, BulletDynamics (single precision)
#   <cache>/meshoptimizer-<version>/prefix the static library
# A prefix is only used once its build finished (the file `done` next to it), so an interrupted run
# builds again. With an argument, writes the CMake prefix list (the two prefixes) to that file.
# Idempotent: nothing is installed or built when everything is there.
set -euo pipefail

cache="${LAPIDARY_WEB_CACHE:-$HOME/.cache/lapidary-web}"
prefix_file="${1:-}"
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

apt_updated=0
apt_update() {
    if [ "$apt_updated" -eq 0 ]; then
        "${sudo_cmd[@]}" apt-get update -q
        apt_updated=1
    fi
}

# Tools: Node.js and npm may come from elsewhere than Debian; a working command is enough.
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
installed dpkg-dev || missing+=(dpkg-dev)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
command -v chromium >/dev/null || missing+=(chromium)
# The site's fonts are cut down to the game's glyphs (pyftsubset); its files are served pre-compressed.
command -v pyftsubset >/dev/null || missing+=(fonttools)
command -v brotli >/dev/null || missing+=(brotli)
installed cmake || missing+=(cmake)
installed make || missing+=(make)
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-web-deps: installing ${missing[*]}"
    apt_update
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The source version of a package: the version of its binary that apt would install (Debian builds
# these binaries from the source package of the same version).
source_version() {
    local version
    version=$(apt-cache policy "$1" | awk '/Candidate:/ { print $2 }')
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
        apt_update >&2
        version=$(apt-cache policy "$1" | awk '/Candidate:/ { print $2 }')
    fi
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
        echo "install-web-deps: no version of $1 known to apt" >&2
        exit 1
    fi
    echo "$version"
}

has_deb_src() {
    grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# Fetches the source package <name>=<version> into <dir>/src (unpacked, Debian's patches applied).
fetch_source() {
    local name="$1" version="$2" dir="$3"
    if [ -d "$dir/src" ]; then
        return
    fi
    if ! has_deb_src; then
        echo "install-web-deps: adding a deb-src entry for bookworm main"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/lapidary-deb-src.sources >/dev/null
        apt_updated=0
    fi
    if ! apt-cache showsrc "$name" 2>/dev/null | grep -q "^Version: $version\$"; then
        apt_updated=0
        apt_update
    fi
    local fetch="$dir/fetch"
    rm -rf "$fetch"
    mkdir -p "$fetch"
    (cd "$fetch" && apt-get source -q "$name=$version")
    local unpacked
    unpacked=$(find "$fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir/src"
    rm -rf "$fetch"
}

build_bullet() {
    local version dir
    version=$(source_version libbullet-dev)
    dir="$cache/bullet-$version"
    if [ -f "$dir/done" ]; then
        echo "$dir/prefix"
        return
    fi
    echo "install-web-deps: building Bullet $version for the web in $dir" >&2
    fetch_source bullet "$version" "$dir" >&2
    rm -rf "$dir/build" "$dir/prefix"
    {
        emcmake cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CXX_FLAGS="-ffp-contract=off" -DCMAKE_C_FLAGS="-ffp-contract=off" \
            -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
            -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
            -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=OFF
        emmake make -C "$dir/build" -j "${JOBS:-4}" LinearMath BulletCollision BulletDynamics
    } >&2
    # Install by hand: only the three libraries and their headers.
    mkdir -p "$dir/prefix/lib" "$dir/prefix/include/bullet"
    for lib in LinearMath BulletCollision BulletDynamics; do
        cp "$(find "$dir/build/src/$lib" -name "lib$lib.a" | head -n 1)" "$dir/prefix/lib/"
        (cd "$dir/src/src" && find "$lib" -name '*.h' -exec cp --parents {} "$dir/prefix/include/bullet/" \;)
    done
    cp "$dir/src/src/btBulletCollisionCommon.h" "$dir/src/src/btBulletDynamicsCommon.h" "$dir/prefix/include/bullet/"
    rm -rf "$dir/build"
    touch "$dir/done"
    echo "$dir/prefix"
}

build_meshoptimizer() {
    local version dir
    version=$(source_version libmeshoptimizer-dev)
    dir="$cache/meshoptimizer-$version"
    if [ -f "$dir/done" ]; then
        echo "$dir/prefix"
        return
    fi
    echo "install-web-deps: building meshoptimizer $version for the web in $dir" >&2
    fetch_source meshoptimizer "$version" "$dir" >&2
    rm -rf "$dir/build" "$dir/prefix"
    {
        emcmake cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CXX_FLAGS="-ffp-contract=off" -DMESHOPT_BUILD_SHARED_LIBS=OFF -DMESHOPT_BUILD_DEMO=OFF \
            -DMESHOPT_BUILD_GLTFPACK=OFF -DCMAKE_INSTALL_PREFIX="$dir/prefix"
        emmake make -C "$dir/build" -j "${JOBS:-4}" install
    } >&2
    rm -rf "$dir/build"
    touch "$dir/done"
    echo "$dir/prefix"
}

# The browser test's packages, as locked.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
    [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
    (cd "$web_tests" && npm ci --no-audit --no-fund)
fi

mkdir -p "$cache"
bullet=$(build_bullet)
meshoptimizer=$(build_meshoptimizer)
if [ -n "$prefix_file" ]; then
    mkdir -p "$(dirname "$prefix_file")"
    echo "$bullet;$meshoptimizer" >"$prefix_file"
fi
