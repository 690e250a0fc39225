#!/bin/sh
# Makes the fuzz targets' seed corpora again from the game's own data (needs jq and a built
# ramprush). The corpora are checked in; run this only when the data formats change.
# usage: tests/fuzz/seed_corpora.sh [RAMPRUSH_BINARY]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets=$root/assets
binary=${1:-$root/build/ramprush}
corpus=$here/corpus

fresh() { rm -rf "${corpus:?}/$1"; mkdir -p "$corpus/$1"; }

fresh level_file
cp "$assets"/levels/level0[1-6].json "$corpus/level_file/"
fresh classic_level_file
cp "$assets"/classic_levels/level0[1-5].json "$corpus/classic_level_file/"
fresh car_file
cp "$assets"/cars/*.json "$root/tests/data/cars/test_car.json" "$corpus/car_file/"
fresh catalog
cp "$assets"/resources/*.json "$corpus/catalog/"
fresh settings
cp "$assets"/settings/*.json "$corpus/settings/"
fresh scene_document
cp "$assets"/scenes/*.json "$corpus/scene_document/"
for doc in "$assets"/ui/*.json; do
    if jq -e 'has("objects")' "$doc" >/dev/null; then cp "$doc" "$corpus/scene_document/ui_$(basename "$doc")"; fi
done
fresh texture_recipe
cp "$assets"/textures/*.json "$corpus/texture_recipe/"

fresh clip_recipe
clips() {  # clips FILE JQ_PATH PREFIX: each recipe under the path as a file of its own
    jq -r "$2 | to_entries[] | .key" "$1" | while read -r key; do
        jq "$2[\"$key\"]" "$1" >"$corpus/clip_recipe/$3_$key.json"
    done
}
clips "$assets/resources/S_AllAudioClips.json" .AudioClips effect
clips "$assets/resources/AllGameAudioClips.json" .SFXAudios classic
clips "$assets/cars/rookie.json" .sounds car
jq '.MusicAudioClips[0]' "$assets/resources/S_AllAudioClips.json" >"$corpus/clip_recipe/music.json"
jq '.GameMusic' "$assets/resources/AllGameAudioClips.json" >"$corpus/clip_recipe/classic_music.json"

# Lines of every kind from the real scenarios, one a file.
fresh script_line
cat "$root"/tests/scenarios/*.sim | grep -v '^#' | awk 'NF && !seen[$1 " " $2]++' | head -n 60 |
    while IFS= read -r line; do
        n=$((${n:-0} + 1))
        printf '%s' "$line" >"$corpus/script_line/line$(printf %02d "$n")"
    done
printf '%s' 'call GameManager.Example "quoted \"words\" and \\ back" 2 2.5 true' >"$corpus/script_line/quoted"

# corpus/script and corpus/classic_script are written by hand: short scripts (the fuzz
# target skips long ones) with every command the runner knows.

# Save files as the game leaves them: fresh, and holding values of every type.
fresh save_file
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'pref int cash 4500\nquit\n' | "$binary" sim --prefs "$tmp/values.db" --assets "$assets" - >/dev/null
printf 'pref int cash 4500\npref float volume 0.5\npref string PrivacyPolicy yes\npref string name "a b"\nquit\n' |
    "$binary" sim --prefs "$tmp/types.db" --assets "$assets" - >/dev/null
printf 'pref int privacyPolicy 1\nwait 3\nclick GarageButton\nwait 0.5\n' |
    "$binary" sim --prefs "$tmp/played.db" --assets "$assets" - >/dev/null
cp "$tmp"/values.db "$tmp"/types.db "$tmp"/played.db "$corpus/save_file/"
head -c 2048 "$tmp/types.db" >"$corpus/save_file/cut.db"
printf 'not a database' >"$corpus/save_file/text.db"
: >"$corpus/save_file/empty.db"
