#!/usr/bin/env bash
# Validates every description file of an LV2 bundle (manifest, plug-in, editor,
# presets) with LV2's validator (Debian's lv2-dev, which runs sordi's
# sord_validate) against the LV2 vocabularies installed in /usr/lib/lv2.
#
# The validator's exit status counts only the faults of statements it could read:
# a file with a syntax error or one it cannot read passes it. So any "error" line
# fails, and so does a skipped file of the bundle. Allowed: the validator skipping
# a file of LV2's own vocabulary bundles (Debian's lv2_validate names
# /usr/lib/lv2/core.lv2/lv2core.doap.ttl, which lv2-dev does not ship); that
# concerns the validator's installation, not the bundle.
# Usage: lv2-validate.sh <bundle.lv2>
set -euo pipefail

bundle="$1"

command -v lv2_validate > /dev/null && command -v sord_validate > /dev/null \
    || { echo "FAIL: lv2_validate and sord_validate are missing (scripts/install-deps.sh installs lv2-dev and sordi)"; exit 1; }
[ -f "$bundle/manifest.ttl" ] || { echo "FAIL: no manifest.ttl in $bundle"; exit 1; }

mapfile -t files < <(find "$bundle" -name '*.ttl' | sort)

status=0
output="$(lv2_validate "${files[@]}" 2>&1)" || status=$?
echo "$output"

problems="$(grep -E '^error' <<< "$output" || true)"
skipped="$(grep -F "Skipping file $bundle/" <<< "$output" || true)"

if [ "$status" -ne 0 ] || [ -n "$problems" ] || [ -n "$skipped" ]; then
    echo "FAIL: $bundle is not valid LV2 (validator status $status)"
    [ -z "$skipped" ] || echo "$skipped"
    exit 1
fi

echo "PASS: ${#files[@]} description files of $bundle are valid LV2"
