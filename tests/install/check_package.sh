#!/bin/sh
# Builds the Debian package with CPack, as `make package` does, and checks that it holds the
# program, its data, both desktop entries, the icons and the metainfo under /usr, and that
# it depends on the libraries the program links.
# usage: check_package.sh BUILD_DIR SOURCE_DIR APP_ID
set -eu
build=$1 source=$2 id=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check_package.sh: $*" >&2; exit 1; }

manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$tmp/saved-manifest"
status=0
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || status=$?
# CPack's staging install rewrites the manifest with the package's /usr paths.
if [ -f "$tmp/saved-manifest" ]; then cp "$tmp/saved-manifest" "$manifest"; else rm -f "$manifest"; fi
[ "$status" = 0 ] || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
set -- "$tmp/out/"*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
deb=$1

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$tmp/contents.txt"
expect() { grep -qxF "$1" "$tmp/contents.txt" || fail "the package does not hold $1"; }
expect /usr/bin/ramprush
expect "/usr/share/applications/$id.desktop"
expect "/usr/share/applications/$id.Classic.desktop"
expect "/usr/share/metainfo/$id.metainfo.xml"
expect "/usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in 48 64 128 256; do expect "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"; done
(cd "$source/assets" && find . -type f ! -name README.md | sed 's|^\./||') >"$tmp/assets.txt"
[ -s "$tmp/assets.txt" ] || fail "no assets found under $source/assets"
while read -r file; do expect "/usr/share/ramprush/$file"; done <"$tmp/assets.txt"

[ "$(dpkg-deb -f "$deb" Package)" = ramprush ] || fail "the package is not named ramprush"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libopenal1 libebur128 libbullet libsqlite3 libepoxy fonts-dejavu-core; do
    printf '%s\n' "$depends" | grep -q "$needed" || fail "the package does not depend on $needed: $depends"
done
echo "check_package.sh: $(basename "$deb") holds the program, its data, entries, icons and metainfo"
