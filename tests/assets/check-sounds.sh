#!/usr/bin/env bash
# The four sounds decode, are mono 44.1 kHz, are audible without clipping, are short
# where they answer a tap, and the music is a small loop whose ends are silent, so the
# jump from its end back to its start makes no click.
# usage: check-sounds.sh BUILT_ASSETS
set -uo pipefail
source "$(dirname "$0")/lib.sh"
dir=$1/common/sounds
command -v sox >/dev/null || { echo "FAIL: sox is needed (scripts/deps)" >&2; exit 1; }

# a field of sox's stat effect over the whole file or over a trim window
stat_of() { sox "$1" -n ${3:+trim $3} stat 2>&1 | awk -F: -v k="$2" '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
between() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

#        file               type  shortest longest
sounds=("normal_button.mp3 mp3   0.03     0.3"
        "cutting.wav       wav   0.05     0.6"
        "egg.mp3           mp3   0.05     0.6"
        "main_game_bg.mp3  mp3   15       30")
for row in "${sounds[@]}"; do
  read -r name type shortest longest <<<"$row"
  f=$dir/$name
  if ! soxi "$f" >/dev/null 2>&1; then
    fail "$name is missing or does not decode"
    continue
  fi
  check '[[ "$(soxi -t "$f")" == "$type" ]]' "$name is not $type but $(soxi -t "$f")"
  check '[[ "$(soxi -c "$f")" == 1 && "$(soxi -r "$f")" == 44100 ]]' \
    "$name is $(soxi -c "$f") channels at $(soxi -r "$f") Hz, not mono 44.1 kHz"
  length=$(soxi -D "$f")
  check 'between "$length" "$shortest" "$longest"' "$name lasts $length s, not $shortest to $longest s"
  peak=$(stat_of "$f" "Maximum amplitude")
  rms=$(stat_of "$f" "RMS +amplitude")
  check 'between "$peak" 0.2 0.98' "$name peaks at $peak: too quiet or clipping"
  check 'between "$rms" 0.02 1' "$name is nearly silent (RMS $rms)"
done

music=$dir/main_game_bg.mp3
if soxi "$music" >/dev/null 2>&1; then
  length=$(soxi -D "$music")
  # An MP3 decodes with a little encoder silence at both ends, so look past it: the music
  # must fade in from its first sound (not start at full level) and be silent at its end.
  start=$(sox "$music" -n silence 1 0 0.1% trim 0 0.005 stat 2>&1 | awk -F: '/Maximum amplitude/ { print $2 + 0 }')
  end=$(sox "$music" -n reverse trim 0 0.1 stat 2>&1 | awk -F: '/Maximum amplitude/ { print $2 + 0 }')
  check 'between "$start" 0 0.3' "the music starts at full level ($start in its first 5 ms), the loop would click"
  check 'between "$end" 0 0.01' "the music is still sounding at its end ($end), the loop would click"
  # No silent hole inside the loop: every second has sound.
  for ((s = 0; s < ${length%.*}; s++)); do
    level=$(stat_of "$music" "RMS +amplitude" "$s 1")
    check 'between "$level" 0.01 1' "the music is silent from $s s to $((s + 1)) s"
  done
  size=$(stat -c %s "$music")
  check '[[ $size -lt 600000 ]]' "the music takes $size bytes; keep the loop small"
fi

finish
