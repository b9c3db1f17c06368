#!/usr/bin/env bash
# The offline program played as a person plays it: from the mission list the
# training yard's row is clicked, a click goes through the briefing, the view
# is levelled and the player walks up to the pen and holds fire at the enemy,
# sweeping a little left and right, until the program reports that the enemy
# dies (its state lines on stdout, KESTRANE_STATE_STDOUT). Should the enemy
# kill the player first, F12 restarts the mission and the player tries again.
# The shots are in the mixed sound (SDL's disk driver). Pictures before and
# after are kept in build/test_artifacts/offline_play_{before,after}.png.
set -euo pipefail

run_dir=$1
title='^Raidfall$'
artifacts="$run_dir/../test_artifacts"
source "$(dirname "${BASH_SOURCE[0]}")/window_test_lib.sh"

loud_bytes() {
  [ -f audio.raw ] || { echo 0; return; }
  od -An -v -tu1 -w1 audio.raw | awk '$1 != 0 && $1 != 128 { n++ } END { print n + 0 }'
}
picture() {  # name
  mkdir -p "$artifacts"
  import -window "$wid" "$artifacts/offline_play_$1.png" || fail "no picture $1"
}
click() {  # x y
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
key() {  # key: held across a few 30 ms frames
  xdotool keydown --window "$wid" "$1"
  sleep "${2:-0.2}"
  xdotool keyup --window "$wid" "$1" 2>/dev/null || xdotool keyup "$1"
}
enemy_died() { grep -q '^state: human [0-9]* dying$' stdout; }
player_died() { [ "$(grep -c 'dying (player)' stdout)" -gt "$1" ]; }

KESTRANE_STATE_STDOUT=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  KESTRANE_MESSAGEBOX=stderr ./offline >"$work/stdout" 2>"$work/stderr" &
pid=$!
wid=""
for _ in $(seq 300); do
  wid=$(xdotool search --name "$title" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "offline ended before its window opened"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled 'Raidfall'"
timeout 10 xdotool windowfocus --sync "$wid" || true

# The opening gives way to the list; the training yard is its first row
# (the row's line at y 195, the name from x 280).
key Escape
sleep 1
click 320 185
click 320 300
for _ in $(seq 100); do grep -q '^state: mission 0, player' stdout && break; sleep 0.1; done
grep -q '^state: mission 0, player' stdout || fail "the training mission did not start"

# The player starts looking 30 degrees down: 120 pixels up at a quarter
# degree each level the view; then up to the pen.
approach() {
  sleep 0.5
  xdotool mousemove --window "$wid" 320 120
  sleep 0.3
  xdotool mousemove --window "$wid" 320 240
  key w 1.8
  sleep 0.3
}
approach
picture before
before=$(loud_bytes)

deaths=0
for round in $(seq 60); do
  xdotool mousedown 1
  for d in -3 -3 -3 -3 3 3 3 3 3 3 3 3 -3 -3 -3 -3; do
    xdotool mousemove --window "$wid" $((320 + d)) 240
    sleep 0.04
  done
  xdotool mouseup 1
  sleep 0.1
  enemy_died && break
  if player_died "$deaths"; then
    deaths=$((deaths + 1))
    [ "$deaths" -lt 4 ] || fail "the player died four times"
    sleep 0.5
    key F12
    approach
    continue
  fi
  if [ $((round % 6)) -eq 0 ]; then key r 0.1; sleep 1.8; fi
done
enemy_died || fail "the enemy did not die"
sleep 0.3
picture after
after=$(loud_bytes)
echo "$(grep -c . stdout) state lines; sound: $before loud bytes before firing, $after after"
sed 's/^/stdout: /' stdout
[ "$after" -gt $((before + 1000)) ] || fail "the shots are not in the mixed sound"

key Escape
sleep 0.5
key Escape
wait_end "$pid" 100 || fail "offline did not end on Escape in the mission list"
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -q '|' "$work/stderr"; then fail "a message box was shown"; fi
echo PASS
