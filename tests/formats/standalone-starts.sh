#!/usr/bin/env bash
# Starts the standalone application on the current X display (Xvfb in CI) with
# empty home and data folders, checks that its window appears (and, on a machine
# without sound hardware, its audio settings), then asks it to quit as a
# keyboard interrupt does and checks that it exits cleanly. Without sound
# hardware it must also say why it is silent.
# Usage: standalone-starts.sh <standalone executable>
set -uo pipefail

app="$1"
scratch="$(mktemp -d)"
log="$scratch/app.log"
pid=""

cleanup()
{
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*"
    echo "--- application output:"
    cat "$log"
    exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X display (run under xvfb-run)"
[ -x "$app" ] || fail "not an executable: $app"

mkdir -p "$scratch/home" "$scratch/config"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" "$app" > "$log" 2>&1 &
pid=$!

# Names of the top-level windows that belong to the application.
own_windows()
{
    xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p' |
        while read -r id name; do
            if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
                echo "$name"
            fi
        done
}

no_sound_hardware=0
if [ ! -d /dev/snd ] || ! ls /dev/snd/pcm* > /dev/null 2>&1; then
    no_sound_hardware=1
fi

found=0
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the application exited during start-up"
    windows="$(own_windows)"
    if grep -qx "Korvane-bis" <<< "$windows"; then
        if [ $no_sound_hardware = 0 ] || grep -qx "Audio/MIDI Settings" <<< "$windows"; then
            found=1
            break
        fi
    fi
    sleep 0.2
done

[ $found = 1 ] || fail "expected windows did not appear; the application shows: ${windows:-nothing}"
echo "windows shown: $(tr '\n' ',' <<< "$windows")"

# Without sound hardware it says why nothing plays and how to choose an output.
if [ $no_sound_hardware = 1 ]; then
    grep -q "no audio output could be opened (.*); choose one in the Audio/MIDI Settings window" "$log" ||
        fail "no notice of the missing audio output"
fi

kill -INT "$pid"
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done

kill -0 "$pid" 2>/dev/null && fail "the application did not quit within 10 s of an interrupt"
wait "$pid"
status=$?
pid=""
[ $status = 0 ] || fail "the application exited with status $status"
echo "PASS: started, showed its window, quit cleanly"
