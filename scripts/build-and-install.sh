#!/usr/bin/env bash
# Builds Release and installs for the current user: the VST3 into ~/.vst3, the
# LV2 into ~/.lv2, the standalone application and korvane-render into
# ~/.local/bin (links into ~/.local/lib/korvane-bis, where their factory banks
# are); then renders a demo of the factory programs to build-release/korvane-demo.wav.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
build_dir="${KORVANE_RELEASE_BUILD_DIR:-build-release}"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$HOME/.local" \
    -DKORVANE_INSTALL_VST3_DIR="$HOME/.vst3" \
    -DKORVANE_INSTALL_LV2_DIR="$HOME/.lv2"
cmake --build "$build_dir" -j "$(nproc)" \
    --target KorvaneBis_VST3 KorvaneBis_LV2 KorvaneBis_Standalone korvane-render

# A fresh copy of each bundle, so no file of an older version stays behind.
rm -rf "$HOME/.vst3/Korvane-bis.vst3" "$HOME/.lv2/Korvane-bis.lv2" "$HOME/.local/lib/korvane-bis"
cmake --install "$build_dir"

# The demo plays the shipped factory programs, whatever the user's own data
# folder holds: the renderer reads an empty one and fills it from the install.
# The MIDI file picks its programs from every factory bank by bank select.
demo="$PWD/$build_dir/korvane-demo.wav"
empty_config="$(mktemp -d)"
trap 'rm -rf "$empty_config"' EXIT
"$HOME/.local/lib/korvane-bis/korvane-render" --config-home "$empty_config" \
    resources/demo/factory-demo.mid -o "$demo"

echo
echo "Installed:"
echo "  $HOME/.vst3/Korvane-bis.vst3"
echo "  $HOME/.lv2/Korvane-bis.lv2"
echo "  $HOME/.local/bin/Korvane-bis (standalone) and $HOME/.local/bin/korvane-render"
echo "Demo of factory programs (bass, lead, keys, pads, drums, effects, plucks): $demo"
