#!/bin/sh
# usage: in_xvfb.sh WIDTHxHEIGHT COMMAND [ARG]...
# Runs COMMAND on a virtual screen of its own and exits with COMMAND's own status.
# xvfb-run's status also reports trouble removing its temporary folder, which happens when
# many screens come and go at once and says nothing about the game.
set -u
size=$1
shift
statusfile=$(mktemp)
xvfb-run -a -s "-screen 0 ${size}x24" sh -c '"$@"; echo $? >"$0"' "$statusfile" "$@"
xstatus=$?
status=$(cat "$statusfile" 2>/dev/null)
rm -f "$statusfile"
[ -n "$status" ] || exit "$xstatus"
exit "$status"
