#!/usr/bin/env bash
# A round fought by two debug bots between separate `online` processes, and
# its replay. Under an X server of its own, a server and two clients (each in
# its own copy of the run folder) meet on a free port of 127.0.0.1. The
# server's cmd.txt turns the automatic round start off (F5) and starts and
# stops recording (F6); each client's turns its debug bot on (F5). The server
# starts the duel map with a click in its map list. The logs
# (KESTRANE_LOG_STDOUT=1) must show a kill text and a winner within the
# round's time limit, and the recording the bots' shots, the server's hits
# and the death within 5000 frames of the round start. Then `online r` in the
# server's folder plays
# replay.dat back: its log shows the recorded lines in the server's order,
# then "replay end", and the program stays up.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program_lib.sh"

run_dir=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do
    if kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
    wait "$p" 2>/dev/null || true
  done
  stop_x_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*/*.out "$work"/*/*.err; do
    [ -f "$f" ] && tail -n 60 "$f" | sed "s|^|$(basename "$(dirname "$f")")/$(basename "$f"): |" >&2
  done
  exit 1
}

start_x_server
echo "display $DISPLAY"

# A copy of the run folder, windowed, with the player name $2 and cmd.txt $3.
make_folder() {
  mkdir -p "$work/$1"
  cp -r "$run_dir"/. "$work/$1"/
  # Byte 19 of config.dat is fullScreen, bytes 26-46 the name.
  printf '\000' | dd of="$work/$1/config.dat" bs=1 seek=19 conv=notrunc status=none
  head -c 21 /dev/zero | dd of="$work/$1/config.dat" bs=1 seek=26 conv=notrunc status=none
  printf '%s' "$2" | dd of="$work/$1/config.dat" bs=1 seek=26 conv=notrunc status=none
  printf '%b' "$3" >"$work/$1/cmd.txt"
}
make_folder server "" 'auto\nrec\n'
make_folder alice alice 'bot\n'
make_folder bob bob 'bot\n'

port=$(free_dialog_port)
[ -n "$port" ] || fail "no free port"
echo "port $port"

