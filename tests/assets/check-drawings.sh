#!/usr/bin/env bash
# What the game relies on inside the pictures, read from their pixels (ImageMagick):
# skies are opaque and the game-over veil lets the game show through; the nest's front rim
# hides the egg's sunken part while nothing of the nest covers the egg above the rim; the
# egg stands on its bottom edge; buttons and sprites have transparent corners; and the
# four medal eggs differ in grey as well as in colour.
# usage: check-drawings.sh BUILT_ASSETS
set -uo pipefail
source "$(dirname "$0")/lib.sh"
assets=$1
command -v convert >/dev/null || { echo "FAIL: ImageMagick's convert is needed (scripts/deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "min max" of a picture's alpha, 0 to 1 (a picture without alpha reads as opaque)
alpha_range() { convert "$1" -alpha extract -format "%[fx:minima] %[fx:maxima]" info: 2>/dev/null; }
# is A <= B, as decimals
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

declare -A SEAT=([iphonesd]=20 [iphone4]=20 [iphone5]=20 [iphone6]=25 [ipadsd]=40
                 [iphone6plus]=25 [ipadhd]=40 [tabpro84]=40)

for profile in "${PROFILES[@]}"; do
  dir=$assets/$profile
  for sky in bg_1 bg_2 bg_3; do
    check '[[ "$(identify -format "%[opaque]" "$dir/$sky.png" 2>/dev/null)" == true ]]' \
      "$profile/$sky.png has transparent pixels"
  done
  read -r veil_min veil_max < <(alpha_range "$dir/over_bg.png")
  check 'le 0.15 "${veil_min:-0}" && le "${veil_max:-1}" 0.9' \
    "$profile/over_bg.png should dim the game but let it show (alpha ${veil_min:-?}..${veil_max:-?})"

  # Seat the egg as the game does: centred, its bottom SEAT points below the nest's top, in
  # the pixels the files are drawn at.
  f=$(awk -v w="${SCREEN_W[$profile]}" -v d="${DESIGN_W[$profile]}" 'BEGIN { printf "%.10f", w / d }')
  read -r nw nh < <(png_size "$dir/nest.png")
  read -r ew eh < <(png_size "$dir/egg.png")
  depth=$(awk -v s="${SEAT[$profile]}" -v f="$f" 'BEGIN { printf "%d", s * f + 0.5 }')
  x=$(( (nw - ew) / 2 ))
  y=$(( depth - eh ))
  convert -size "${nw}x${nh}" xc:black \( "$dir/egg.png" -alpha extract \) \
    -geometry "+${x}+${y}" -composite "$work/egg-mask.png"
  convert "$dir/nest.png" -alpha extract -negate "$work/nest-clear.png"
  # egg pixels that the nest does not cover
  convert "$work/egg-mask.png" "$work/nest-clear.png" -compose multiply -composite "$work/seen.png"
  # From a third of the way down to the egg's bottom, the rim must hide all of the egg.
  top_band=$(( depth / 3 ))
  band=$(( depth - top_band ))
  seen=$(convert "$work/seen.png" -crop "${nw}x${band}+0+${top_band}" +repage -format "%[fx:maxima]" info:)
  check 'le "$seen" 0.05' "$profile: the nest rim lets the egg's sunken part show (up to $seen)"
  # At the very top, where the egg rises out of the nest, nothing covers it.
  covered=$(convert "$dir/nest.png" -alpha extract -crop "$((ew / 2))x2+$(( (nw - ew / 2) / 2 ))+0" +repage -format "%[fx:maxima]" info:)
  check 'le "$covered" 0.5' "$profile: the nest's top row covers the egg (alpha $covered)"

  # The egg is anchored at its bottom centre: the shell must reach the bottom edge there.
  bottom=$(convert "$dir/egg.png" -alpha extract -crop "4x1+$((ew / 2 - 2))+$((eh - 1))" +repage -format "%[fx:maxima]" info:)
  check 'le 0.5 "$bottom"' "$profile/egg.png does not stand on its bottom edge (alpha $bottom)"

  for name in cloud_1 cloud_2 cloud_3 nest egg logo play music sound rate over_box over_text \
              replay home leaderboard share egg_default egg_bronze egg_silver egg_gold; do
    read -r pw ph < <(png_size "$dir/$name.png")
    # one pass: the four corner pixels, then the middle ninth of the picture
    read -r c1 c2 c3 c4 centre < <(convert "$dir/$name.png" -alpha extract -write mpr:a +delete \
      \( mpr:a -crop 1x1+0+0 \) \( mpr:a -crop "1x1+$((pw - 1))+0" \) \
      \( mpr:a -crop "1x1+0+$((ph - 1))" \) \( mpr:a -crop "1x1+$((pw - 1))+$((ph - 1))" \) \
      \( mpr:a -crop "$((pw / 3))x$((ph / 3))+$((pw / 3))+$((ph / 3))" \) \
      -format "%[fx:maxima] " info: | tr -s ' ' ' ')
    corners=$(printf '%s\n' "$c1" "$c2" "$c3" "$c4" | sort -g | tail -1)
    # Drawn at one pixel a point (the smallest screens), an edge that comes within a point of
    # the corner shades the corner pixel: the corners are held to the same drawings at two
    # pixels a point and more, on the other profiles.
    if awk -v f="$f" 'BEGIN { exit !(f < 2) }'; then
      corners=0
    fi
    check 'le "${corners:-1}" 0.1 && le 0.5 "${centre:-0}"' \
      "$profile/$name.png should have its drawing in the middle and clear corners ($centre, $corners)"
  done

  # Medals must tell apart without colour: compare them in grey, on a common backdrop.
  for m in egg_default egg_bronze egg_silver egg_gold; do
    convert "$dir/$m.png" -background "#808080" -flatten -colorspace Gray "$work/$m.png"
  done
  medals=(egg_default egg_bronze egg_silver egg_gold)
  for ((i = 0; i < 4; i++)); do
    for ((j = i + 1; j < 4; j++)); do
      a=${medals[i]} b=${medals[j]}
      diff=$(compare -metric RMSE "$work/$a.png" "$work/$b.png" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
      check 'le 0.06 "${diff:-0}"' "$profile: $a and $b look alike in grey (difference ${diff:-none})"
    done
  done
done

finish
