#!/usr/bin/env bash
# Renders a fixed set of patches that between them use every path of the engine
# (both waves and pulse width, detune, noise, every filter quality and mode, key
# tracking, LFO shapes on pitch and filter, tempo sync, glide, repeat envelopes,
# echo, boost, presence, 16 voices) into 32-bit float WAV files. Renders made
# before and after a change to the engine, compared with compare-renders.py,
# show whether the sound changed.
# Usage: reference-renders.sh <korvane-render> <output folder>
set -euo pipefail

renderer="$1"
out="$2"
mkdir -p "$out"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT

chord=(-n C3:110:0:1.5 -n E3:90:0.1:1.4 -n G3:70:0.2:1.3 -n C4:127:0.3:1.2)
many=()
for i in $(seq 0 15); do many+=(-n "$((36 + 3 * i)):$((40 + 5 * i)):$(awk -v i="$i" 'BEGIN { printf "%.2f", 0.05 * i }'):1.5"); done
run()
{
    local name="$1"
    shift
    "$renderer" --config-home "$config" -q --bits 32 --tail 1.5 -o "$out/$name.wav" "$@"
}

run default "${chord[@]}"
run saw-square-pw "${chord[@]}" -p waveform1=2 -p pw1=90 -p waveform2=1 -p fine2=30 -p range2=3
run detune-steps "${chord[@]}" -p fine2=127 -p range1=1 -p masterpitch=10
run noise-lfo-pitch "${chord[@]}" -p noise=90 -p lfopitch=70 -p lfowave=0 -p lforate=70
run filter-crunchy-band "${chord[@]}" -p quality=1 -p filtertype=1 -p filterrez=120 -p lfofilter=120 -p lfowave=1
run filter-zdf-high "${chord[@]}" -p quality=2 -p filtertype=2 -p filterrez=127 -p filtermod=127 -p filterkt=1 -p filtersmooth=1
run zdf-low-sweep "${chord[@]}" -p quality=2 -p filterfreq=20 -p filtermod=110 -p decay2=60 -p delay2=40 -p lfowave=3
run lfo-noise-sh "${chord[@]}" -p lfowave=4 -p lfofilter=20 -p lfopitch=30 -p lforate=127
run lfo-sync "${chord[@]}" -p synclfo=1 -p lforate=60 -p lfowave=2 -p lfopitch=50 --tempo 137
run glide-mono -n C3:100:0:0.6 -n G3:100:0.4:0.8 -n C4:60:1.0:0.5 -p glide=70 -p glideauto=1
run repeat-envelopes "${chord[@]}" -p sustain1=0 -p decay1=30 -p delay2=0 -p decay2=40 -p filtermod=100
run echo-boost-presence "${chord[@]}" -p voltype=110 -p boost=100 -p prsneq=1 -p volume=110
run sixteen-voices "${many[@]}" -p maxvoices=16 -p waveform1=2 -p lfofilter=100 -p voltype=64
run velocity-off "${chord[@]}" -p velocity=0 -p filtervelo=3 -p attack1=40 -p attack2=30
run rate-96k "${chord[@]}" -r 96000 -p quality=2 -p voltype=70
run rate-22k "${chord[@]}" -r 22050 -p noise=60 -p boost=127
