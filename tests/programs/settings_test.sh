#!/usr/bin/env bash
# The settings program in a real window under X: finds the dialog by its
# caption, binds a key, changes switches, the sensitivity and the name, saves,
# and checks the bytes of config.dat; Defaults followed by Quit leaves the
# file alone. A screenshot of the dialog is kept in test_artifacts/ beside
# the run folder.
#   settings_test.sh <run folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog_lib.sh"

run=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$run"/. "$work"/
cd "$work"
export KESTRANE_MESSAGEBOX=stderr

# The dialog gets an X server of its own.
start_x_server 1024x768x24

caption='KSTN 옵션  한글화:비공개(nw527)'
artifacts="$(dirname "$run")/test_artifacts"
wid=""

fail() {
  echo "FAIL: $*" >&2
  [ -f settings.log ] && sed 's/^/  settings: /' settings.log >&2
  exit 1
}

# Waits (at most 10 s) until a rectangle shows the same twice in a row.
wait_stable() {
  local last now
  last=$(region "$@")
  for _ in $(seq 30); do
    sleep 0.3
    now=$(region "$@")
    [ "$now" = "$last" ] && return 0
    last=$now
  done
  fail "the dialog kept changing at $1,$2"
}

start_settings() {
  ./settings >>settings.log 2>&1 &
  pid=$!
  find_dialog_window "$pid" 'KSTN' "$caption" settings
  timeout 10 xdotool windowfocus --sync "$wid" || true
}

wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "settings did not end"
  wait "$pid" || fail "settings ended with status $?"
  pid=""
}

bytes() { od -An -v -tu1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# Pixel rectangles: one dialog unit is two pixels.
forward_button="130 130 110 20"  # the KeyForward binding button
sensitivity_value="310 30 50 20"
blood_box="260 220 150 20"

# 1. No config.dat: the defaults are shown; bind Q to forward, blood off,
#    sensitivity 25 -> 23, save.
rm -f config.dat
start_settings
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "418x548" ] || fail "window is $geometry, not 418x548"
mkdir -p "$artifacts" && import -window "$wid" "$artifacts/settings_dialog.png" || true

click_and_wait 184 140 $forward_button  # shows PUSH KEY
before=$(region $forward_button)
xdotool keydown q
wait_change "$before" $forward_button  # shows Q
xdotool keyup q
click_and_wait 270 230 $blood_box
click_and_wait 280 40 $sensitivity_value
click_and_wait 280 40 $sensitivity_value
xdotool mousemove --window "$wid" 334 484 click 1  # save
wait_exit

expected="0 1 2 3 48 50 32 35 16 17 49 38 20 55 57 23 24 18 23 1 1 0 4 0 0 0"
expected+=" 118 97 118 111 122 117 100 111 100 111 0 0 0 0 0 0 0 0 0 0 0"
[ "$(bytes config.dat)" = "$expected" ] || fail "saved: $(bytes config.dat)"

# 2. Defaults then Quit: the file stays as it was.
cp config.dat saved.dat
start_settings
click_and_wait 334 444 $forward_button  # Q back to W
xdotool mousemove --window "$wid" 334 524 click 1  # quit
wait_exit
cmp -s config.dat saved.dat || fail "quit changed config.dat: $(bytes config.dat)"

# 3. Window mode and a name typed past the 20-byte limit.
start_settings
click_and_wait 270 160 260 150 150 20
name_box="260 370 150 20"
click_and_wait 404 380 $name_box  # the box takes the focus, the cursor at the end
before=$(region $name_box)
xdotool type --delay 30 "abcdefghijklmnop"
wait_change "$before" $name_box
wait_stable $name_box
xdotool mousemove --window "$wid" 334 484 click 1
wait_exit
name=$(dd if=config.dat bs=1 skip=26 count=21 2>/dev/null | tr -d '\0')
[ "$name" = "vavozudodoabcdefghij" ] || fail "name '$name'"
[ "$(od -An -tu1 -j19 -N1 config.dat | tr -d ' ')" = "0" ] || fail "window mode not saved"
[ "$(stat -c %s config.dat)" = "47" ] || fail "config.dat is not 47 bytes"
echo "settings: ok"
