#!/usr/bin/env bash
# Starts the standalone application on the current X display (Xvfb in CI) with
# a data folder whose settings file keeps a window size, checks that the window
# comes back at that size, asks the application to quit as a keyboard interrupt
# does, and checks that the settings file in the data folder
# ($XDG_CONFIG_HOME/Brevant/Korvane-bis) then holds the window size and a device
# choice, so the next start neither resizes nor re-enables devices.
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
cat > "$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="windowWidth" val="640"/>
  <VALUE name="windowHeight" val="520"/>
</PROPERTIES>
XML

HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" "$app" > "$log" 2>&1 &
pid=$!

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

size=""
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the application exited during start-up"
    size="$(main_window_size)"
    [ -n "$size" ] && break
    sleep 0.2
done

[ "$size" = "640x520" ] || fail "the window came back at '${size:-nothing}', not at the kept 640x520"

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

grep -q '<VALUE name="windowWidth" val="640"/>' "$settings" || fail "the window width was not kept"
grep -q '<VALUE name="windowHeight" val="520"/>' "$settings" || fail "the window height was not kept"
grep -q '<VALUE name="audioSetup"' "$settings" || fail "no device choice was kept"
echo "PASS: the window came back at its kept size; size and device choice kept in $settings"
