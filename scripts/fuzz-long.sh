#!/usr/bin/env bash
# Builds the libFuzzer targets (ASan + UBSan, clang) if needed and runs each one
# for SECONDS (default 600) on its corpus, two at a time. The corpus each run
# grows is kept in the build (build-asan/fuzz-corpus/<name>) and starts the next
# run; the committed seeds and further seed folders are read, never written.
# Ends with one line per reader:
#     reader<TAB>NAME<TAB>EXECUTIONS<TAB>EXECUTIONS_PER_SECOND<TAB>COVERAGE<TAB>clean|found
# A finding is kept as a reproducer in fuzz-findings/<name>/ and fails the script.
#
# Usage: bash scripts/fuzz-long.sh [SECONDS]
# Environment: KORVANE_FUZZ_BUILD_DIR (default build-asan), KORVANE_FUZZ_JOBS
# (runs at a time, default 2), KORVANE_FUZZ_ONLY (names to run, space-separated),
# KORVANE_FUZZ_BLIND=1 (run the _blind copies instead: the fuzzers with their own
# mutators, built without them, each on a grown corpus of its own).
# On a shared machine, start it with nice -n 19.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds="${1:-600}"
build_dir="${KORVANE_FUZZ_BUILD_DIR:-build-asan}"
jobs="${KORVANE_FUZZ_JOBS:-2}"

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bash scripts/fuzz-long.sh [SECONDS]" >&2
    exit 2
fi

export CCACHE_BASEDIR="$root"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORVANE_SANITIZER=address -DKORVANE_BUILD_FUZZERS=ON -DKORVANE_BUILD_TESTS=ON
fi
fuzzers=korvane_fuzzers
list="$build_dir/tests/fuzz/fuzzers.tsv"
if [ "${KORVANE_FUZZ_BLIND:-0}" = 1 ]; then
    fuzzers=korvane_blind_fuzzers
    list="$build_dir/tests/fuzz/blind-fuzzers.tsv"
fi
flock /tmp/korvane-build.lock cmake --build "$build_dir" -j "$(nproc)" --target "$fuzzers"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One fuzzer: its grown corpus first (written), then the committed seeds and
# the further seed folders (read only).
run_one() {
    local name="$1" executable="$2" seeds="$3"
    local corpus="$build_dir/fuzz-corpus/$name" findings="$root/fuzz-findings/$name/"
    local -a folders=("$corpus")
    mkdir -p "$corpus" "$findings"
    local folder extra=()
    IFS=';' read -r -a extra <<< "$seeds"
    for folder in "tests/fuzz/corpus/$name" "${extra[@]}"; do
        if [ -d "$folder" ]; then
            folders+=("$folder")
        fi
    done

    local start end status=0
    start="$(date +%s.%N)"
    "$executable" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 -print_final_stats=1 -reload=0 \
        -artifact_prefix="$findings" "${folders[@]}" < /dev/null > "$logs/$name.log" 2>&1 || status=$?
    end="$(date +%s.%N)"

    local executions coverage rate result=clean
    executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' | tail -n 1 || true)"
    coverage="$(grep -o 'cov: [0-9]*' "$logs/$name.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
    executions="${executions:-0}"
    rate="$(awk -v n="$executions" -v a="$start" -v b="$end" 'BEGIN { printf "%d", n / (b - a) }')"

    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
        result=found
        echo "== $name found something (exit $status); reproducers in $findings:" >&2
        ls "$findings" >&2 || true
        grep -E "ERROR|SUMMARY|runtime error|deadly signal" "$logs/$name.log" | head -n 5 >&2 || true
        cp "$logs/$name.log" "$findings/log.txt"
    else
        rmdir "$findings" 2> /dev/null || true
    fi

    printf 'reader\t%s\t%s\t%s\t%s\t%s\n' "$name" "$executions" "$rate" "${coverage:-0}" "$result" > "$logs/$name.result"
}

names=()
while IFS=$'\t' read -r name executable seeds; do
    if [ -n "${KORVANE_FUZZ_ONLY:-}" ] && [[ " $KORVANE_FUZZ_ONLY " != *" $name "* ]]; then
        continue
    fi
    names+=("$name")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "== $name (${seconds}s)" >&2
    run_one "$name" "$executable" "$seeds" &
done < "$list"
wait

status=0
for name in "${names[@]}"; do
    cat "$logs/$name.result"
    grep -q $'\tfound$' "$logs/$name.result" && status=1
done
exit $status
