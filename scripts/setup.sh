#!/usr/bin/env bash
# Shared set-up of the two README commands: installs the Debian packages that
# are missing, configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail

KESTRANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KESTRANE_BUILD=${KESTRANE_BUILD:-$KESTRANE_ROOT/build}

# The one clang-format release the format check accepts.
KESTRANE_CLANG_FORMAT_VERSION=14

KESTRANE_PACKAGES=(
  g++ cmake ninja-build pkg-config libgtest-dev "clang-format-$KESTRANE_CLANG_FORMAT_VERSION"
  libsdl2-dev libepoxy-dev libstb-dev libsdl2-ttf-dev fonts-vlgothic
  libsdl2-mixer-dev libimgui-dev libx11-dev fonts-nanum libgl1-mesa-dri
  xvfb xauth xfonts-base xdotool imagemagick
)

kestrane_install_packages() {
  local missing=()
  local p
  for p in "${KESTRANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# KESTRANE_TARGET, when set, builds only those targets (a list separated by
# spaces) and what they need. Warnings are errors unless KESTRANE_WERROR=OFF:
# both README commands configure the build folder the same way, so neither
# undoes the other's work.
kestrane_build() {
  local werror=${KESTRANE_WERROR:-ON}
  local target=()
  if [ -n "${KESTRANE_TARGET:-}" ]; then
    local t
    for t in $KESTRANE_TARGET; do target+=(--target "$t"); done
  fi
  cmake -S "$KESTRANE_ROOT" -B "$KESTRANE_BUILD" -G Ninja -DKESTRANE_WERROR="$werror" "$@" >/dev/null
  cmake --build "$KESTRANE_BUILD" --parallel "$(nproc)" "${target[@]}"
}
