#!/bin/sh
# Fails, naming the lines, when a file of the desktop face includes a header from outside
# platform/ and desktop/: the face draws the world and the platform's services, never the
# game (a header-only reach into the game, such as a static Instance, would still link).
# usage: check_includes.sh DESKTOP_SOURCE_DIR
set -eu
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" | grep -vE '"(platform|desktop)/' || true)
if [ -n "$found" ]; then
    echo "$found"
    echo "check_includes.sh: the desktop face may include only platform/ and desktop/ headers" >&2
    exit 1
fi
