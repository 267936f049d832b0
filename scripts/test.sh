#!/usr/bin/env bash
# Builds everything and runs every test, as CI does.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
# Clones in other folders share the cache (debug information then names the
# folder that was compiled first).
export CCACHE_NOHASHDIR=1
build_dir="${KORVANE_TEST_BUILD_DIR:-build}"
jobs="$(nproc)"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_TESTS=ON
cmake --build "$build_dir" -j "$jobs"

# Tests never touch the user's real data folder.
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

# Editor and host tests need a display; Xvfb gives them one.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

# The Debian package of this build: control fields, contents, and an install,
# a render and a removal in a throw-away root.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
cmake --build "$build_dir" --target package
bash tests/package/check-deb.sh "$build_dir/korvane-bis_${version}_$(dpkg --print-architecture).deb" "$version"

if [ "${KORVANE_SKIP_SANITIZERS:-0}" = "1" ]; then
    echo "Sanitizer stage skipped (KORVANE_SKIP_SANITIZERS=1)"
    exit 0
fi

# AddressSanitizer with UndefinedBehaviorSanitizer, built with clang so that the
# libFuzzer targets come from the same build: the unit tests, the editor in its
# window, then a short run of every fuzzer on its seed corpus.
asan_dir="${build_dir}-asan"
CC=clang CXX=clang++ cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANE_SANITIZER=address -DKORVANE_BUILD_FUZZERS=ON -DKORVANE_BUILD_TESTS=ON
unit_tests="tests/korvane_engine_tests tests/korvane_library_tests tests/korvane_processor_tests tests/formats/korvane_standalone_tests"
cmake --build "$asan_dir" -j "$jobs" --target $(for t in $unit_tests; do basename "$t"; done) korvane_editor_tests korvane_fuzzers

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in $unit_tests; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$asan_dir/$t"
done
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$asan_dir/tests/editor/korvane_editor_tests"
bash scripts/fuzz-smoke.sh "$asan_dir" "${KORVANE_FUZZ_SECONDS:-15}"

# ThreadSanitizer: the tests where the audio thread renders while other threads
# change parameters, programs, settings, the MIDI map and the state, in-process
# and through the VST3 wrapper.
tsan_dir="${build_dir}-tsan"
cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZER=thread -DKORVANE_BUILD_TESTS=ON
cmake --build "$tsan_dir" -j "$jobs" --target korvane_processor_tests korvane_host_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan-juce.supp"
"$tsan_dir/tests/korvane_processor_tests" --gtest_filter='Concurrency*:RealtimeSafety*'
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$tsan_dir/tests/korvane_host_tests" --gtest_filter='HostLifecycle.*Thread*:HostLifecycle.*WhileProcessing*'

