#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzer build briefly on a copy of its seed
# corpus. Usage: scripts/fuzz-smoke.sh <build dir> [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="$1"
seconds="${2:-15}"
status=0

shopt -s nullglob
for fuzzer in "$build_dir"/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    corpus="$(mktemp -d)"
    if [ -d "tests/fuzz/corpus/$name" ]; then
        cp -R "tests/fuzz/corpus/$name/." "$corpus/"
    fi
    echo "== $name (${seconds}s)"
    if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$corpus" > "$corpus.log" 2>&1; then
        tail -n 60 "$corpus.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$corpus.log" | tail -n 2 || true
    fi
    rm -rf "$corpus" "$corpus.log"
done

exit $status
