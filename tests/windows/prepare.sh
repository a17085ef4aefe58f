#!/usr/bin/env bash
# Usage: prepare.sh PREFIX WINE [ZIP FOLDER]
# Before the Windows tests (tests/windows_test.cpp): the Wine prefix PREFIX, made once with the
# loader WINE, since making one takes Wine many seconds; and, when ZIP is given, the zip of
# scripts/windows unzipped afresh into FOLDER. scripts/test may start this early, so that the
# prefix is made while the programs build: a lock keeps a second run waiting until it is done.
set -euo pipefail
prefix=$1 wine=$2 zip=${3:-} folder=${4:-}

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
# A prefix that another clone made with the same Wine is kept, under a name that holds Wine's
# version and this script's own sum, in ~/.cache/gl-examples/: copying it takes a moment where
# making one takes many seconds.
key=$({
    "$wine" --version
    cat "$0"
} | sha256sum | cut -c1-16)
kept=${XDG_CACHE_HOME:-$HOME/.cache}/gl-examples/wine-prefix-$key
if [ ! -f "$prefix/.made" ]; then
    rm -rf "$prefix"
    if [ -f "$kept/.made" ]; then
        cp -a "$kept" "$prefix"
    else
        # Made without a display, so that no window of Wine's can stop and wait for an answer;
        # and without Mono and Gecko, which nothing here needs and which Wine would offer to
        # install.
        env -u DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
            "$wine" wineboot --init >/dev/null 2>&1
        server=$(dirname "$wine")/wineserver
        [ -x "$server" ] || server=wineserver
        WINEPREFIX="$prefix" "$server" --wait
        touch "$prefix/.made"
        # Copied whole under another name, then renamed: a run beside this one never takes
        # half a copy.
        mkdir -p "$(dirname "$kept")"
        cp -a "$prefix" "$kept.$$" && mv -T "$kept.$$" "$kept" 2>/dev/null || rm -rf "$kept.$$"
    fi
fi
flock -u 9

[ -n "$zip" ] || exit 0
if [ ! -f "$zip" ]; then
    echo "There is no Windows zip at $zip: scripts/windows makes it." >&2
    exit 1
fi
rm -rf "$folder"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
