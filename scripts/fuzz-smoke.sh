#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzer build briefly on a copy of its seed
# corpus. Usage: scripts/fuzz-smoke.sh <build dir> [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="$1"
seconds="${2:-15}"
status=0

# The build lists its fuzzers, one per line: name, executable, further seed folders.
while IFS=$'\t' read -r name fuzzer seeds; do
    corpus="$(mktemp -d)"
    if [ -d "tests/fuzz/corpus/$name" ]; then
        cp -R "tests/fuzz/corpus/$name/." "$corpus/"
    fi
    echo "== $name (${seconds}s)"
    if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$corpus" < /dev/null > "$corpus.log" 2>&1; then
        tail -n 60 "$corpus.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$corpus.log" | tail -n 2 || true
    fi
    rm -rf "$corpus" "$corpus.log"
done < "$build_dir/tests/fuzz/fuzzers.tsv"

exit $status
