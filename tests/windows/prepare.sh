#!/usr/bin/env bash
# Usage: prepare.sh ZIP FOLDER PREFIX WINE
# Before the Windows tests (tests/windows_test.cpp): the zip of scripts/windows unzipped afresh
# into FOLDER, and the Wine prefix PREFIX, made once: making one takes Wine many seconds.
set -euo pipefail
zip=$1 folder=$2 prefix=$3 wine=$4

if [ ! -f "$zip" ]; then
    echo "There is no Windows zip at $zip: scripts/windows makes it." >&2
    exit 1
fi
rm -rf "$folder"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"

if [ ! -f "$prefix/.made" ]; then
    rm -rf "$prefix"
    # Made without a display, so that no window of Wine's can stop and wait for an answer; and
    # without Mono and Gecko, which nothing here needs and which Wine would offer to install.
    env -u DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        "$wine" wineboot --init >/dev/null 2>&1
    server=$(dirname "$wine")/wineserver
    [ -x "$server" ] || server=wineserver
    WINEPREFIX="$prefix" "$server" --wait
    touch "$prefix/.made"
fi
