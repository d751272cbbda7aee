#!/bin/sh
# lapidary-mesh cut end to end against the CGAL reference program (read the OBJ, clip both sides, write
# both pieces): the same welded sphere OBJ, the same plane, inputs and outputs on tmpfs. Each program
# runs RUNS times per size; prints the fastest and the median wall time and the ratio of medians.
#   bench/tool-vs-cgal.sh [BUILD_DIR] [RUNS]     (BUILD_DIR: a Release build with -DLAPIDARY_BENCH_CGAL=ON)
set -eu
build=${1:-build-cgal}
runs=${2:-5}
tool="$build/app/lapidary-mesh"
cgal="$build/bench/lapidary_cgal_cut"
dir=$(mktemp -d /dev/shm/lapidary-tool-vs-cgal.XXXXXX)
trap 'rm -rf "$dir"' EXIT

# A welded UV sphere of about FACES triangles, with normals and texture coordinates.
sphere() {
    python3 - "$1" "$2" <<'PY'
import math, sys
faces, path = int(sys.argv[1]), sys.argv[2]
rings = max(3, int(round(math.sqrt(faces / 2))))
segments = max(3, faces // (2 * rings))
out = []
for r in range(1, rings):
    theta = math.pi * r / rings
    for s in range(segments):
        phi = 2 * math.pi * s / segments
        x, y, z = math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi)
        out.append("v %.9g %.9g %.9g\nvn %.9g %.9g %.9g\nvt %.9g %.9g\n" % (x, y, z, x, y, z, s / segments, r / rings))
out.append("v 0 1 0\nvn 0 1 0\nvt 0.5 0\nv 0 -1 0\nvn 0 -1 0\nvt 0.5 1\n")
top, bottom = (rings - 1) * segments + 1, (rings - 1) * segments + 2
def idx(r, s): return (r - 1) * segments + s % segments + 1
def f(a, b, c): out.append("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % (a, a, a, b, b, b, c, c, c))
for s in range(segments):
    f(top, idx(1, s + 1), idx(1, s))
    f(bottom, idx(rings - 1, s), idx(rings - 1, s + 1))
for r in range(1, rings - 1):
    for s in range(segments):
        f(idx(r, s), idx(r, s + 1), idx(r + 1, s + 1))
        f(idx(r, s), idx(r + 1, s + 1), idx(r + 1, s))
open(path, "w").write("".join(out))
PY
}

# Runs a command RUNS times; prints "fastest median" in milliseconds.
timed() {
    i=0
    times=""
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times="$times $(( (end - start) / 1000 ))"
        i=$((i + 1))
    done
    echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f %.1f\n", t[1] / 1000, t[int((NR + 1) / 2)] / 1000 }'
}

for faces in 10000 330000; do
    sphere "$faces" "$dir/in.obj"
    set -- $(timed "$tool" cut "$dir/in.obj" --point 0,0.001,0 --normal 0.05,1,0.03 --left "$dir/l.obj" --right "$dir/r.obj")
    toolMin=$1 toolMedian=$2
    set -- $(timed "$cgal" "$dir/in.obj" 0,0.001,0 0.05,1,0.03 "$dir/cl.obj" "$dir/cr.obj")
    cgalMin=$1 cgalMedian=$2
    awk -v f="$faces" -v tm="$toolMin" -v td="$toolMedian" -v cm="$cgalMin" -v cd="$cgalMedian" -v n="$runs" 'BEGIN {
        printf "%7d faces  lapidary-mesh fastest %8.1f ms median %8.1f ms  CGAL fastest %8.1f ms median %8.1f ms  CGAL/tool %.2fx (medians, %d runs)\n", f, tm, td, cm, cd, cd / td, n }'
done
