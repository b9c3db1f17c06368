#!/usr/bin/env bash
# The online program from a copy of the run folder: with a preset network
# dialog it opens its 640 x 480 window, keeps running and ends on Escape; with
# no config.dat it shows "config data open failed" and opens no window;
# without the sound library it shows "dll load failed". Every model, texture
# and sound of the sample data loads (sound through SDL's disk driver).
set -euo pipefail

run_dir=$1
title='^Kestrane online test$'
source "$(dirname "${BASH_SOURCE[0]}")/window_test_lib.sh"

for preset in "role=server;public=0;port=0" "role=client;address=127.0.0.1;port=9"; do
  echo "== $preset"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    KESTRANE_MESSAGEBOX=stderr KESTRANE_NETDIALOG="$preset" ./online 2>"$work/stderr" &
  pid=$!
  check_main_window online

  # Focused as a user would, and the key sent to the window itself, so that
  # other tests' windows on the same display cannot take it. Held across a
  # few 30 ms frames: the frame reads key states, not key events.
  timeout 10 xdotool windowfocus --sync "$wid" || true
  # Held until the program ends, however few frames a loaded machine runs.
  xdotool keydown --window "$wid" Escape
  ended=0
  wait_end "$pid" 300 && ended=1
  # The window is gone by now; the key must still be released, or the next
  # program starts with Escape down.
  xdotool keyup --window "$wid" Escape 2>/dev/null || xdotool keyup Escape
  [ "$ended" -eq 1 ] || fail "online did not end on Escape"
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after a normal run, not 0"
  if xdotool search --name "$title" >/dev/null 2>&1; then fail "the window outlived the program"; fi
  if grep -q 'could not be loaded' "$work/stderr"; then fail "start-up left slots empty"; fi
  if grep -q '|' "$work/stderr"; then fail "a message box was shown"; fi
done

echo "== without the sound library"
mv libsndlite.so libsndlite.so.away
shows_box "without its sound library" 'dll load failed' \
  env KESTRANE_NETDIALOG="role=server;public=0;port=0" ./online
[ "$status" -eq 1 ] || fail "exit status $status without the sound library, not 1"
mv libsndlite.so.away libsndlite.so

echo "== without config.dat"
rm config.dat
shows_box "without config.dat" 'config data open failed' \
  env KESTRANE_NETDIALOG="role=server;public=0" ./online
[ "$status" -eq 1 ] || fail "exit status $status without config.dat, not 1"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "more than the box was printed"
if xdotool search --name "$title" >/dev/null 2>&1; then fail "a window was opened"; fi

echo "PASS"
