#!/bin/sh
# Runs a command and checks its exit status and that its output holds a text.
# Usage: expect_exit.sh STATUS TEXT COMMAND [ARGS...]   (TEXT "-" checks only the status)
status=$1
text=$2
shift 2
output=$("$@" 2>&1)
got=$?
printf '%s\n' "$output" | tail -n 20
[ "$got" -eq "$status" ] || { echo "expected exit status $status, got $got"; exit 1; }
[ "$text" = "-" ] || printf '%s' "$output" | grep -qF -- "$text" || { echo "expected the output to hold: $text"; exit 1; }
