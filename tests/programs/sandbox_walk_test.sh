#!/usr/bin/env bash
# The sandbox from a copy of the run folder: a scripted walk with keys sent to
# its window moves the own human (its start position and heading and its end
# position, printed by the sandbox) and changes the picture (its own F11
# screenshots, compared). The root window is captured beside them; all
# pictures stay in the test's folder, which is kept and named when the test
# fails.
set -euo pipefail

run_dir=$1
held=""
source "$(dirname "${BASH_SOURCE[0]}")/sandbox_test_lib.sh"
release_input() {
  for key in $held; do xdotool keyup "$key" 2>/dev/null || true; done
}

open_sandbox 'own human at' human 1 --report

# Keys go to the window itself and are held for a number of the sandbox's
# frames (it reports them with --report): the frame reads key states, not key
# events, and a loaded machine runs fewer frames in the same time.
press() {  # key
  timeout 10 xdotool windowfocus --sync "$wid" || true
  held="$held $1"
  xdotool keydown --window "$wid" "$1"
}
release() {  # key
  # The window may be gone by now (Escape); the key is released all the same.
  xdotool keyup --window "$wid" "$1" 2>/dev/null || xdotool keyup "$1" 2>/dev/null || true
  held=${held% $1}
}
hold_frames() {  # key frames (a multiple of 10)
  press "$1"
  wait_line stdout "key $1 held $2 frames" 600 "$pid" || fail "$1 was not held for $2 frames"
  release "$1"
}
# F11 writes sandbox_<n>.png; held until it is there.
shot() {  # n
  press F11
  for _ in $(seq 300); do [ -s "sandbox_$1.png" ] && break; sleep 0.1; done
  release F11
  [ -s "sandbox_$1.png" ] || fail "no picture sandbox_$1.png"
  import -window root "root_$1.png" || true
}

wait_line stdout 'sandbox: frame 30$' 600 "$pid" || fail "the sandbox ran no 30 frames"  # the human lands
shot 1
hold_frames w 50
hold_frames d 20
shot 2

press Escape
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
release Escape
if kill -0 "$pid" 2>/dev/null; then fail "the sandbox did not end on Escape"; fi
set +e; wait "$pid"; status=$?; set -e
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

read -r x0 y0 z0 yaw < <(sed -n 's/.*own human at \([-0-9.]*\) \([-0-9.]*\) \([-0-9.]*\) yaw \([-0-9.]*\).*/\1 \2 \3 \4/p' stdout)
read -r x1 y1 z1 < <(sed -n 's/.*own human ended at \([-0-9.]*\) \([-0-9.]*\) \([-0-9.]*\),.*/\1 \2 \3/p' stdout)
echo "from ($x0, $y0, $z0) facing $yaw to ($x1, $y1, $z1)"
moved=$(awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" 'BEGIN { print sqrt((c-a)^2 + (d-b)^2) }')
awk -v m="$moved" 'BEGIN { exit !(m > 2.0) }' || fail "the human moved only $moved"
# Forward first (yaw 0 looks along +z: forward is (sin yaw, cos yaw)), then a
# step to the right ((cos yaw, -sin yaw)).
ahead=$(awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" -v y="$yaw" \
  'BEGIN { print (c-a)*sin(y) + (d-b)*cos(y) }')
right=$(awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" -v y="$yaw" \
  'BEGIN { print (c-a)*cos(y) - (d-b)*sin(y) }')
awk -v m="$ahead" 'BEGIN { exit !(m > 1.5) }' || fail "no walk forward ($ahead)"
awk -v m="$right" 'BEGIN { exit !(m > 0.3) }' || fail "no step to the right ($right)"

changed=$(compare -metric AE sandbox_1.png sandbox_2.png null: 2>&1 || true)
echo "pixels changed: $changed of 307200"
[[ "$changed" =~ ^[0-9]+$ ]] || fail "cannot compare the pictures: $changed"
[ "$changed" -gt 10000 ] || fail "the picture hardly changed"

passed=1
echo "PASS"
