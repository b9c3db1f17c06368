# Helpers for the tests that drive a dialog window with xdotool, sourced:
# `find_dialog_window` finds a program's dialog and waits until it is drawn;
# `region` hashes a rectangle of it; `wait_change` and `click_and_wait` wait
# until a rectangle shows something else. They work on the window `wid` and
# end the test through the test's own `fail`.

# The window of process $1 whose name matches $2, once it is there (at most
# a minute: a program's start on a loaded machine) and drawn; checks that its
# caption is $3; sets `wid`. $4 names the program for the failures.
find_dialog_window() {  # pid name caption program
  local colours=0
  wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --all --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$1" 2>/dev/null || fail "$4 ended before its dialog opened"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no $4 dialog"
  [ "$(xdotool getwindowname "$wid")" = "$3" ] || fail "caption '$(xdotool getwindowname "$wid")'"
  # Drawn once the window holds more than the plain face colour.
  for _ in $(seq 300); do
    colours=$(import -window "$wid" -format '%k' info: 2>/dev/null || echo 0)
    [ "${colours:-0}" -gt 20 ] && break
    sleep 0.1
  done
  [ "${colours:-0}" -gt 20 ] || fail "the dialog was not drawn"
}

# Hash of a rectangle of the dialog (pixels, window coordinates).
region() {  # x y w h
  timeout 10 import -window "$wid" -crop "$3x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits (at most 10 s) until a rectangle no longer shows $1.
wait_change() {  # before x y w h
  local before=$1
  shift
  for _ in $(seq 100); do
    [ "$(region "$@")" != "$before" ] && return 0
    sleep 0.1
  done
  fail "the dialog did not change at $1,$2"
}

# Clicks at $1,$2 and waits until the rectangle $3..$6 changes.
click_and_wait() {  # x y rx ry rw rh
  local before
  before=$(region "$3" "$4" "$5" "$6")
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  wait_change "$before" "$3" "$4" "$5" "$6"
}
