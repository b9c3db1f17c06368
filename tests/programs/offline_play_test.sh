#!/usr/bin/env bash
# The offline program played as a person plays it: from the mission list the
# training yard's row is clicked, a click goes through the briefing, the view
# is levelled and the player fires at the enemy in the pen, one aimed shot
# at a time, until the program reports that the enemy dies (its state lines
# on stdout, KESTRANE_STATE_STDOUT, which also give the player's aim and
# loaded rounds). Should the enemy kill the player first, F12 restarts the
# mission and the player tries again.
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
find_window offline
timeout 10 xdotool windowfocus --sync "$wid" || true

# The opening gives way to the list; the training yard is its first row
# (the row's line at y 195, the name from x 280).
key Escape
sleep 1
click 320 185
click 320 300
# Loading the mission takes many seconds on a loaded machine: a liveness
# bound.
for _ in $(seq 600); do
  grep -q '^state: mission 0, player' stdout && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^state: mission 0, player' stdout || fail "the training mission did not start"

# The program reports the living player's aim (tenths of a degree, pitch
# positive up), its loaded rounds and its aim error (the shots' spread, which
# each shot widens and each frame narrows) and the heading to the enemy on
# every change. Each frame it reads the
# pointer's offset from the window's centre (320, 240), turns the player a
# quarter degree a pixel and puts the pointer back at the centre.
aim() { grep '^state: player pitch' stdout | tail -n 1 | awk '{ print $4, $6, $8, $10, $12 }'; }
lines() { grep -c . stdout || true; }
xdotool mousemove --window "$wid" 320 240
eval "$(xdotool getmouselocation --shell)"
centre="$X $Y"
# Waits (a liveness bound) until the program has taken the pointer's offset,
# then until its state lines have moved on past count $1: the frame that read
# the offset echoes the aim after it.
taken() {
  local n
  for n in $(seq 600); do
    eval "$(xdotool getmouselocation --shell)"
    [ "$X $Y" = "$centre" ] && break
    kill -0 "$pid" 2>/dev/null || fail "offline ended"
    sleep 0.05
  done
  [ "$X $Y" = "$centre" ] || fail "the program did not take the pointer's offset"
  for n in $(seq 40); do
    [ "$(lines)" -gt "$1" ] && return 0
    sleep 0.05
  done
  return 0
}
# Turns the player until it looks level and toward the enemy (which moves
# about its pen): the pointer is moved by the remaining offset and the program's
# report of the new aim read back.
aim_ahead() {
  local n p y l e t dx dy
  for n in $(seq 60); do
    read -r p y l e t <<<"$(aim)"
    [ -n "$p" ] || fail "the program reported no aim"
    dy=$(( (p >= 0 ? p + 1 : p - 1) * 2 / 5 ))
    y=$((y - t))
    dx=$(( (y >= 0 ? y + 1 : y - 1) * 2 / 5 ))
    [ "$dx" -eq 0 ] && [ "$dy" -eq 0 ] && return 0
    count=$(lines)
    xdotool mousemove --window "$wid" $((320 - dx)) $((240 + dy))
    taken "$count"
    player_died "$deaths" && return 1
  done
  fail "the view did not settle level and ahead (aim $(aim))"
}
# Waits up to 60 s (a liveness bound) for the program's aim report to
# satisfy the awk condition $1 on the loaded rounds (l) and the aim error
# (e), or the enemy or the player to die.
wait_aim() {
  local n
  for n in $(seq 600); do
    aim | awk "{ l = \$3; e = \$4 } END { exit !($1) }" && return 0
    enemy_died && return 0
    player_died "$deaths" && return 0
    kill -0 "$pid" 2>/dev/null || fail "offline ended"
    sleep 0.1
  done
  fail "the player's aim did not come to $1 (aim $(aim))"
}

# The player starts looking 30 degrees down and stays where it starts:
# walking to the marker ahead would win the mission.
deaths=0
for _ in $(seq 600); do [ -n "$(aim)" ] && break; sleep 0.1; done
aim_ahead || true
picture before
before=$(loud_bytes)

# One shot at a time, each from a level view straight at the enemy's head
# once the spread of the last shot has narrowed to nothing: every shot hits.
# An empty magazine is reloaded (R). Should the enemy kill the player, F12
# starts the mission afresh (at most twice).
attempts=1
while ! enemy_died; do
  other_mission && fail "a mission other than the training yard started"
  if player_died "$deaths"; then
    deaths=$((deaths + 1))
    attempts=$((attempts + 1))
    [ "$attempts" -le 3 ] || fail "the enemy killed the player three times"
    starts=$(grep -c '^state: mission 0, player' stdout)
    xdotool keydown --window "$wid" F12
    for _ in $(seq 600); do
      [ "$(grep -c '^state: mission 0, player' stdout)" -gt "$starts" ] && break
      sleep 0.1
    done
    xdotool keyup --window "$wid" F12 2>/dev/null || xdotool keyup F12
    [ "$(grep -c '^state: mission 0, player' stdout)" -gt "$starts" ] || fail "F12 did not restart the mission"
    # The new player's first aim.
    for _ in $(seq 600); do
      sed -n '/^state: mission 0, player/h; /^state: player pitch/H; ${x; p}' stdout | grep -q '^state: player pitch' && break
      sleep 0.1
    done
    continue
  fi
  wait_aim 'e == 0'
  enemy_died && break
  player_died "$deaths" && continue
  aim_ahead || continue
  read -r _ _ loaded _ _ <<<"$(aim)"
  if [ "$loaded" -eq 0 ]; then
    # Held until the program reports the new magazine: each frame reads the
    # keys' state, and a loaded machine runs few frames.
    xdotool keydown --window "$wid" r
    wait_aim 'l > 0'
    xdotool keyup --window "$wid" r 2>/dev/null || xdotool keyup r
    continue
  fi
  xdotool mousedown 1
  wait_aim "l < $loaded"
  xdotool mouseup 1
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
