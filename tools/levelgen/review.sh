#!/bin/sh
# Screenshots of a sample of levels of every kind, for review by eye: the first levels of each
# kind, one proverb level, a word search with a picture sheet, a letter mix, and a few event days.
#
#   tools/levelgen/review.sh [BUILD_DIR] [OUT_DIR]
#
# Each level is opened headless on the board (--open-level; the event days with
# --open-event ramadan|worldcup DAY) and shot after its intro, at the start and once solved
# with hints. Needs the board and the puzzle screens in the game.
set -eu
build=${1:-build-release}
out=${2:-level-shots}
game="$build/app/pelorvansk"
mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
cat >"$script" <<'SCRIPT'
wait 2500
shot start
SCRIPT
shoot() {
  name=$1
  shift
  "$game" --headless --now 2024-03-10T09:30:00 --data-dir "$(mktemp -d)" "$@" --script "$script" --out "$out/$name"
}
# Map levels: tutorials, then a spread over the map (scattered words, word search, syllables,
# crossword, letter mix and proverbs all come up within the first twenty levels; 16 is the
# first syllables level whose picture hides its words).
for level in 1 2 3 4 5 6 7 10 12 15 16 18 77 200 501 902 1074 1333 1624 1640; do
  shoot "level-$level" --open-level "$level"
done
for day in 1 4 12; do shoot "ramadan-$day" --open-event ramadan "$day"; done
for day in 1 2 15; do shoot "worldcup-$day" --open-event worldcup "$day"; done
echo "screenshots in $out"
