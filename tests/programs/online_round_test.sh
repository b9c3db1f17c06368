#!/usr/bin/env bash
# A server and two client `online` processes from one copy of the run folder,
# on a free port of 127.0.0.1, with preset network dialogs: the server starts,
# the first client connects and joins, and the server's message log (written
# to standard output with KESTRANE_LOG_STDOUT=1) shows the join; the client's
# log shows the server's greeting. With the second client the server starts a
# round by itself, and both clients load its map and learn their teams.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program_lib.sh"

run_dir=$1
work=$(mktemp -d)
server_pid=""
client_pid=""
second_pid=""
cleanup() {
  for p in $second_pid $client_pid $server_pid; do
    if kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
  stop_x_server
}
trap cleanup EXIT
start_x_server
fail() {
  echo "FAIL: $*" >&2
  for f in server.out server.err client.out client.err second.out second.err; do
    [ -f "$work/$f" ] && sed "s/^/$f: /" "$work/$f" >&2
  done
  exit 1
}

cp -r "$run_dir"/. "$work"/
cd "$work"
# Windowed: byte 19 of config.dat is fullScreen.
printf '\000' | dd of=config.dat bs=1 seek=19 conv=notrunc status=none

port=$(free_dialog_port)
[ -n "$port" ] || fail "no free port"
echo "port $port"

# Starts ./online as $1 (its output in $1.out and $1.err) with the dialog
# preset $2; sets `pid`.
start_online() {  # name preset
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" KESTRANE_MESSAGEBOX=stderr \
    KESTRANE_LOG_STDOUT=1 KESTRANE_NETDIALOG="$2" ./online >"$1.out" 2>"$1.err" &
  pid=$!
}

# Each wait is for a line of a process that must go on running: a program
# that ended is reported at once; the 60 s bound only catches a hang (a loaded
# machine can take many seconds to start a program and compile its shaders).
start_online server "role=server;public=0;port=$port;maxplayers=4"
server_pid=$pid
wait_line server.out '^log: start server!$' 600 "$server_pid" || fail "the server did not start"

start_online client "role=client;address=127.0.0.1;port=$port"
client_pid=$pid
wait_line client.out '^log: connected!$' 600 "$client_pid" || fail "the client did not connect"
wait_line server.out ' join$' 600 "$server_pid" || fail "the server's log shows no join"
wait_line client.out '^log: max players:4 / time limit:' 600 "$client_pid" || fail "the client got no greeting"
joined=$(grep ' join$' server.out | head -n 1)
grep -qx -- "$joined" client.out || fail "the client's log lacks '$joined'"
kill -0 "$server_pid" 2>/dev/null || fail "the server ended"
kill -0 "$client_pid" 2>/dev/null || fail "the client ended"
echo "$joined"

start_online second "role=client;address=127.0.0.1;port=$port"
second_pid=$pid
wait_line server.out '^log: START - ' 600 "$server_pid" || fail "the server started no round"
wait_line client.out '^log: START - ' 600 "$client_pid" || fail "the first client entered no round"
wait_line second.out '^log: START - ' 600 "$second_pid" || fail "the second client entered no round"
start=$(grep '^log: START - ' server.out | head -n 1)
grep -qx -- "$start" client.out || fail "the first client's round is not '$start'"
wait_line client.out '^log: you are \(RED\|BLUE\) team$' 600 "$client_pid" || fail "client.out names no team"
wait_line second.out '^log: you are \(RED\|BLUE\) team$' 600 "$second_pid" || fail "second.out names no team"
teams=$(cat client.out second.out | grep -c '^log: you are \(RED\|BLUE\) team$')
[ "$(grep -h '^log: you are' client.out second.out | sort -u | wc -l)" -eq 2 ] ||
  fail "both clients are on one team ($teams lines)"
sleep 1
for p in $server_pid $client_pid $second_pid; do
  kill -0 "$p" 2>/dev/null || fail "a process ended during the round"
done
if grep -q '|' server.err client.err second.err; then fail "a message box was shown"; fi
echo "$start"
echo "PASS"
