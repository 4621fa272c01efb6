#!/usr/bin/env bash
# Installs what is needed, builds, and starts the viewer on the sample project.
# Without a display it renders the window to a picture and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
viewer=build/release/app/korvalen
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$viewer" "$@"
fi
out="$PWD/build/korvalen-window.png"
QT_QPA_PLATFORM=offscreen "$viewer" --screenshot "$out" "$@"
echo "No display found: the viewer's window was rendered to $out"
