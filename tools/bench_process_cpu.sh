#!/usr/bin/env bash
# bench_process_cpu.sh: CPU time of a whole `online` process, all its threads,
# per second of wall time, while it shows a screen and nobody touches it.
#
#   tools/bench_process_cpu.sh [run folder] [seconds] [foreground|background]
#
# Starts the program as a server (no lobby) from a scratch copy of the run
# folder on its own Xvfb, lets it settle for 3 s, then reads its utime + stime
# from /proc over the given seconds (default 10). "foreground" puts the pointer
# over its window, so it has the focus and draws its map list every frame;
# "background" moves the pointer away, so it only runs its frames. A benchmark:
# started by hand, never by CTest.
set -euo pipefail
run=${1:-build/run}
seconds=${2:-10}
mode=${3:-foreground}
run=$(cd "$run" && pwd)
scratch=$(mktemp -d)
trap 'kill $program $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
cp -r "$run"/. "$scratch"/
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$scratch/display")"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cd "$scratch"
KESTRANE_NETDIALOG="role=server;port=$port;public=0" SDL_AUDIODRIVER=dummy ./online >/dev/null 2>&1 &
program=$!
sleep 3
if [ "$mode" = foreground ]; then xdotool mousemove 320 240; else xdotool mousemove 1000 760; fi
sleep 1
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
c0=$(cpu); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu); t1=$(date +%s.%N)
threads=$(ls "/proc/$program/task" | wc -l)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v n="$threads" -v m="$mode" \
  'BEGIN { printf "online server, map list, %s: %.3f cores (%.1f %% of one core), %d threads\n", m, (c1-c0)/hz/(t1-t0), 100*(c1-c0)/hz/(t1-t0), n }'
