#!/usr/bin/env bash
# A build configured for a per-user install (plug-in folders in the home folder,
# as scripts/build-and-install.sh configures build-release) refuses to package and
# names the build to package instead; a build with the default folders packages
# under /usr. Both with the project's package settings around a one-file case
# (per-user-install/), so no second build of the plug-ins is needed.
# Usage: check-package-refusal.sh <cmake>
set -uo pipefail

cmake="$1"
case_source="$(cd "$(dirname "$0")/per-user-install" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

configure() { "$cmake" -S "$case_source" -B "$scratch/$1" -G Ninja "${@:2}" > "$scratch/$1.log" 2>&1 || { cat "$scratch/$1.log"; exit 1; }; }

home="$scratch/home"
configure per-user -DCMAKE_INSTALL_PREFIX="$home/.local" \
    -DKORVANE_INSTALL_VST3_DIR="$home/.vst3" -DKORVANE_INSTALL_LV2_DIR="$home/.lv2"
output="$("$cmake" --build "$scratch/per-user" --target package 2>&1)"
status=$?
echo "$output"
flat="$(tr -s ' \n' '  ' <<< "$output")" # cmake wraps its messages

[ "$status" -ne 0 ] || fail "the package target of a per-user build succeeded"
grep -q "No package of this build" <<< "$flat" || fail "no refusal in the output"
grep -qF "KORVANE_INSTALL_LV2_DIR=$home/.lv2" <<< "$flat" || fail "the refusal does not name the LV2 folder"
grep -qF 'cmake --build build --target package' <<< "$flat" || fail "the refusal does not name the build to package"
[ -z "$(find "$scratch/per-user" -maxdepth 1 -name '*.deb')" ] || fail "a package was written"

configure default
"$cmake" --build "$scratch/default" --target package > "$scratch/default-package.log" 2>&1 \
    || { cat "$scratch/default-package.log"; fail "the package target of a build with the default folders failed"; }
deb="$(find "$scratch/default" -maxdepth 1 -name '*.deb' | head -n 1)"

if [ -z "$deb" ]; then
    fail "no package from the build with the default folders"
else
    dpkg-deb -c "$deb" | grep -q ' \./usr/lib/lv2/Case\.lv2/CMakeLists\.txt$' || fail "the package does not hold /usr/lib/lv2/Case.lv2: $(dpkg-deb -c "$deb")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: a per-user build refuses to package, naming the build to use; a default build packages under /usr"
