#!/bin/sh
# The cut as the tool makes it: one cut in a fresh process. Runs each cold benchmark alone, RUNS times in
# processes of their own, and prints the fastest and the median wall time in milliseconds. The capped
# cutter's runs come from lapidary_bench_mesh, CGAL's capped clip of the same torus (and the cutter again,
# both followed by the kept piece's volume) from lapidary_bench_cgal when it is built (make bench-cgal).
#   bench/cold-cut.sh [BUILD_DIR] [CGAL_BUILD_DIR] [RUNS]
set -eu
build=${1:-build}
cgal=${2:-build-cgal}
runs=${3:-15}

# Runs one benchmark alone RUNS times; prints its name, the fastest and the median real time.
cold() {
    binary=$1
    filter=$2
    i=0
    times=""
    cpus=""
    while [ "$i" -lt "$runs" ]; do
        json=$("$binary" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null)
        # In milliseconds, whatever unit the benchmark reports in.
        unit=$(echo "$json" | sed -n 's/^ *"time_unit": "\([a-z]*\)".*$/\1/p' | head -n 1)
        case "$unit" in
            ns) scale=0.000001 ;;
            us) scale=0.001 ;;
            s) scale=1000 ;;
            *) scale=1 ;;
        esac
        t=$(echo "$json" | sed -n 's/^ *"real_time": \([0-9.e+-]*\),*$/\1/p' | head -n 1 | awk -v s="$scale" '{ print $1 * s }')
        c=$(echo "$json" | sed -n 's/^ *"cpu_time": \([0-9.e+-]*\),*$/\1/p' | head -n 1 | awk -v s="$scale" '{ print $1 * s }')
        times="$times $t"
        cpus="$cpus $c"
        i=$((i + 1))
    done
    # On a loaded machine the wall time waits for the processor too: the CPU time is printed beside it.
    cpu=$(echo "$cpus" | tr ' ' '\n' | sed '/^$/d' | sort -g |
        awk '{ t[NR] = $1 } END { printf "cpu fastest %8.3f ms  median %8.3f ms", t[1], t[int((NR + 1) / 2)] }')
    echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -g |
        awk -v name="$filter" -v cpu="$cpu" '{ t[NR] = $1 } END { printf "%-48s fastest %8.3f ms  median %8.3f ms  %s  (%d runs)\n", name, t[1], t[int((NR + 1) / 2)], cpu, NR }'
}

mesh="$build/bench/lapidary_bench_mesh"
cold "$mesh" '^CapCutTorusRingCold/iterations:1$'
cold "$mesh" '^CapCutSphereCold/100000/iterations:1$'
cold "$mesh" '^CapCutSphereCold/1000000/iterations:1$'
cold "$build/bench/lapidary_bench" '^BM_StoneFirstCutCold/iterations:1$'
if [ -x "$cgal/bench/lapidary_bench_cgal" ]; then
    cold "$cgal/bench/lapidary_bench_cgal" '^CgalClipTorusRing/iterations:1$'
    cold "$cgal/bench/lapidary_bench_cgal" '^CapCutTorusRingAndVolume/iterations:1$'
fi
