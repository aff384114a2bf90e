# Shared helpers of the asset checks: profile facts and a PNG size reader.

PROFILES=(iphonesd iphone4 iphone5 iphone6 ipadsd iphone6plus ipadhd tabpro84)
declare -A DESIGN_W=([iphonesd]=320 [iphone4]=320 [iphone5]=320 [iphone6]=375 [ipadsd]=768
                     [iphone6plus]=414 [ipadhd]=768 [tabpro84]=768)
declare -A DESIGN_H=([iphonesd]=480 [iphone4]=480 [iphone5]=568 [iphone6]=667 [ipadsd]=1024
                     [iphone6plus]=736 [ipadhd]=1024 [tabpro84]=1024)

# The width of the largest screen each profile serves: its pictures are drawn for it.
declare -A SCREEN_W=([iphonesd]=320 [iphone4]=640 [iphone5]=640 [iphone6]=750 [ipadsd]=768
                     [iphone6plus]=1242 [ipadhd]=1536 [tabpro84]=1600)

# Every picture the game asks for by name.
GAME_PICTURES=(bg_1 bg_2 bg_3 cloud_1 cloud_2 cloud_3 nest egg logo play music sound rate
               over_bg over_box over_text replay home leaderboard share
               egg_default egg_bronze egg_silver egg_gold)

failures=0
checks=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { checks=$((checks + 1)); }
check() { if eval "$1"; then pass; else fail "$2"; fi; }
finish() {
  echo "$((checks)) passed, $((failures)) failed"
  [[ $failures -eq 0 ]]
}

# content scale factor of a profile, as a decimal
factor() {
  awk -v w="${DESIGN_W[$1]}" -v h="${DESIGN_H[$1]}" \
    'BEGIN { a = 1536 / w; b = 2272 / h; printf "%.10f", (a < b ? a : b) }'
}

# "W H" in pixels of a size cell "WxH" (points) times NUM / DEN, each rounded half up.
cell_pixels() {
  awk -v c="$1" -v n="$2" -v d="$3" 'BEGIN { split(c, p, "x"); printf "%d %d", int(p[1] * n / d + 0.5), int(p[2] * n / d + 0.5) }'
}

# "W H" a picture measures: its cell times the profile's content scale factor.
measured_pixels() {
  awk -v c="$1" -v f="$(factor "$2")" 'BEGIN { split(c, p, "x"); printf "%d %d", int(p[1] * f + 0.5), int(p[2] * f + 0.5) }'
}

# "W H" a profile's picture file holds: its cell drawn for the profile's largest screen.
drawn_pixels() {
  cell_pixels "$1" "${SCREEN_W[$2]}" "${DESIGN_W[$2]}"
}

# "W H" that FOLDER/picture-sizes.txt says NAME.png measures; fails when it says nothing.
listed_size() {
  awk -v n="$2.png" '$1 == n && NF == 3 { print $2 " " $3; found = 1 } END { exit found ? 0 : 1 }' \
    "$1/picture-sizes.txt" 2>/dev/null
}

# "WIDTH HEIGHT" of a PNG file from its header; fails on anything that is not a PNG.
png_size() {
  local bytes
  bytes=$(od -An -tu1 -N24 "$1" | tr -s ' \n' ' ')
  read -r -a b <<<"$bytes"
  [[ ${#b[@]} -eq 24 && "${b[*]:0:8}" == "137 80 78 71 13 10 26 10" ]] || return 1
  echo "$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] )) $(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))"
}

# size cell "W x H" in points of NAME for PROFILE from the size table
table_cell() {
  awk -F, -v name="$2" -v profile="$3" '
    /^#/ || NF == 0 { next }
    $1 == "name" { for (i = 2; i <= NF; i++) col[$i] = i; next }
    $1 == name && (profile in col) { print $(col[profile]); found = 1 }
    END { exit found ? 0 : 1 }' "$1"
}
