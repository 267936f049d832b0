#!/usr/bin/env bash
# Checks that a plug-in library exports exactly the given symbols and nothing
# else, so hosts see only its entry points and no symbol of ours or of JUCE can
# bind to another plug-in's copy.
# Usage: check-exports.sh <library> <symbol>...
set -euo pipefail

library="$1"
shift

[ -f "$library" ] || { echo "FAIL: no such library: $library"; exit 1; }

actual="$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort -u)"
expected="$(printf '%s\n' "$@" | sort -u)"

if [ "$actual" != "$expected" ]; then
    echo "FAIL: $library exports"
    diff <(echo "$expected") <(echo "$actual") | sed -n 's/^> /  unexpected: /p; s/^< /  missing: /p'
    exit 1
fi

echo "PASS: $library exports only: $(tr '\n' ' ' <<< "$expected")"
