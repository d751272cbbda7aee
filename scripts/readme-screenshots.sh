#!/bin/sh
# Regenerates the README's screenshots from a seeded self-play drawn offscreen: the level halfway through
# its cutting on a phone, then the order screen that follows in a 1280x720 landscape window.
# Usage: scripts/readme-screenshots.sh LAPIDARY OUT_DIR
set -eu
game=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --offscreen --autoplay --orders 1 --seed 3 --data-dir "$work/data" --screenshot-dir "$work/shots" \
    --screenshot-every 100 >/dev/null
mkdir -p "$out"
levels=$(ls "$work"/shots/*-Level.png)
count=$(echo "$levels" | wc -l)
cp "$(echo "$levels" | sed -n "$(( (count + 1) / 2 ))p")" "$out/level.png"
"$game" --offscreen --window 1280x720 --scene Orders --frames 30 --seed 3 --data-dir "$work/data" \
    --screenshot-dir "$work/wide" >/dev/null
cp "$(ls "$work"/wide/*-Orders.png | head -n 1)" "$out/landscape.png"
echo "wrote $out/level.png and $out/landscape.png"
