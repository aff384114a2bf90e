#!/usr/bin/env bash
# Every picture the game loads is in every profile folder and at the root (the fallback):
# in a profile folder a PNG of the table's size in points drawn for the largest screen the
# profile serves, listed in the folder's picture-sizes.txt at the size it measures (points
# times the content scale factor); at the root the iphone4 set at its content scale. And
# "common" holds the sounds and the font but no picture.
# usage: check-pictures.sh BUILT_ASSETS SIZE_TABLE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
assets=$1
table=$2

for name in "${GAME_PICTURES[@]}"; do
  for profile in "${PROFILES[@]}"; do
    cell=$(table_cell "$table" "$name" "$profile") || { fail "$name has no $profile size in the table"; continue; }
    want=$(drawn_pixels "$cell" "$profile")
    measures=$(measured_pixels "$cell" "$profile")
    if ! size=$(png_size "$assets/$profile/$name.png"); then
      fail "$profile/$name.png is missing or not a PNG"
      continue
    fi
    check '[[ "$size" == "$want" ]]' \
      "$profile/$name.png is $size pixels; the table's $cell points for a ${SCREEN_W[$profile]}-pixel-wide screen make $want"
    listed=$(listed_size "$assets/$profile" "$name" || echo "none")
    check '[[ "$listed" == "$measures" ]]' \
      "$profile/picture-sizes.txt says $name.png measures '$listed', the table's $cell points make $measures"
  done
  # The fallback launch finds its pictures at the root, with the iphone4 design, on a screen
  # of any size: drawn at the content scale, measuring what they hold.
  cell=$(table_cell "$table" "$name" iphone4)
  want=$(measured_pixels "$cell" iphone4)
  size=$(png_size "$assets/$name.png" || echo "none")
  check '[[ "$size" == "$want" ]]' "the root $name.png is $size pixels, not iphone4's $want"
  listed=$(listed_size "$assets" "$name" || echo "none")
  check '[[ "$listed" == "$want" ]]' "the root picture-sizes.txt says $name.png measures '$listed', not $want"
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
