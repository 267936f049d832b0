#!/usr/bin/env bash
# Checks the Debian package: its control fields, that it holds the four parts
# (VST3, LV2, standalone application, renderer) with the factory banks, the
# desktop entry and icon under /usr and nothing elsewhere; then installs it into
# a throw-away root with dpkg, runs the installed renderer, and removes it again,
# which must leave no file behind.
# Usage: check-deb.sh <package.deb> <version>
set -uo pipefail

deb="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = "korvane-bis" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = "sound" ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# The libraries the binaries link, as dpkg-shlibdeps found them.
depends="$(field Depends)"
for library in libc6 libstdc++6 libfreetype6 libasound2 libpng16-16 libx11-6 libxrandr2; do
    grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$scratch/files"

for path in \
    "/usr/lib/vst3/Korvane-bis.vst3/Contents/$(uname -m)-linux/Korvane-bis.so" \
    /usr/lib/vst3/Korvane-bis.vst3/Contents/Resources/FactoryBanks/ \
    /usr/lib/lv2/Korvane-bis.lv2/manifest.ttl \
    /usr/lib/lv2/Korvane-bis.lv2/libKorvane-bis.so \
    /usr/lib/lv2/Korvane-bis.lv2/FactoryBanks/ \
    /usr/lib/korvane-bis/Korvane-bis \
    /usr/lib/korvane-bis/korvane-render \
    /usr/lib/korvane-bis/FactoryBanks/ \
    /usr/bin/Korvane-bis \
    /usr/bin/korvane-render \
    /usr/share/applications/korvane-bis.desktop \
    /usr/share/icons/hicolor/256x256/apps/korvane-bis.png; do
    grep -qx -- "$path" "$scratch/files" || fail "the package lacks $path"
done

for folder in /usr/lib/vst3/Korvane-bis.vst3/Contents/Resources/FactoryBanks /usr/lib/lv2/Korvane-bis.lv2/FactoryBanks \
              /usr/lib/korvane-bis/FactoryBanks; do
    banks="$(grep -c "^$folder/.*\.KorvaneBank\$" "$scratch/files")"
    [ "$banks" -ge 7 ] || fail "$folder holds $banks bank files"
done

outside="$(grep -v '^/usr/\|^/$' "$scratch/files")"
[ -z "$outside" ] || fail "files outside /usr: $outside"

# Install, use and remove in a throw-away root.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --log=/dev/null)

if ! "${dpkg_root[@]}" -i "$deb" > "$scratch/install.log" 2>&1; then
    fail "dpkg could not install it: $(cat "$scratch/install.log")"
else
    installed_render="$root/usr/bin/korvane-render"
    "$installed_render" --version | grep -qx "korvane-render $version" || fail "the installed renderer's --version"
    mkdir -p "$scratch/config"
    if ! "$installed_render" --config-home "$scratch/config" -q -n A3:100:0:0.2 --tail 0.1 -o "$scratch/note.wav"; then
        fail "the installed renderer did not render"
    elif [ ! -s "$scratch/note.wav" ]; then
        fail "the installed renderer wrote nothing"
    fi

    if ! "${dpkg_root[@]}" --purge korvane-bis > "$scratch/remove.log" 2>&1; then
        fail "dpkg could not remove it: $(cat "$scratch/remove.log")"
    else
        left="$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)"
        [ -z "$left" ] || fail "files left after removal: $left"
        [ ! -e "$root/usr/lib/korvane-bis" ] || fail "/usr/lib/korvane-bis left after removal"
    fi
fi

if [ $failures -eq 0 ]; then
    echo "PASS: $(basename "$deb"): $(wc -l < "$scratch/files") entries, installs, renders and removes cleanly"
fi
exit $failures
