#!/bin/sh
# Starts the game on a sound system that has no device and checks what it says: the one line
# that it runs silent, and nothing else but info lines (no library's own messages).
# Usage: quiet_start.sh HEXVALE DATA_DIR
game=$1
data=$2
conf=$(mktemp) || exit 1
trap 'rm -f "$conf"' EXIT
# ALSA with a device no machine has: the libraries have something to complain about everywhere.
printf '[alsa]\ndevice = hexvale-no-such-device\n' > "$conf"
output=$(ALSOFT_DRIVERS=alsa ALSOFT_CONF="$conf" "$game" --headless --frames 200 --data-dir "$data" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 0 ] || { printf '%s\n' "$output"; echo "expected exit status 0, got $status"; exit 1; }
rest=$(printf '%s\n' "$output" | grep -v '^\[info\]')
expected='[warning] audio: no output device, running silent'
[ "$rest" = "$expected" ] || { printf 'expected only "%s" besides info lines, got:\n%s\n' "$expected" "$rest"; exit 1; }
