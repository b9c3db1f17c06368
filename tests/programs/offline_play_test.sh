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
artifacts="$(cd "$run_dir/.." && pwd)/test_artifacts"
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
# Only the training yard is played: a click that reached another mission
# fails the test.
other_mission() { grep -q '^state: mission [1-9]' stdout; }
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
# degree each level the view. The player stays where it starts: walking to
# the marker ahead would win the mission.
approach() {
  sleep 0.5
  xdotool mousemove --window "$wid" 320 120
  sleep 0.3
  xdotool mousemove --window "$wid" 320 240
  sleep 0.3
}
approach
picture before
before=$(loud_bytes)

# Rounds of fire sweeping 6 degrees either way; the mission is lost after
# 60 s, so every 25 s (or when the player has died) F12 starts it afresh.
attempt_start=$SECONDS
attempts=1
deaths=0
while ! enemy_died; do
  xdotool mousedown 1
  for d in -4 -4 -4 -4 -4 -4 4 4 4 4 4 4 4 4 4 4 4 4 -4 -4 -4 -4 -4 -4; do
    xdotool mousemove --window "$wid" $((320 + d)) 240
    sleep 0.04
  done
  xdotool mouseup 1
  sleep 0.1
  other_mission && fail "a mission other than the training yard started"
  enemy_died && break
  if player_died "$deaths" || [ $((SECONDS - attempt_start)) -ge 25 ]; then
    player_died "$deaths" && deaths=$((deaths + 1))
    attempts=$((attempts + 1))
    [ "$attempts" -le 3 ] || fail "the enemy did not die in three attempts"
    sleep 0.5
    key F12
    approach
    attempt_start=$SECONDS
    continue
  fi
  # A new magazine from the reserve (R) now and then.
  if [ $((SECONDS % 5)) -eq 0 ]; then key r 0.1; sleep 1.8; fi
done
echo "the enemy died in attempt $attempts"
other_mission && fail "a mission other than the training yard started"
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
