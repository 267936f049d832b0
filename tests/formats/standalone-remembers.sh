#!/usr/bin/env bash
# Runs the standalone application twice on the current X display (Xvfb in CI)
# with the same empty home and data folders: after the first run, quit as a
# keyboard interrupt does, the settings file in the data folder
# ($XDG_CONFIG_HOME/Brevant/Korvane-bis/Standalone.settings) must hold the
# window's size and a device choice, and the second run must bring the window
# back at that size.
# Usage: standalone-remembers.sh <standalone executable>
set -uo pipefail

app="$1"
scratch="$(mktemp -d)"
log="$scratch/app.log"
data="$scratch/config/Brevant/Korvane-bis"
settings="$data/Standalone.settings"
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
    echo "--- settings:"
    cat "$settings" 2>/dev/null
    exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X display (run under xvfb-run)"
[ -x "$app" ] || fail "not an executable: $app"
mkdir -p "$scratch/home" "$data"

# The size of the application's main window, as "WIDTHxHEIGHT".
main_window_size()
{
    xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Korvane-bis": .* \([0-9]*x[0-9]*\)+.*/\1 \2/p' |
        while read -r id size; do
            if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
                echo "$size"
            fi
        done
}

# Starts the application and waits until its window has kept one size for a
# second (it may be mapped at a provisional size first); sets size.
start_and_measure()
{
    HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" "$app" >> "$log" 2>&1 &
    pid=$!
    size=""
    local previous="" same=0

    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "the application exited during start-up"
        size="$(main_window_size)"

        if [ -n "$size" ] && [ "$size" = "$previous" ]; then
            same=$((same + 1))
            [ $same -ge 5 ] && return
        else
            same=0
        fi

        previous="$size"
        sleep 0.2
    done

    fail "the window did not settle at one size (last: '${size:-nothing}')"
}

quit_cleanly()
{
    kill -INT "$pid"
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the application did not quit within 10 s of an interrupt"
    wait "$pid"
    local status=$?
    pid=""
    [ $status = 0 ] || fail "the application exited with status $status"
}

start_and_measure
first="$size"
quit_cleanly

width="${first%x*}"
height="${first#*x}"
grep -q "<VALUE name=\"windowWidth\" val=\"$width\"/>" "$settings" || fail "the window width $width was not kept"
grep -q "<VALUE name=\"windowHeight\" val=\"$height\"/>" "$settings" || fail "the window height $height was not kept"
grep -q '<VALUE name="audioSetup"' "$settings" || fail "no device choice was kept"

start_and_measure
quit_cleanly
[ "$size" = "$first" ] || fail "the window came back at $size, not at the $first it had"
echo "PASS: size $first and a device choice kept in $settings; the window came back at that size"
