#!/usr/bin/env bash
# make-screenshot.sh [VIEWER]: writes docs/korvalen.png, the picture of the
# viewer shown in README.md: the sample project in English, drawn on an X
# server started with xvfb-run (or offscreen when xvfb-run is missing), with
# settings kept in a temporary folder. VIEWER defaults to the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
viewer=${1:-build/release/app/korvalen}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/Valmora" "$home/runtime" "$home/data"
chmod 700 "$home/runtime"
printf '[General]\nIdioma=3\n' >"$home/config/Valmora/Korvalen.conf"
export XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data"
run=()
if command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1600x1000x24")
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
"${run[@]}" "$viewer" --screenshot "$PWD/docs/korvalen.png" "$PWD/data/sample/valmora.pjk"
echo "wrote docs/korvalen.png"
