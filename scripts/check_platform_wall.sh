#!/usr/bin/env bash
# The platform wall: outside platform/ and sndlite/ no source of the programs
# includes SDL, OpenGL (epoxy, GL, EGL, ImGui's SDL and OpenGL back ends),
# sockets, the thread library or dlopen headers. Tests and developer tools
# (tests/, tools/) stand outside the programs and may use them directly.
# Prints every breach and fails when there is one.
#   scripts/check_platform_wall.sh [source root]
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
pattern+='(SDL|SDL2/|epoxy/|GL/|GLES|EGL/|KHR/|backends/imgui_impl|imgui_impl'
pattern+='|sys/socket\.h|netinet/|arpa/|netdb\.h|poll\.h|sys/poll\.h|sys/select\.h|sys/epoll\.h'
pattern+='|pthread\.h|threads\.h|dlfcn\.h)'

mapfile -t sources < <(find . -path ./build -prune -o -path './build-*' -prune -o \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -type f -print |
  sed 's|^\./||' | grep -Ev '^(platform|sndlite|tests|tools|build[^/]*)/' | sort)
[ ${#sources[@]} -gt 0 ] || { echo "platform wall: no sources under $root" >&2; exit 1; }

if breaches=$(grep -nE "$pattern" "${sources[@]}"); then
  echo "platform wall broken (only platform/ and sndlite/ may include these):" >&2
  echo "$breaches" >&2
  exit 1
fi
echo "platform wall: ${#sources[@]} files, no breach"
