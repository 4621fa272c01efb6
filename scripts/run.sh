#!/usr/bin/env bash
# Installs what is needed, builds, and starts the viewer on the sample project
# data/sample/valmora.pjk, or on the project named among the arguments; every
# argument given is passed on. Without a display it renders the window to a
# picture and says where.
#
# KORVALEN_VIEWER=program skips installing and building and starts that
# program instead; KORVALEN_SCREENSHOT=file names the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ -z "${KORVALEN_VIEWER:-}" ]; then
  scripts/install-deps.sh
  scripts/build.sh release
fi
viewer=${KORVALEN_VIEWER:-$root/build/release/app/korvalen}

# A project named by the user wins; options that take a value skip it.
names_project=no
batch=no
skip_value=no
for arg in "$@"; do
  if [ "$skip_value" = yes ]; then
    skip_value=no
    continue
  fi
  case "$arg" in
    --render) names_project=yes; batch=yes; skip_value=yes ;;
    --screenshot) batch=yes; skip_value=yes ;;
    --add|--output|--size|--extent) skip_value=yes ;;
    -*) ;;
    *) names_project=yes ;;
  esac
done
args=("$@")
if [ "$names_project" = no ]; then
  # The viewer resolves a relative project path against its own folder.
  args+=("$root/data/sample/valmora.pjk")
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$viewer" "${args[@]}"
fi
# Pictures asked for by the user (--render, --screenshot) need no display.
if [ "$batch" = yes ]; then
  QT_QPA_PLATFORM=offscreen exec "$viewer" "${args[@]}"
fi
out=${KORVALEN_SCREENSHOT:-$root/build/korvalen-window.png}
QT_QPA_PLATFORM=offscreen "$viewer" --screenshot "$out" "${args[@]}"
echo "No display found: the viewer's window was rendered to $out"
