#!/usr/bin/env bash
# Starts the standalone application on X servers of its own and compares its
# main window: on a plain 96-dpi screen, and on a 192-dpi screen whose settings
# manager (xsettingsd) serves Gdk/WindowScalingFactor 2, where the window must
# be twice as large in pixels. Without a window manager, as in CI.
# Usage: standalone-follows-desktop-scale.sh <standalone executable>
set -uo pipefail

app="$1"
scratch="$(mktemp -d)"
pids=()

cleanup()
{
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*"
    for f in "$scratch"/*.log; do
        [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }
    done
    exit 1
}

for tool in Xvfb xsettingsd xwininfo xprop; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -x "$app" ] || fail "not an executable: $app"

# Starts an X server at the given dots per inch and sets server_display to its
# display. Not run in a subshell, so its process id reaches the cleanup.
start_server()
{
    local dpi=$1 fifo="$scratch/displayfd-$1"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -dpi "$dpi" -nolisten tcp 3> "$fifo" > "$scratch/xvfb-$dpi.log" 2>&1 &
    pids+=($!)
    local number
    read -r -t 10 number < "$fifo" || fail "Xvfb at $dpi dpi did not start"
    server_display=":$number"
}

# Runs the application on a display until its main window shows; prints the
# window's width and height in pixels.
window_size()
{
    local display=$1 name=$2 pid id size=""
    mkdir -p "$scratch/$name/home" "$scratch/$name/config"
    DISPLAY="$display" HOME="$scratch/$name/home" XDG_CONFIG_HOME="$scratch/$name/config" "$app" > "$scratch/app-$name.log" 2>&1 &
    pid=$!
    pids+=($pid)

    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "the application exited during start-up on $name"
        id="$(DISPLAY="$display" xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Korvane-bis": .*/\1/p' |
            while read -r w; do
                DISPLAY="$display" xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && echo "$w"
            done | head -n 1)"
        if [ -n "$id" ]; then
            sleep 0.5 # the first layout settles
            size="$(DISPLAY="$display" xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')"
            break
        fi
        sleep 0.2
    done

    kill -INT "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done

    [ -n "$size" ] || fail "no main window on $name"
    echo "$size"
}

start_server 96
plain="$server_display"
start_server 192
scaled="$server_display"

printf 'Gdk/WindowScalingFactor 2\n' > "$scratch/xsettingsd.conf"
DISPLAY="$scaled" xsettingsd -c "$scratch/xsettingsd.conf" > "$scratch/xsettingsd.log" 2>&1 &
pids+=($!)
sleep 0.5

read -r w1 h1 <<< "$(window_size "$plain" plain)"
read -r w2 h2 <<< "$(window_size "$scaled" scaled)"
echo "window at scale 1: ${w1} x ${h1}; at desktop scale 2: ${w2} x ${h2}"

(( w1 > 0 && h1 > 0 )) || fail "no size at scale 1"
(( ${w2:-0} >= 2 * w1 - 2 && ${w2:-0} <= 2 * w1 + 2 && ${h2:-0} >= 2 * h1 - 2 && ${h2:-0} <= 2 * h1 + 2 )) ||
    fail "the window does not follow the desktop's scale of 2"
echo "PASS: the window follows the desktop's scale"
