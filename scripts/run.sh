#!/usr/bin/env bash
# Builds what the run folder needs (the programs, the sound library,
# config.dat and the data folder; not the tests) and starts one program from it:
#   scripts/run.sh online|offline|settings [arguments]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

program=${1:-online}
shift || true
case "$program" in
  online|offline|settings) ;;
  *) echo "usage: scripts/run.sh online|offline|settings [arguments]" >&2; exit 2 ;;
esac

kestrane_install_packages
KESTRANE_TARGET=run_folder_all kestrane_build
if [ ! -x "$KESTRANE_BUILD/run/$program" ]; then
  echo "$program is not built yet" >&2
  exit 1
fi
cd "$KESTRANE_BUILD/run"
exec "./$program" "$@"
