# Shared set-up of the window tests, sourced after `run_dir` and `title` are
# set: a copy of the run folder as the working folder (removed at the end,
# with the program `pid` stopped), `fail`, a windowed config.dat, the waits of
# program_lib.sh, `find_window`, `check_main_window` and `shows_box`; the
# program runs on an X server of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program_lib.sh"
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT
start_x_server
fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && cat "$work/stderr" >&2; exit 1; }

cp -r "$run_dir"/. "$work"/
cd "$work"
if xdotool search --name "$title" >/dev/null 2>&1; then fail "a window of that title exists already"; fi

# Windowed: byte 19 of config.dat is fullScreen.
printf '\000' | dd of=config.dat bs=1 seek=19 conv=notrunc status=none

# Waits up to 30 s for the window titled $title of process $pid (the program
# $1), which must not end meanwhile; sets $wid.
find_window() {
  local n w
  wid=""
  for n in $(seq 300); do
    wid=$(xdotool search --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "$1 ended before its window opened"
    sleep 0.1
  done
  # What the X server holds instead, for the log.
  for w in $(xdotool search --name . 2>/dev/null | head -n 20); do
    echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null || true)"
  done
  fail "no window titled '$title'"
}

# The window of process $pid (the program $1), found (`wid`), with a 640 x
# 480 client area, and the program still running a second later.
check_main_window() {  # program
  local geometry
  find_window "$1"
  geometry=$(xdotool getwindowgeometry "$wid")
  echo "$geometry"
  grep -q 'Geometry: 640x480' <<<"$geometry" || fail "client area is not 640x480"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$1 did not keep running"
}

# Runs the program (the command that follows, the program last, its message
# boxes on standard error) in the case $1 that it cannot start in, and checks
# that it ends within 10 s showing the box "error|$2"; sets `status`.
shows_box() {  # case box command...
  local case=$1 box=$2
  shift 2
  KESTRANE_MESSAGEBOX=stderr "$@" 2>"$work/stderr" &
  pid=$!
  wait_end "$pid" 100 || fail "$(basename "${!#}") did not end $case"
  pid=""
  grep -qx "error|$box" "$work/stderr" || fail "no '$box' box"
}