# Starts `online` in folder $1 with the dialog preset $2 (empty: none) and
# extra arguments; the log goes to $1/online.out.
start() {
  local folder=$1 preset=$2
  shift 2
  (cd "$work/$folder" &&
    exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$folder/audio.raw" \
      KESTRANE_MESSAGEBOX=stderr KESTRANE_LOG_STDOUT=1 KESTRANE_NETDIALOG="$preset" \
      ./online "$@" >"$work/$folder/online.out" 2>"$work/$folder/online.err") &
  pids+=($!)
  last_pid=$!
}

# The window of process $1.
window_of() {
  local wid=""
  for _ in $(seq 600); do
    wid=$(xdotool search --all --pid "$1" --name 'Kestrane online test' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window of process $1"
  echo "$wid"
}

# Presses key $2 in window $1 with the window focused.
press() {
  timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.2
  xdotool keydown --window "$1" "$2"
  sleep 0.2
  xdotool keyup --window "$1" "$2"
  sleep 0.1
}

# Presses key $2 in window $1 until log $3 shows line $4 (a preset runs at
# most once every 100 frames).
press_until() {
  for _ in 1 2 3 4 5 6; do
    press "$1" "$2"
    wait_line "$3" "$4" 20 && return 0
  done
  return 1
}

start server "role=server;public=0;port=$port;maxplayers=4;timelimit=150"
server_pid=$last_pid
wait_line "$work/server/online.out" '^log: start server!$' 600 "$server_pid" ||
  fail "the server did not start"
server_win=$(window_of "$server_pid")
press_until "$server_win" F5 "$work/server/online.out" '^log: auto off$' ||
  fail "the server's F5 did not turn the automatic start off"
press_until "$server_win" F6 "$work/server/online.out" '^log: record start$' ||
  fail "the server did not start recording"

# The windows side by side, so that the server's map list gets the click.
for who in alice bob; do
  start "$who" "role=client;address=127.0.0.1;port=$port"
  pid=$last_pid
  wait_line "$work/server/online.out" "^log: $who join$" || fail "$who did not join"
  win=$(window_of "$pid")
  if [ "$who" = alice ]; then xdotool windowmove "$win" 660 0; else xdotool windowmove "$win" 0 520; fi
  press_until "$win" F5 "$work/$who/online.out" '^log: debug bot mode on$' ||
    fail "$who's bot is not on"
done

# The duel map, row 3 of the map list: rows start 250 pixels down, 30 apart.
xdotool windowraise "$server_win" 2>/dev/null || true
timeout 10 xdotool windowfocus --sync "$server_win" 2>/dev/null || true
started=0
for _ in 1 2 3 4 5; do
  xdotool mousemove --window "$server_win" 300 352
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  if wait_line "$work/server/online.out" '^log: START - DUEL team death match$' 20; then started=1; break; fi
done
[ "$started" = 1 ] || fail "the server started no duel"
for who in alice bob; do
  wait_line "$work/$who/online.out" '^log: START - DUEL team death match$' || fail "$who entered no round"
done

# The round's time limit bounds the frames: 150 s, 5000 frames.
wait_line "$work/server/online.out" '^log: \(red\|blue\) team was wiped out - \(RED\|BLUE\) team win$' 1700 ||
  fail "no team won within the round"
winner=$(grep -m 1 'team was wiped out' "$work/server/online.out")
kill_line=$(grep -m 1 '^log: \(alice killed bob\|bob killed alice\)$' "$work/server/online.out" || true)
[ -n "$kill_line" ] || fail "the server's log names no kill"
echo "$kill_line"
echo "$winner"
# The clients' copies of the texts are still on their way when the server
# logs them.
for who in alice bob; do
  wait_line "$work/$who/online.out" "^${kill_line}\$" || fail "$who's log lacks '$kill_line'"
  wait_line "$work/$who/online.out" "^${winner}\$" || fail "$who's log lacks '$winner'"
done
sleep 4  # the round's end returns everybody to the menu
press_until "$server_win" F6 "$work/server/online.out" '^log: record end$' ||
  fail "the server did not stop recording"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
pids=()
[ -s "$work/server/replay.dat" ] || fail "no replay.dat"
echo "replay.dat: $(stat -c %s "$work/server/replay.dat") bytes"
# The recording holds what the server relayed and decided: the bots' shots,
# the hits and the death, the death within the round's 5000 frames.
python3 - "$work/server/replay.dat" <<'PY' || fail "the recording shows no fight"
import struct, sys
data = open(sys.argv[1], "rb").read()
at, shots, hits, shooters, start, death = 0, 0, 0, set(), None, None
while at + 7 <= len(data):
    time, length, kind = struct.unpack_from("<IHB", data, at)
    payload = data[at + 7:at + 7 + length]
    at += 7 + length
    if kind in (17, 30):
        shots += 1
        if kind == 17: shooters.add(payload[25])
    elif kind == 18: hits += 1
    elif kind == 10 and start is None: start = time
    elif kind == 21 and death is None: death = time
print(f"shots {shots} by humans {sorted(shooters)}, hits {hits}, round start {start} ms, first death {death} ms")
assert at == len(data) and shots > 0 and hits > 0
assert start is not None and death is not None and 0 <= death - start <= 5000 * 30
PY

# What the replay must show: the server's broadcast lines after "record start".
sed -n '/^log: record start$/,/^log: record end$/p' "$work/server/online.out" |
  grep -E '^log: (START - |alice killed|bob killed|alice died|bob died|(red|blue) team was wiped)' >"$work/expected" || true
[ -s "$work/expected" ] || fail "nothing to compare"

start server "" r
replay_pid=$last_pid
out="$work/server/online.out"
# A loaded machine takes many seconds to start a program: the wait ends as
# soon as the program does.
if ! wait_line "$out" '^log: replay start$' 600 "$replay_pid"; then
  # Where a playback that never starts stands, for the report.
  if kill -0 "$replay_pid" 2>/dev/null && command -v gdb >/dev/null; then
    timeout 30 gdb -p "$replay_pid" -batch -ex 'thread apply all bt' 2>&1 | sed 's/^/replay stack: /' >&2 || true
  fi
  sed 's/^/replay stderr: /' "$work/server/online.err" >&2 || true
  fail "the replay did not start"
fi
wait_line "$out" '^log: replay end$' 1700 || fail "the replay did not end"
grep -E '^log: <[0-9]{4}-[0-9]{2}/[0-9]{2}-[0-9]{2}:[0-9]{2} start of record>$' "$out" >/dev/null ||
  fail "the replay shows no start marker"
grep -E '^log: <[0-9]{4}-[0-9]{2}/[0-9]{2}-[0-9]{2}:[0-9]{2} end of record>$' "$out" >/dev/null ||
  fail "the replay shows no end marker"
sed -n '/start of record>$/,/^log: replay end$/p' "$out" | grep -Fx -f "$work/expected" >"$work/replayed" || true
diff "$work/expected" "$work/replayed" >&2 || fail "the replay's lines differ from the server's"
[ "$(tail -n 1 "$out")" = "log: replay end" ] || fail "lines after 'replay end': $(tail -n 1 "$out")"
sleep 2
kill -0 "$replay_pid" 2>/dev/null || fail "the replay program ended"
if grep -q '|' "$work"/*/online.err; then fail "a message box was shown"; fi
cat "$work/replayed"
echo "PASS"
