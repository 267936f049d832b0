#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them (nine short repetitions each; the
# comparison takes the best, which other programs on the machine can only lower)
# and compares the result with the committed baseline, bench/baseline.json.
# Usage: scripts/bench.sh [--update-baseline] [Google Benchmark options, e.g.
#        --benchmark_filter=Engine]
# With --update-baseline the run becomes the new baseline (do that on main,
# on the machine the baseline describes, with nothing else running).
set -euo pipefail
cd "$(dirname "$0")/.."

update=0
if [ "${1:-}" = "--update-baseline" ]; then
    update=1
    shift
fi

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
build_dir="${KORVANE_RELEASE_BUILD_DIR:-build-release}"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_BENCHMARKS=ON
cmake --build "$build_dir" -j "$(nproc)" --target korvane_bench

result="$build_dir/bench-result.json"
"$build_dir/bench/korvane_bench" --benchmark_repetitions=9 --benchmark_min_time=0.2 \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$result" --benchmark_out_format=json "$@"

echo
if [ -f bench/baseline.json ]; then
    python3 bench/compare.py bench/baseline.json "$result"
else
    echo "No bench/baseline.json to compare with."
fi

if [ $update = 1 ]; then
    cp "$result" bench/baseline.json
    echo "bench/baseline.json updated"
fi
