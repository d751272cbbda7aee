#!/bin/sh
# Regenerates the README's screenshots from a seeded self-play drawn offscreen: the first order screen
# and the level halfway through its cutting.  Usage: scripts/readme-screenshots.sh LAPIDARY OUT_DIR
set -eu
game=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --offscreen --autoplay --orders 1 --seed 3 --data-dir "$work/data" --screenshot-dir "$work/shots" \
    --screenshot-every 100 >/dev/null
mkdir -p "$out"
cp "$(ls "$work"/shots/*-Orders.png | head -n 1)" "$out/orders.png"
levels=$(ls "$work"/shots/*-Level.png)
count=$(echo "$levels" | wc -l)
cp "$(echo "$levels" | sed -n "$(( (count + 1) / 2 ))p")" "$out/level.png"
echo "wrote $out/orders.png and $out/level.png"
