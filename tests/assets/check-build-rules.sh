#!/usr/bin/env bash
# The asset build's own rules, run on a scratch project with a small size table: pictures
# come out at points times each profile's largest screen scale (half points included), each
# folder lists what its pictures measure (points times the content scale), the root holds
# the iphone4 set at its content scale, sounds and font go to "common", a second build draws
# nothing, a
# changed drawing is drawn again alone, and a broken table stops the configure with a
# message that names the fault.
# usage: check-build-rules.sh ASSETS_SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_project() {
  local root=$1
  mkdir -p "$root/assets/art"
  cp "$source_dir/CMakeLists.txt" "$source_dir/RenderPicture.cmake" "$root/assets/"
  cp -r "$source_dir/sounds" "$source_dir/fonts" "$root/assets/"
  cp "$source_dir/art/egg.svg" "$source_dir/art/nest.svg" "$root/assets/art/"
  cat >"$root/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(asset_rules NONE)
add_subdirectory(assets)
CMAKE
  {
    echo "# a small table for the checks"
    echo "name,${PROFILES[*]}" | tr ' ' ','
    echo "egg,42x54,42x54,42x54,52.5x67.5,84x108,52.5x67.5,84x108,84x108"
    echo "nest,96x48,96x48,96x48,120x60,192x96,120x60,192x96,192x96"
  } >"$root/assets/art/sizes.csv"
}

# --- a good table ---
good=$scratch/good
make_project "$good"
if ! cmake -S "$good" -B "$good/build" -G "Unix Makefiles" >"$scratch/configure.log" 2>&1; then
  fail "a good table does not configure: $(tail -5 "$scratch/configure.log")"
  finish
  exit 1
fi
cmake --build "$good/build" -j 4 >"$scratch/build1.log" 2>&1 || fail "the first build failed"
out=$good/build/assets
declare -A distinct=()
for name in egg nest; do
  for profile in "${PROFILES[@]}"; do
    cell=$(table_cell "$good/assets/art/sizes.csv" "$name" "$profile")
    want=$(drawn_pixels "$cell" "$profile")
    distinct["$name $want"]=1
    got=$(png_size "$out/$profile/$name.png" || echo "none")
    check '[[ "$got" == "$want" ]]' "$profile/$name.png is '$got', want '$want' from $cell points"
    measures=$(measured_pixels "$cell" "$profile")
    listed=$(listed_size "$out/$profile" "$name" || echo "none")
    check '[[ "$listed" == "$measures" ]]' "$profile lists $name.png at '$listed', want '$measures'"
  done
  cell=$(table_cell "$good/assets/art/sizes.csv" "$name" iphone4)
  want=$(measured_pixels "$cell" iphone4)
  distinct["$name $want"]=1
  got=$(png_size "$out/$name.png" || echo "none")
  check '[[ "$got" == "$want" ]]' "the root $name.png is '$got', want iphone4's content scale '$want'"
  listed=$(listed_size "$out" "$name" || echo "none")
  check '[[ "$listed" == "$want" ]]' "the root lists $name.png at '$listed', want '$want'"
done
for f in sounds/normal_button.mp3 sounds/cutting.wav sounds/egg.mp3 sounds/main_game_bg.mp3 \
         fonts/CarterOne.ttf fonts/OFL.txt; do
  check 'cmp -s "$out/common/$f" "$good/assets/$f"' "common/$f is not a copy of assets/$f"
done
check '[[ -z "$(find "$out/common" -name "*.png")" ]]' "a picture landed in common"
# Profiles that share a pixel size share one drawing.
drawn=$(grep -c "Drawing " "$scratch/build1.log")
check '[[ $drawn -eq ${#distinct[@]} ]]' "the first build drew $drawn pictures, not one per distinct size (${#distinct[@]})"
egg_sizes=$(printf '%s\n' "${!distinct[@]}" | grep -c '^egg ')

cmake --build "$good/build" -j 4 >"$scratch/build2.log" 2>&1 || fail "the second build failed"
check '! grep -q "Drawing " "$scratch/build2.log"' "a second build drew again: $(grep "Drawing " "$scratch/build2.log" | head -3)"

echo "<!-- changed -->" >>"$good/assets/art/egg.svg"
cmake --build "$good/build" -j 4 >"$scratch/build3.log" 2>&1 || fail "the build after a change failed"
redrawn=$(grep "Drawing " "$scratch/build3.log" | grep -c "/egg.png")
others=$(grep "Drawing " "$scratch/build3.log" | grep -vc "/egg.png")
check '[[ $redrawn -eq $egg_sizes && $others -eq 0 ]]' \
  "after changing egg.svg the build drew $redrawn egg and $others other pictures (want $egg_sizes and 0)"

# --- broken tables: the configure must stop and say why ---
broken() {
  local label=$1 expect=$2 edit=$3 root=$scratch/$1
  make_project "$root"
  (cd "$root/assets/art" && eval "$edit")
  if cmake -S "$root" -B "$root/build" -G "Unix Makefiles" >"$scratch/$label.log" 2>&1; then
    fail "$label: the configure passed"
  else
    check 'grep -q -- "$expect" "$scratch/$label.log"' "$label: no message '$expect' in: $(grep -A2 "CMake Error" "$scratch/$label.log" | head -4)"
  fi
}
broken bad-cell "is '12x', not WIDTHxHEIGHT" "sed -i 's/^egg,42x54,/egg,12x,/' sizes.csv"
broken bad-number "is not a size in points" "sed -i 's/^egg,42x54,/egg,4.2.1x54,/' sizes.csv"
broken short-row "has 7 sizes, needs 8" "sed -i 's/^egg,42x54,/egg,/' sizes.csv"
broken missing-drawing "assets/art/nest.svg is missing" "rm nest.svg"
broken unlisted-drawing "assets/art/stray.svg has no row" "cp egg.svg stray.svg"
broken bad-header "the header must be" "sed -i 's/^name,iphonesd,/name,iphone3,/' sizes.csv"

finish
