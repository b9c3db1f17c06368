#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test: unit tests,
# rendering and sound tests, and the whole-program tests under Xvfb; then the
# whole unit suite under the address and undefined-behaviour sanitizers with
# asserts on, and the online suite under the thread sanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

kestrane_install_packages

echo "== format"
# One formatter version for everyone: another release formats the same code
# differently and would fail this step on code nobody changed.
clang_format=clang-format-$KESTRANE_CLANG_FORMAT_VERSION
if ! command -v "$clang_format" >/dev/null ||
  ! "$clang_format" --version | grep -q "clang-format version $KESTRANE_CLANG_FORMAT_VERSION\."; then
  echo "FAIL: $clang_format (clang-format $KESTRANE_CLANG_FORMAT_VERSION) is needed for the format check" >&2
  exit 1
fi
mapfile -t sources < <(cd "$KESTRANE_ROOT" && git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
  (cd "$KESTRANE_ROOT" && "$clang_format" --dry-run -Werror "${sources[@]}")
fi

echo "== build"
KESTRANE_WERROR=ON kestrane_build

# One private X server for the tests that open windows on the shared display;
# the whole-program and window tests start servers of their own.
source "$KESTRANE_ROOT/tests/x_server.sh"
start_x_server
trap stop_x_server EXIT

echo "== tests"
# A test that skips itself cannot fail: every skip fails the run.
kestrane_ctest() {  # build folder, ctest arguments
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/kestrane-ctest.XXXXXX")
  local status=0
  ctest --test-dir "$@" --output-on-failure --parallel "$(nproc)" --timeout 300 --no-tests=error \
    2>&1 | tee "$log" || status=$?
  if grep -q '\*\*\*Skipped\|\[  SKIPPED \]' "$log"; then
    echo "FAIL: tests skipped themselves:" >&2
    grep '\*\*\*Skipped\|\[  SKIPPED \]' "$log" >&2
    status=1
  fi
  rm -f "$log"
  return "$status"
}
kestrane_ctest "$KESTRANE_BUILD"

# The whole unit suite once more under the address and undefined-behaviour
# sanitizers, with asserts on: the tests named "Malformed" or "Hostile" feed
# malformed files and messages, the network tests garbage, oversize frames and
# random payloads to real sockets. The whole-program tests run once, above.
echo "== unit tests under the address and undefined-behaviour sanitizers"
KESTRANE_WERROR=ON KESTRANE_BUILD="$KESTRANE_BUILD-sanitize" kestrane_build -DKESTRANE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  kestrane_ctest "$KESTRANE_BUILD-sanitize" -LE '^programs$'

# The online suite, whose tests start the transport's threads (connection,
# queue, stress, hostile-peer, session and game tests), once more under the
# thread sanitizer. Only the online test program and what it needs are built.
# The first data race a test meets ends it with an error.
echo "== online tests under the thread sanitizer"
KESTRANE_WERROR=ON KESTRANE_BUILD="$KESTRANE_BUILD-tsan" KESTRANE_TARGET=test_online \
  kestrane_build -DKESTRANE_TSAN=ON
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  kestrane_ctest "$KESTRANE_BUILD-tsan" -L '^online$'
