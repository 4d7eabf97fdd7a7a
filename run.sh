#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor with the given files.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh build >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the editor on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a build/bin/MivoEditor "$@"
fi
exec build/bin/MivoEditor "$@"
