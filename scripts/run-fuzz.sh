#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build over its seed corpus, then fuzzes it.
#   run-fuzz.sh BUILD_DIR runs N      each target for N executions (make fuzz)
#   run-fuzz.sh BUILD_DIR seconds S   each target for S seconds after its corpus (make test)
# New inputs go to BUILD_DIR/fuzz-corpus/<target> (the seeds in tests/fuzz/corpus are never written);
# a finding is saved as BUILD_DIR/fuzz-findings/<target>-crash-... and fails the run. Targets run
# FUZZ_JOBS at a time (default 2), in the order of FUZZ_TARGETS when given (say the slowest first),
# else every target with seeds. Prints the limits first, then a line of the running targets' execution
# counts at most every FUZZ_PROGRESS_SECONDS (15), and each target's time and execution count.
# The timed mode fuzzes from a fixed seed (FUZZ_SEED, default 1; 0 picks one at random), so a
# clean checkout's short run tries the same inputs every time: a finding there is not luck of the
# draw. The runs mode draws its seed at random unless FUZZ_SEED is given.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1
mode=$2
amount=$3
jobs=${FUZZ_JOBS:-2}
seeds=tests/fuzz/corpus
targets=${FUZZ_TARGETS:-$(ls "$seeds")}

case "$mode" in
runs) limit=(-runs="$amount" -seed="${FUZZ_SEED:-0}"); each="$amount executions" ;;
seconds) limit=(-max_total_time="$amount" -seed="${FUZZ_SEED:-1}"); each="its seeds, then $amount s" ;;
*) echo "run-fuzz.sh: mode must be runs or seconds" >&2; exit 2 ;;
esac

mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
rm -f "$build"/fuzz-logs/*.running
run_one() {
    local target=$1
    local corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    local start end status=0
    start=$(date +%s)
    : >"$build/fuzz-logs/$target.running"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/tests/fuzz/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-" "$corpus" "$seeds/$target" \
        >"$build/fuzz-logs/$target.log" 2>&1 || status=$?
    end=$(date +%s)
    rm -f "$build/fuzz-logs/$target.running"
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$target.log" | grep -o '[0-9]*$' || echo "?")
    if [ "$status" -ne 0 ]; then
        echo "FAIL $target after $((end - start)) s: see $build/fuzz-logs/$target.log"
        tail -n 40 "$build/fuzz-logs/$target.log"
        return 1
    fi
    echo "ok   $target: $runs executions in $((end - start)) s"
}
failed=0
for target in $targets; do
    if [ ! -x "$build/tests/fuzz/$target" ]; then
        echo "run-fuzz.sh: $build/tests/fuzz/$target is not built" >&2
        exit 2
    fi
done
count=$(echo $targets | wc -w)
echo "fuzz: $count targets, each for $each, $jobs at a time, timeout 10 s and 2048 MB per input"
# libFuzzer's status lines start with the execution count ("#12345 pulse ...").
progress() {
    local start=$SECONDS
    while sleep "${FUZZ_PROGRESS_SECONDS:-15}"; do
        local line="" marker
        for marker in "$build"/fuzz-logs/*.running; do
            [ -e "$marker" ] || continue
            local target runs
            target=$(basename "$marker" .running)
            runs=$(grep -ao '^#[0-9]*' "$build/fuzz-logs/$target.log" 2>/dev/null | tail -n 1 || true)
            line="$line $target ${runs:-#0}"
        done
        [ -n "$line" ] && echo "fuzz: $((SECONDS - start)) s, running:$line"
    done
}
progress &
progress_pid=$!
disown $progress_pid  # out of the pool's job count
trap 'kill $progress_pid 2>/dev/null || true' EXIT
# A simple pool: at most $jobs targets at once.
for target in $targets; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || failed=1
    done
    run_one "$target" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    wait -n || failed=1
done
exit $failed
