#!/usr/bin/env bash
# Builds the plug-in in Release and installs it for the current user.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
build_dir="${KORVANE_RELEASE_BUILD_DIR:-build-release}"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)" --target KorvaneBis_VST3

bundle="$build_dir/plugin/KorvaneBis_artefacts/Release/VST3/Korvane-bis.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Korvane-bis.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Korvane-bis.vst3"
