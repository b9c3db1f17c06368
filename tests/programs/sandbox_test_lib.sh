# Shared set-up of the sandbox tests, sourced after `run_dir` is set: the
# sandbox's path, a copy of the run folder as the working folder (removed
# when the test passed, kept and named when it failed), `fail`, the waits of
# program_lib.sh and `open_sandbox`; the sandbox runs on an X server of its
# own. At the end the test's `release_input` runs where it defines one, then
# the sandbox `pid` and the processes of `pids` are stopped.
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program_lib.sh"

sandbox="$run_dir/../tools/sandbox"
title='^Kestrane sandbox$'
work=$(mktemp -d)
pid=""
pids=""
wid=""
passed=0
cleanup() {
  if declare -F release_input >/dev/null; then release_input; fi
  for p in $pid $pids; do
    if kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  if [ "$passed" -eq 1 ]; then rm -rf "$work"; else echo "pictures and output kept in $work" >&2; fi
  stop_x_server
}
trap cleanup EXIT
start_x_server
fail() {
  echo "FAIL: $*" >&2
  for f in stdout stderr; do [ -f "$work/$f" ] && sed "s/^/$f: /" "$work/$f" >&2; done
  exit 1
}

[ -x "$sandbox" ] || fail "no sandbox at $sandbox"
cp -r "$run_dir"/. "$work"/
cd "$work"

# Starts the sandbox with the arguments after $1 and $2, its output in
# stdout and stderr, and waits for its window and for the line $1 telling
# where it placed $2; sets `pid` and `wid`.
open_sandbox() {  # line what arguments...
  local line=$1 what=$2
  shift 2
  if xdotool search --name "$title" >/dev/null 2>&1; then fail "a window of that title exists already"; fi
  "$sandbox" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 200); do
    wid=$(xdotool search --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && grep -q "$line" "$work/stdout" && break
    kill -0 "$pid" 2>/dev/null || fail "the sandbox ended before its window opened"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled 'Kestrane sandbox'"
  grep -q "$line" "$work/stdout" || fail "the sandbox placed no $what"
}
