#!/bin/sh
# The desktop entries and the AppStream metainfo pass Debian's validators, and the metainfo
# launches exactly the entries that are installed.
# usage: check_entries.sh PACKAGING_DIR CONFIGURED_DIR APP_ID
set -eu
packaging=$1 configured=$2 id=$3
fail() { echo "check_entries.sh: $*" >&2; exit 1; }

for entry in "$packaging/$id.desktop" "$packaging/$id.Classic.desktop"; do
    [ -f "$entry" ] || fail "no desktop entry $entry"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    grep -qx "Icon=$id" "$entry" || fail "$entry does not name the icon $id"
done
grep -qx "Exec=ramprush" "$packaging/$id.desktop" || fail "the current edition's entry does not start ramprush"
grep -qx "Exec=ramprush --classic" "$packaging/$id.Classic.desktop" || fail "the classic entry does not start ramprush --classic"

metainfo=$configured/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no configured metainfo at $metainfo"
# Warnings fail too: the metainfo is ours to keep clean.
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli rejects $metainfo:
$report"
if printf '%s\n' "$report" | grep -qE '^[EW]:'; then fail "appstreamcli warns about $metainfo:
$report"; fi
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
for launched in "$id.desktop" "$id.Classic.desktop"; do
    grep -q "<launchable type=\"desktop-id\">$launched</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $launched"
done
grep -q '@[A-Z_]*@' "$metainfo" && fail "the metainfo still holds a placeholder"
echo "check_entries.sh: both desktop entries and the metainfo are valid"
