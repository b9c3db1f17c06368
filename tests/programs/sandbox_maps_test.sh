#!/usr/bin/env bash
# Every map of the map table through the sandbox, from a copy of the run
# folder: each starts through its briefing and map start, places its twelve
# humans and runs 100 frames, with message boxes written to standard error
# (any box fails the test, as does a nonzero exit). Four maps run at a time;
# the output of every map stays in the test's folder, which is kept and named
# when the test fails.
set -euo pipefail

run_dir=$1
# The folders of the map table's rows, in row order.
maps="1 3 5 9 2 14 10 15 12 13 7d 4d 16"
source "$(dirname "${BASH_SOURCE[0]}")/sandbox_test_lib.sh"
export KESTRANE_MESSAGEBOX=stderr

run_map() {  # map
  set +e
  timeout 60 "$sandbox" "$1" --frames 100 >"out_$1" 2>"err_$1"
  echo $? >"status_$1"
}

running=0
for map in $maps; do
  run_map "$map" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge 4 ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
# The maps' runs only: the X server is a child of this shell too.
for p in $pids; do wait "$p" || true; done
pids=""

failures=0
for map in $maps; do
  status=$(cat "status_$map" 2>/dev/null || echo none)
  problem=""
  if [ "$status" != 0 ]; then
    problem="exit status $status"
  elif grep -Eq '^[A-Za-z ]+\|' "err_$map"; then
    problem="a message box: $(grep -E '^[A-Za-z ]+\|' "err_$map" | head -n 3 | tr '\n' ' ')"
  elif ! grep -q ': 12 humans,' "out_$map"; then
    problem="not twelve humans"
  elif grep -Eq ' 0 weapons,| 0 articles,' "out_$map"; then
    problem="no weapons or no articles on the ground"
  elif ! grep -q 'own human ended at' "out_$map"; then
    problem="did not run to its end"
  fi
  if [ -n "$problem" ]; then
    echo "map $map: $problem" >&2
    sed "s/^/  out: /" "out_$map" >&2 || true
    sed "s/^/  err: /" "err_$map" >&2 || true
    failures=$((failures + 1))
  else
    sed -n 's/^sandbox: map \(.*\)$/\1/p' "out_$map"
  fi
done
[ "$failures" -eq 0 ] || fail "$failures of the maps failed"

passed=1
echo "PASS"
