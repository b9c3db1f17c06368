#!/usr/bin/env bash
# bench_server_cpu.sh: CPU time of a whole `online` server process, all its
# threads, per second of wall time, while its window is in the background:
# idle (no client) or with N clients joined, each one a real `online` client;
# or, with "foreground" for the clients, alone with the focus, drawing its map
# list every frame.
#
#   tools/bench_server_cpu.sh [run folder] [seconds] [clients|foreground]
#
# Every program runs from its own scratch copy of the run folder on a private
# Xvfb. Without clients a client that reaches no server holds the focus, so
# the server runs its frames without drawing. Prints the threads that used
# time and the total. A benchmark: started by hand, never by CTest.
set -euo pipefail
run=$(cd "${1:-build/run}" && pwd)
seconds=${2:-10}
clients=${3:-0}
where="in the background"
if [ "$clients" = foreground ]; then clients=0 where="in the foreground"; fi
scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$scratch/display")"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
start() {  # folder, dialog settings
  mkdir -p "$scratch/$1"
  cp -r "$run"/. "$scratch/$1"/
  (cd "$scratch/$1" && KESTRANE_NETDIALOG="$2" SDL_AUDIODRIVER=dummy exec ./online >/dev/null 2>&1) &
  pids+=($!)
}
start server "role=server;port=$port;public=0"
server=${pids[-1]}
sleep 2
if [ "$clients" = 0 ] && [ "$where" != "in the foreground" ]; then
  start decoy "role=client;address=127.0.0.1;port=9"
fi
for i in $(seq 1 "$clients"); do start "client$i" "role=client;address=127.0.0.1;port=$port"; done
sleep 4
server=$(pgrep -P "$server" online || echo "$server")
ticks=$(getconf CLK_TCK)
declare -A before
for t in /proc/"$server"/task/*; do before[$t]=$(awk '{ print $14 + $15 }' "$t/stat"); done
t0=$(date +%s.%N)
sleep "$seconds"
t1=$(date +%s.%N)
total=0
for t in /proc/"$server"/task/*; do
  used=$(( $(awk '{ print $14 + $15 }' "$t/stat") - ${before[$t]:-0} ))
  total=$((total + used))
  [ "$used" -gt 0 ] && echo "  thread $(cat "$t/comm"): $used ticks"
done
awk -v c="$total" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v n="$clients" -v w="$where" \
  'BEGIN { printf "online server %s, %d clients: %.1f %% of one core (all threads)\n", w, n, 100 * c / hz / (t1 - t0) }'
