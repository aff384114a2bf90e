#!/usr/bin/env bash
# The picture sizes fit the game's layout on every profile: the home and game-over screens
# stay on the screen, the labels and the medal sit inside the score box clear of the replay
# button, the egg sits inside its nest and shows above it, and the skies cover every
# visible area the launch can give their profile.
# usage: check-layout.sh BUILT_ASSETS SIZE_TABLE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
assets=$1
table=$2

# Layout values per profile: logoGap titleGap leaderboardGap buttonGap seat fontSize3
# scoreX scoreY bestX bestY medalX medalY (iphonesd takes the iphone4 positions).
declare -A LAYOUT=(
  [iphonesd]="50 30 30 25 20 18 54 95 54 51 161 72.5"
  [iphone4]="50 30 30 25 20 18 54 95 54 51 161 72.5"
  [iphone5]="65 30 30 25 20 20 62 113 62 59 190 87"
  [iphone6]="75 30 30 25 25 20 75 137 75 75 225 100"
  [iphone6plus]="75 30 30 25 25 20 83 147 83 78 245 105.5"
  [ipadsd]="125 60 60 50 40 30 127 225 127 115 384.5 162.5"
  [ipadhd]="125 60 60 50 40 30 127 225 127 115 384.5 162.5"
  [tabpro84]="125 60 60 50 40 30 127 225 127 115 384.5 162.5"
)

# "w h" in points of a built picture: the pixels it measures over the content scale factor.
points() {
  local px
  px=$(listed_size "$assets/$1" "$2") || { echo "0 0"; return 1; }
  awk -v s="$px" -v f="$(factor "$1")" 'BEGIN { split(s, p, " "); printf "%.4f %.4f", p[1] / f, p[2] / f }'
}

