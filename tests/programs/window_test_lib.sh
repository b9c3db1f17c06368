# Shared set-up of the window tests, sourced after `run_dir` and `title` are
# set: a copy of the run folder as the working folder (removed at the end,
# with the program `pid` stopped), `fail`, a windowed config.dat and
# `wait_end`; the program runs on an X server of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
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

# Waits up to $2 tenths of a second for process $1 to end; sets $status.
wait_end() {
  local n
  for n in $(seq "$2"); do
    if ! kill -0 "$1" 2>/dev/null; then
      set +e; wait "$1"; status=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to 30 s for the window titled $title of process $pid, which must
# not end meanwhile; sets $wid.
find_window() {
  local n
  wid=""
  for n in $(seq 300); do
    wid=$(xdotool search --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "$1 ended before its window opened"
    sleep 0.1
  done
  fail "no window titled '$title'"
}
