#!/usr/bin/env bash
# The sandbox with a standing enemy 6 units ahead (--target): the fire button
# held down in its window shoots at it. The world relays its own shots
# (loopback hooks), so the bullet hits the target, which the sandbox reports;
# the sound library's mixed output (SDL's disk driver) is silent before the
# first shot and holds the shots after it; one of the sandbox's own F11
# pictures taken during the hits shows blood around the target (against one
# before firing).
# That picture is kept in build/test_artifacts/sandbox_fire.png; the test's
# folder is kept and named when the test fails.
set -euo pipefail

run_dir=$1
artifacts="$run_dir/../test_artifacts"
source "$(dirname "${BASH_SOURCE[0]}")/sandbox_test_lib.sh"
release_input() { xdotool mouseup 1 2>/dev/null || true; }

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
open_sandbox 'target at' target 1 --target --report

# Bytes of the mixed output that are not silence (the disk driver writes the
# device's samples as they are mixed, silence included).
loud_bytes() {
  [ -f audio.raw ] || { echo 0; return; }
  od -An -v -tu1 -w1 audio.raw | awk '$1 != 0 && $1 != 128 { n++ } END { print n + 0 }'
}

# The own human lands (the sandbox counts its frames with --report).
wait_line stdout 'sandbox: frame 30$' 600 "$pid" || fail "the sandbox ran no 30 frames"
before=$(loud_bytes)
echo "sound before firing: $before loud bytes of $(stat -c %s audio.raw 2>/dev/null || echo 0)"

# F11 writes sandbox_<n>.png; held until it is there.
shot() {  # n
  xdotool keydown --window "$wid" F11
  for _ in $(seq 600); do [ -s "sandbox_$1.png" ] && break; sleep 0.05; done
  xdotool keyup --window "$wid" F11 2>/dev/null || true
  [ -s "sandbox_$1.png" ] || fail "no picture sandbox_$1.png"
}
# Pixels of the picture's middle (the target's upper body) that are clearly
# red: blood (dimmed by the fog at the target's distance). The crosshair's red
# is in both pictures.
red_pixels() {
  convert "$1" -crop 200x240+220+120 +repage \
    -fx '(r - g > 0.2 && r - b > 0.2) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}

timeout 10 xdotool windowfocus --sync "$wid" || true
shot 1
# The pointer rests at the window's middle, where the game keeps the cursor,
# so that the aim does not move. The fire button is held (the own weapon is
# fully automatic) until a bullet has hit, and the picture is taken a few
# frames later, while the blood flies.
xdotool mousemove --window "$wid" 320 240
xdotool mousedown --window "$wid" 1
for _ in $(seq 1500); do grep -q 'target hit' stdout && break; sleep 0.02; done
grep -q 'target hit' stdout || fail "no shot hit the target"
# Blood lives under a second: on a loaded machine one picture may come too
# late, so up to five are taken while the button stays held and the hits go
# on, and the reddest counts.
red_before=$(red_pixels sandbox_1.png)
red_after=-1
for n in 2 3 4 5 6; do
  sleep 0.1  # the drops fly clear of the head
  shot "$n"
  red=$(red_pixels "sandbox_$n.png")
  if [ "$red" -gt "$red_after" ]; then
    red_after=$red
    mkdir -p "$artifacts" && cp "sandbox_$n.png" "$artifacts/sandbox_fire.png"
  fi
  [ "$red_after" -gt $((red_before + 50)) ] && break
done
xdotool mouseup --window "$wid" 1
echo "red pixels around the target: $red_before before firing, $red_after while hitting"
sleep 0.5

after=$(loud_bytes)
echo "sound after firing: $after loud bytes"

timeout 10 xdotool windowfocus --sync "$wid" || true
xdotool keydown --window "$wid" Escape
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
xdotool keyup --window "$wid" Escape 2>/dev/null || xdotool keyup Escape 2>/dev/null || true
if kill -0 "$pid" 2>/dev/null; then fail "the sandbox did not end on Escape"; fi
set +e; wait "$pid"; status=$?; set -e
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

sed -n 's/^sandbox: //p' stdout
[ "$before" -eq 0 ] || fail "the output was not silent before the shot"
[ "$after" -gt 1000 ] || fail "the shot is not in the mixed output ($after loud bytes)"
read -r hp0 < <(sed -n 's/.*target at .*, hp \(-\?[0-9]*\).*/\1/p' stdout)
read -r hp1 < <(sed -n 's/.*target hit, hp \(-\?[0-9]*\).*/\1/p' stdout | tail -n 1)
[ "$hp1" -lt "$hp0" ] || fail "the target kept its hit points ($hp0 -> $hp1)"
[ "$red_after" -gt $((red_before + 50)) ] || fail "no blood in the picture of the hit"

passed=1
echo "PASS"
