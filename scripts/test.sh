#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test: unit tests,
# rendering and sound tests, and the whole-program tests under Xvfb; then the
# hostile-input tests under the address and undefined-behaviour sanitizers and
# the transport's tests under the thread sanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

kestrane_install_packages

echo "== format"
mapfile -t sources < <(cd "$KESTRANE_ROOT" && git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
  (cd "$KESTRANE_ROOT" && clang-format --dry-run -Werror "${sources[@]}")
fi

echo "== build"
KESTRANE_WERROR=ON kestrane_build

# One private X server for the tests that open windows.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

echo "== tests"
ctest --test-dir "$KESTRANE_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300

# The tests that feed malformed files and messages run once more under the
# address and undefined-behaviour sanitizers: tests named "Malformed" or
# "Hostile", and the network tests that feed garbage, oversize frames, wrong
# lengths and random payloads to real sockets and to the message decoders.
echo "== hostile input under sanitizers"
KESTRANE_WERROR=ON KESTRANE_BUILD="$KESTRANE_BUILD-sanitize" kestrane_build -DKESTRANE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$KESTRANE_BUILD-sanitize" -R 'Malformed|Hostile|Garbage|RandomPayloads|Oversize|WrongLengths|RangeChecked|NetFraming|NetPeers' --output-on-failure \
  --parallel "$(nproc)" --timeout 300 --no-tests=ignore

# The transport's threads once more under the thread sanitizer: its connection,
# queue, stress and hostile-peer tests (the suites named Net...). Only the
# online test program and what it needs are built. The first data race a test
# meets ends it with an error.
echo "== transport threads under the thread sanitizer"
KESTRANE_WERROR=ON KESTRANE_BUILD="$KESTRANE_BUILD-tsan" KESTRANE_TARGET=test_online \
  kestrane_build -DKESTRANE_TSAN=ON
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$KESTRANE_BUILD-tsan" -R '^Net[A-Z]' --output-on-failure \
  --parallel "$(nproc)" --timeout 300 --no-tests=error
