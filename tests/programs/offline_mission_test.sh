#!/usr/bin/env bash
# Offline missions played as a person plays them, with xdotool only: the
# training yard chosen from the list, its briefing clicked through, the
# player walking forward to the marker wins it (the orange chain banner,
# then the result screen's green "W I N"); back in the list the add-on list
# shows the sample add-ons, the night yard is chosen and started, and left
# idle its timer loses it (the red banner and the result's red "DEFEAT").
# Screenshots of each step are kept in the folder the test started in.
set -euo pipefail

run_dir=$1
title='^Raidfall$'
shots=$(pwd)
source "$(dirname "${BASH_SOURCE[0]}")/window_test_lib.sh"

shot() { import -window "$wid" "$work/$1.png"; cp "$work/$1.png" "$shots/offline_mission_$1.png"; }

# Pixels of the window in the rectangle w x h + x + y whose colour matches
# the awk test on r, g, b (0-255).
count_pixels() {
  import -window "$wid" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk -v test="$5" '
      {
        r = $1; g = $2; b = $3
        if ((test == "orange" && r > 200 && g > 80 && g < 170 && b < 70) ||
            (test == "red" && r > 200 && g < 70 && b < 70) ||
            (test == "green" && g > 200 && r < 90 && b < 90)) n++
      }
      END { print n + 0 }'
}

# Waits up to $6 tenths of a second for at least 20 matching pixels.
wait_pixels() {
  local i
  for i in $(seq "$6"); do
    kill -0 "$pid" 2>/dev/null || fail "offline ended while waiting for $5 pixels"
    [ "$(count_pixels "$1" "$2" "$3" "$4" "$5")" -ge 20 ] && return 0
    sleep 0.1
  done
  return 1
}

# A click as the list acts on it: the button held across a few frames, then
# released.
click_at() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" KESTRANE_MESSAGEBOX=stderr \
  ./offline 2>"$work/stderr" &
pid=$!
find_window offline
timeout 10 xdotool windowfocus --sync "$wid" || true
sleep 1
xdotool keydown --window "$wid" Return
sleep 0.2
xdotool keyup --window "$wid" Return
sleep 1

echo "== the training yard, won by walking to its marker"
# Row 0 of the list: its line at y 195, the name from x 280.
click_at 300 183
shot briefing
# The briefing's click starts the mission; the pointer stays on the centre,
# where the game puts it, so the player's view does not turn.
click_at 320 240
sleep 1
xdotool keydown --window "$wid" w
wait_pixels 60 245 520 50 orange 150 || { shot no_win_banner; fail "no win banner after walking"; }
xdotool keyup --window "$wid" w
shot win_banner
wait_pixels 60 140 520 50 green 200 || { shot no_result; fail "no W I N on the result screen"; }
shot win_result

echo "== an add-on, lost by its timer"
click_at 320 240
sleep 1
# The list switch below the rows, then the add-on list's second row (the
# night yard; the crate depot sorts first).
click_at 300 450
shot addon_list
click_at 300 213
shot addon_briefing
click_at 320 240
# Ten seconds of standing still.
wait_pixels 100 245 460 50 red 250 || { shot no_defeat_banner; fail "no defeat banner"; }
shot defeat_banner
wait_pixels 60 140 520 50 red 200 || { shot no_defeat_result; fail "no DEFEAT on the result screen"; }
shot defeat_result

click_at 320 240
xdotool keydown --window "$wid" Escape
sleep 0.2
xdotool keyup --window "$wid" Escape 2>/dev/null || true
wait_end "$pid" 100 || fail "offline did not end on Escape in the mission list"
pid=""
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
if grep -q '|' "$work/stderr"; then fail "a message box was shown"; fi
echo "PASS"
