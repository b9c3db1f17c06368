#!/usr/bin/env bash
# The offline program from a copy of the run folder: it opens its 640 x 480
# window on the opening, keeps running, goes to the mission list on the first
# Escape and ends on the second, without any box; without config.dat or the
# sound library it shows its box and ends; a missing opening point file shows
# "point data open failed" and ends the program.
set -euo pipefail

run_dir=$1
title='^Raidfall$'
source "$(dirname "${BASH_SOURCE[0]}")/window_test_lib.sh"

# Held across a few 30 ms frames: the frame reads key states, not events.
press_escape() {
  xdotool keydown --window "$1" Escape
  sleep 0.2
  # The window may be gone by now; the key must still be released.
  xdotool keyup --window "$1" Escape 2>/dev/null || xdotool keyup Escape
}

echo "== opening, mission list, end"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" KESTRANE_MESSAGEBOX=stderr \
  ./offline 2>"$work/stderr" &
pid=$!
check_main_window offline

timeout 10 xdotool windowfocus --sync "$wid" || true
# The opening gives way to the mission list with a demo behind it.
press_escape "$wid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the first Escape ended the program instead of showing the list"
# In the mission list Escape ends the program.
press_escape "$wid"
wait_end "$pid" 100 || fail "offline did not end on Escape in the mission list"
pid=""
[ "$status" -eq 0 ] || fail "exit status $status after a normal run, not 0"
if xdotool search --name "$title" >/dev/null 2>&1; then fail "the window outlived the program"; fi
if grep -q '|' "$work/stderr"; then fail "a message box was shown"; fi

echo "== without the opening's point data"
mv data/map10/op.pd1 data/map10/op.pd1.away
shows_box "without the opening's point data" 'point data open failed' \
  env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./offline
mv data/map10/op.pd1.away data/map10/op.pd1

echo "== without the sound library"
mv libsndlite.so libsndlite.so.away
shows_box "without its sound library" 'dll load failed' ./offline
[ "$status" -eq 1 ] || fail "exit status $status without the sound library, not 1"
mv libsndlite.so.away libsndlite.so

echo "== without config.dat"
rm config.dat
shows_box "without config.dat" 'config data open failed' ./offline
[ "$status" -eq 1 ] || fail "exit status $status without config.dat, not 1"
if xdotool search --name "$title" >/dev/null 2>&1; then fail "a window was opened"; fi

echo "PASS"
