#!/usr/bin/env bash
# Every picture the game loads is in every profile folder and at the root (the fallback),
# as a PNG of the table's size in points times the profile's content scale factor, and
# "common" holds the sounds and the font but no picture.
# usage: check-pictures.sh BUILT_ASSETS SIZE_TABLE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
assets=$1
table=$2

for name in "${GAME_PICTURES[@]}"; do
  for profile in "${PROFILES[@]}"; do
    cell=$(table_cell "$table" "$name" "$profile") || { fail "$name has no $profile size in the table"; continue; }
    f=$(factor "$profile")
    read -r want_w want_h < <(awk -v c="$cell" -v f="$f" \
      'BEGIN { split(c, p, "x"); printf "%d %d\n", int(p[1] * f + 0.5), int(p[2] * f + 0.5) }')
    png=$assets/$profile/$name.png
    if ! size=$(png_size "$png"); then
      fail "$profile/$name.png is missing or not a PNG"
      continue
    fi
    check '[[ "$size" == "$want_w $want_h" ]]' \
      "$profile/$name.png is $size pixels, the table's $cell points make $want_w $want_h"
  done
  # The fallback launch finds its pictures at the root, with the iphone4 design.
  check 'cmp -s "$assets/$name.png" "$assets/iphone4/$name.png"' \
    "the root $name.png is not the iphone4 picture"
done

pictures_in_common=$(find "$assets/common" -name '*.png' 2>/dev/null | wc -l)
check '[[ $pictures_in_common -eq 0 ]]' \
  "common holds $pictures_in_common pictures; it is searched first, so they would hide the profile's"

for sound in normal_button.mp3 cutting.wav egg.mp3 main_game_bg.mp3; do
  check '[[ -s "$assets/common/sounds/$sound" ]]' "common/sounds/$sound is missing"
done
font=$assets/common/fonts/CarterOne.ttf
check '[[ "$(od -An -tx1 -N4 "$font" 2>/dev/null | tr -d " ")" == "00010000" ]]' \
  "common/fonts/CarterOne.ttf is missing or not a TrueType font"
check '[[ -s "$assets/common/fonts/OFL.txt" ]]' "the font's licence is missing"

finish
