# A private X server for one test or one test run, so that no other test's
# windows, pointer or focus can get in the way.
#
# Sourced: `start_x_server [WxHxD]` starts Xvfb on a display number of its own choosing
# (-displayfd: the server picks a free number and reports it once it accepts
# connections), exports DISPLAY, and ends the script with an error when the
# server did not start; `stop_x_server` ends it. The server also ends when the
# shell that started it ends (parent-death signal), even if it is killed.
# Must not be called in a subshell, whose end would end the server.
# -noreset matters: without it the server resets whenever its last client
# leaves (between two xdotool calls, or once a test's programs have quit), and
# a program that connects during the reset may wait in XOpenDisplay for ever
# or never see its window mapped.
#
# Run: `bash tests/x_server.sh command [arguments]` runs the command under a
# server of its own and returns its status.

x_server_pid=""
x_server_dir=""

start_x_server() {
  local screen=${1:-1280x1024x24}
  x_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-x.XXXXXX")
  setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$x_server_dir/display" >"$x_server_dir/log" 2>&1 &
  x_server_pid=$!
  local n="" i
  # A liveness bound, not a timing assumption: Xvfb reports within a second
  # even on a loaded machine.
  for i in $(seq 600); do
    if [ -s "$x_server_dir/display" ] && [ "$(tail -c 1 "$x_server_dir/display" | od -An -c | tr -d ' ')" = '\n' ]; then
      n=$(head -n 1 "$x_server_dir/display")
      break
    fi
    kill -0 "$x_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! [[ "$n" =~ ^[0-9]+$ ]] || ! kill -0 "$x_server_pid" 2>/dev/null || [ ! -S "/tmp/.X11-unix/X$n" ]; then
    echo "FAIL: the X server did not start:" >&2
    cat "$x_server_dir/log" >&2 || true
    stop_x_server
    exit 1
  fi
  export DISPLAY=":$n"
  unset XAUTHORITY
}

stop_x_server() {
  if [ -n "$x_server_pid" ]; then
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
    x_server_pid=""
  fi
  if [ -n "$x_server_dir" ]; then
    rm -rf "$x_server_dir"
    x_server_dir=""
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  [ $# -gt 0 ] || { echo "usage: x_server.sh command [arguments]" >&2; exit 2; }
  start_x_server
  trap stop_x_server EXIT
  trap 'exit 143' TERM INT
  "$@"
  exit $?
fi
