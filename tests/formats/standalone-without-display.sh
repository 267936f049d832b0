#!/usr/bin/env bash
# Runs the standalone application where no X display can be opened (DISPLAY
# unset, and pointing at a display that does not exist): --help and --version
# print and succeed, an unknown option gets the usage and fails, a plain start
# explains itself and fails; nothing crashes.
# Usage: standalone-without-display.sh <standalone executable> <version>
set -uo pipefail

app="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# run <name> <expected status> <pattern the output must hold> <display setting> <arguments...>
run()
{
    local name="$1" expected="$2" pattern="$3" display="$4"
    shift 4
    local env_display=(env -u DISPLAY)
    [ -n "$display" ] && env_display=(env DISPLAY="$display")

    "${env_display[@]}" HOME="$scratch" XDG_CONFIG_HOME="$scratch" timeout 20 "$app" "$@" > "$scratch/out" 2>&1
    local status=$?

    if [ "$status" != "$expected" ] || ! grep -q -- "$pattern" "$scratch/out"; then
        echo "FAIL: $name (display '${display:-unset}'): status $status, expected $expected and output matching '$pattern'; output:"
        cat "$scratch/out"
        failures=$((failures + 1))
    else
        echo "ok: $name (display '${display:-unset}')"
    fi
}

for display in "" ":4711"; do
    run "--help" 0 "Usage: Korvane-bis" "$display" --help
    run "--version" 0 "^Korvane-bis $version\$" "$display" --version
    run "plain start" 1 "cannot open the X display" "$display"
    run "unknown option" 64 "unknown option '--frobnicate'" "$display" --frobnicate
    run "usage after an unknown option" 64 "^Usage: Korvane-bis" "$display" --frobnicate
done

exit $failures
