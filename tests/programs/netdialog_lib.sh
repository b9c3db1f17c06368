# Shared set-up of the network dialog tests, sourced with `run` set to the run
# folder: starts an X server of its own, then re-runs the test in a private
# network namespace (loopback up), so that our lobby service can listen on
# port 80 of 127.0.0.1 and the game can use fixed ports without meeting
# anything of the machine's; works in a copy of the run folder; and offers
# the helpers that drive the dialog with xdotool (dialog_lib.sh and its own)
# and the waits of program_lib.sh. Screenshots go to test_artifacts/ beside
# the run folder.
#
# The X server starts outside the namespace: inside it the server's abstract
# socket names are free, so it would take display 0 (or any other server's
# number) and replace that server's socket file. Clients inside reach it
# through the socket file.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../x_server.sh"
source "$here/program_lib.sh"
source "$here/dialog_lib.sh"
if [ -z "${KESTRANE_TEST_NETNS:-}" ]; then
  start_x_server 1024x768x24
  unshare -n env KESTRANE_TEST_NETNS=1 bash "$0" "$@" &
  test_pid=$!
  trap 'kill "$test_pid" 2>/dev/null' TERM INT
  status=0
  wait "$test_pid" || status=$?
  # A signal ends the wait early: the test's own clean-up still runs.
  while kill -0 "$test_pid" 2>/dev/null; do wait "$test_pid" || status=$?; done
  stop_x_server
  exit "$status"
fi
ip link set lo up

work=$(mktemp -d)
artifacts="$(dirname "$run")/test_artifacts"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # A program still shutting down gets a few seconds, then is killed: the
  # clean-up never waits without a bound.
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out "$work"/*.err "$work"/lobby.log; do
    [ -f "$f" ] && sed "s|^|$(basename "$f"): |" "$f" >&2
  done
  exit 1
}

cp -r "$run"/. "$work"/
cd "$work"
# Windowed: byte 19 of config.dat is fullScreen.
printf '\000' | dd of=config.dat bs=1 seek=19 conv=notrunc status=none
echo 127.0.0.1 >lobby.txt
export KESTRANE_MESSAGEBOX=stderr KESTRANE_LOG_STDOUT=1 SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"

dialog_caption='KSTN ONLINE TEST - NETWORK DIALOG'
main_title='^Kestrane online test$'
wid=""

# Starts our lobby service on port 80 with the given options.
lobby_pid=""
start_lobby() {
  "$run/../tools/lobby_service" "$@" >>lobby.log 2>&1 &
  lobby_pid=$!
  pids+=("$lobby_pid")
  wait_line lobby.log 'listening on port 80' || fail "the lobby service did not start"
}
stop_lobby() {
  kill "$lobby_pid" 2>/dev/null || true
  wait "$lobby_pid" 2>/dev/null || true
}

# Starts ./online as `name` ($1) with the environment assignments that
# follow; sets `pid`.
start_online() {
  local name=$1
  shift
  env "$@" ./online >"$name.out" 2>"$name.err" &
  pid=$!
  pids+=("$pid")
}

# The network dialog of process $1, once it is drawn, with the keyboard
# focus; sets `wid`.
find_dialog() {
  find_dialog_window "$1" 'KSTN ONLINE' "$dialog_caption" online
  focus_window "$wid"
}

# Gives window $1 the keyboard focus and waits until the X server says it
# has it. Keys are then typed on the keyboard itself (XTEST), as a person
# types: a key sent to a window that lacks the focus reaches it as a bare
# event, and when the focus does arrive the window's toolkit trues up its
# keyboard from the server's real key state, dropping a Ctrl it was sent.
focus_window() {
  for _ in $(seq 30); do
    timeout 1 xdotool windowfocus --sync "$1" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window $1 never got the keyboard focus"
}

click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# Replaces the text of the edit box at $1,$2 (its rectangle $3..$6) with $7.
type_into() {
  focus_window "$wid"
  click_and_wait "$1" "$2" "$3" "$4" "$5" "$6"  # the box takes the focus
  xdotool key --delay 40 ctrl+a BackSpace
  local before
  before=$(region "$3" "$4" "$5" "$6")
  xdotool type --delay 40 "$7"
  wait_change "$before" "$3" "$4" "$5" "$6"
  sleep 0.3
}

# Ends the main window of process $1 with Escape (held until it ends, at
# most $2 tenths of a second); sets `status`.
escape_main_window() {
  local main=""
  for _ in $(seq 300); do
    main=$(xdotool search --pid "$1" --name "$main_title" 2>/dev/null | head -n1 || true)
    [ -n "$main" ] && break
    sleep 0.1
  done
  [ -n "$main" ] || fail "no main window"
  focus_window "$main"
  xdotool keydown --window "$main" Escape
  local ended=0
  wait_end "$1" "$2" && ended=1
  # The window is gone: the key is released on the display.
  timeout 5 xdotool keyup Escape || true
  [ "$ended" -eq 1 ] || fail "online did not end on Escape"
}

# The lobby's list as the game asks for it.
lobby_list() {
  exec 5<>/dev/tcp/127.0.0.1/80
  printf 'GET /~tallowby/kstnolt/slsv.cgi HTTP/1.0\r\n\r\n' >&5
  timeout 10 cat <&5 || true
  exec 5<&-
}

screenshot() {
  mkdir -p "$artifacts" && import -window "$wid" "$artifacts/$1.png" || true
}

# Control positions in pixels (one dialog unit is two pixels).
address_box="10 30 480 24"
port_box="380 80 110 24"
list_button="10 120 180 40"
status_text="10 170 480 30"
server_list="10 210 480 170"