for profile in "${PROFILES[@]}"; do
  W=${DESIGN_W[$profile]}
  T=${DESIGN_H[$profile]}
  read -r logoGap titleGap lbGap buttonGap seat font3 sx sy bx by mx my <<<"${LAYOUT[$profile]}"
  args="-v W=$W -v T=$T -v logoGap=$logoGap -v titleGap=$titleGap -v lbGap=$lbGap"
  args+=" -v buttonGap=$buttonGap -v seat=$seat -v font3=$font3 -v sx=$sx -v sy=$sy"
  args+=" -v bx=$bx -v by=$by -v mx=$mx -v my=$my"
  for name in play logo music sound rate replay over_box over_text leaderboard home share \
              egg_gold nest egg; do
    read -r w h <<<"$(points "$profile" "$name")"
    args+=" -v ${name}_w=$w -v ${name}_h=$h"
  done
  # awk prints one line per broken rule; silence means the profile fits.
  problems=$(awk $args 'function bad(m) { printf "%s\n", m }
  BEGIN {
    # home screen
    playY = T / 2 - play_h / 2.5
    logoTop = playY + play_h / 2 + logoGap + logo_h
    if (logoTop > T) bad(sprintf("home: the logo top %.1f is above the screen top %d", logoTop, T))
    if (logo_w > W) bad(sprintf("home: the logo (%.1f wide) is wider than the screen", logo_w))
    musicTop = playY - play_h
    soundBottom = musicTop - (10 + music_w) - sound_h
    if (soundBottom < 0) bad(sprintf("home: the sound switch reaches below the screen (%.1f)", soundBottom))
    # the banner: a 320 x 50 shape across the width, at the bottom of the screen
    banner = W * 50 / 320
    if (soundBottom < banner) bad(sprintf("home: the sound switch (bottom %.1f) reaches into the banner (top %.1f)", soundBottom, banner))
    if (10 + music_w > W - 10 - rate_w) bad("home: the music switch and the rate button overlap")

    # game-over screen
    replayY = T / 2 - replay_h / 2.5
    boxTop = replayY + over_box_h
    titleTop = boxTop + titleGap + over_text_h
    if (titleTop > T) bad(sprintf("over: the title top %.1f is above the screen top %d", titleTop, T))
    if (over_text_w > W || over_box_w > W) bad("over: the title or the box is wider than the screen")
    rowBottom = replayY - replay_h / 2 - lbGap - leaderboard_h
    if (rowBottom < banner) bad(sprintf("over: the button row (bottom %.1f) reaches into the banner (top %.1f)", rowBottom, banner))
    rowWidth = leaderboard_w + 2 * buttonGap + home_w + share_w
    if (rowWidth > W) bad("over: the button row is wider than the screen")
    # inside the box (its own coordinates, origin at its lower left)
    if (mx - egg_gold_w / 2 < 0 || mx + egg_gold_w / 2 > over_box_w || my - egg_gold_h / 2 < 0 || my + egg_gold_h / 2 > over_box_h)
      bad("over: the medal does not fit inside the score box")
    if (sx < 0 || sx > over_box_w || sy < 0 || sy > over_box_h || bx < 0 || bx > over_box_w || by < 0 || by > over_box_h)
      bad("over: a label position lies outside the score box")
    # the replay button covers the middle of the box bottom up to half its height
    coverLeft = over_box_w / 2 - replay_w / 2; coverRight = over_box_w / 2 + replay_w / 2; coverTop = replay_h / 2
    if (my - egg_gold_h / 2 < coverTop && mx - egg_gold_w / 2 < coverRight && mx + egg_gold_w / 2 > coverLeft)
      bad("over: the replay button covers the medal")
    if (by - font3 * 0.6 < coverTop) bad("over: the replay button covers the best label")
    if (sy - font3 * 0.6 < by + font3 * 0.6) bad("over: the score and best labels overlap")

    # the egg in its nest: its bottom sinks seat points below the rim top
    if (seat >= nest_h * 0.6) bad("game: the egg sinks too deep into the nest")
    if (egg_h - seat < egg_h * 0.55) bad("game: less than half of the egg shows above the nest")
    if (egg_w > nest_w * 0.6) bad("game: the egg is too wide for its nest")
    if (nest_w > W / 2) bad("game: the nest is wider than half the screen")
  }')
  if [[ -n $problems ]]; then
    while IFS= read -r line; do fail "$profile: $line"; done <<<"$problems"
  else
    pass
  fi
done

# Drawings stretch to their table size, so a size far from the drawing's own proportions
# would show distorted; the skies are cut to fit instead, so any proportion does.
art=$(dirname "$table")
for name in "${GAME_PICTURES[@]}"; do
  [[ $name == bg_* || $name == over_bg ]] && continue
  viewbox=$(grep -o 'viewBox="[^"]*"' "$art/$name.svg" 2>/dev/null | head -1 | tr -d '"' | cut -d= -f2)
  if [[ -z $viewbox ]]; then fail "$name.svg is missing or has no viewBox"; continue; fi
  for profile in "${PROFILES[@]}"; do
    cell=$(table_cell "$table" "$name" "$profile") || continue
    verdict=$(awk -v vb="$viewbox" -v c="$cell" 'BEGIN {
      split(vb, v, " "); split(c, p, "x")
      drawn = v[3] / v[4]; sized = p[1] / p[2]; off = sized / drawn - 1
      if (off > 0.06 || off < -0.06) printf "%.1f%%", off * 100 }')
    check '[[ -z $verdict ]]' "$name for $profile ($cell) is $verdict off the drawing's proportions ($viewbox)"
  done
done

# Skies: the launch picks the first profile at least as large as the screen, or none
# (iphone4 pictures at the root, design 320 x 480); the design height is the screen height
# over the width scale, rounded up; the screen base scales a picture by the first axis
# that is short, width first. The picture must then cover the visible area, and on the
# screens of today's devices it must not need scaling up at all.
ROW_W=(320 640 640 750 768 1242 1536 1600)
ROW_H=(480 960 1136 1334 1024 2208 2048 2560)
sky_check() {
  local fw=$1 fh=$2 must_be_unscaled=$3 profile=root dw=320 dh=480 i
  for i in 0 1 2 3 4 5 6 7; do
    if (( ROW_W[i] >= fw && ROW_H[i] >= fh )); then
      profile=${PROFILES[$i]}
      dw=${DESIGN_W[$profile]}
      dh=${DESIGN_H[$profile]}
      break
    fi
  done
  local folder=$profile f dir=$assets/$profile
  [[ $profile == root ]] && folder=iphone4 && dir=$assets
  f=$(factor "$folder")
  for sky in bg_1 bg_2 bg_3 over_bg; do
    local px
    px=$(listed_size "$dir" "$sky") || { fail "$dir/picture-sizes.txt does not list $sky.png"; continue; }
    local verdict
    verdict=$(awk -v fw="$fw" -v fh="$fh" -v dw="$dw" -v px="$px" -v f="$f" -v strict="$must_be_unscaled" '
      BEGIN {
        split(px, p, " "); pw = p[1] / f; ph = p[2] / f
        scale = fw / dw; vw = dw; vh = fh / scale; if (vh != int(vh)) vh = int(vh) + 1
        s = 1
        if (vw > pw) s = (vw + 1) / pw
        else if (vh > ph) s = (vh + 1) / ph
        if (pw * s < vw || ph * s < vh) { printf "leaves a gap: %.1f x %.1f over %d x %d", pw * s, ph * s, vw, vh; exit }
        if (strict && s != 1) { printf "is scaled up %.3f times to cover %d x %d", s, vw, vh; exit }
      }')
    check '[[ -z $verdict ]]' "${fw}x${fh} ($profile): $sky $verdict"
  done
}
for frame in 240x320 320x480 240x400 480x800 480x854 540x960 640x960 600x1024 640x1136 \
             720x1280 750x1334 768x1024 800x1280 1200x1920 1080x1920 1080x2160 720x1600 \
             1242x2208 1536x2048 1440x2560 1600x2560 1080x2340 1080x2400 1440x3040 1440x3200; do
  sky_check "${frame%x*}" "${frame#*x}" 1
done
# Odd screens may need scaling, but never a gap.
for frame in 200x2500 100x480 1600x1000 2000x2560 1644x3840 3000x3000; do
  sky_check "${frame%x*}" "${frame#*x}" 0
done

finish
