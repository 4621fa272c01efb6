#!/usr/bin/env bash
# package-test.sh [BUILD_DIR]: makes the Debian package of a build (default
# build/release), installs it with apt-get, renders the sample project with
# the installed /usr/bin/korvalen without a display, and validates the
# installed desktop entry and metainfo. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

echo "== package"
rm -f "$build"/korvalen_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/korvalen_*.deb)
dpkg-deb --field "$deb"

echo "== install $deb"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -q --reinstall "$(realpath "$deb")"

echo "== render the sample with the installed program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  /usr/bin/korvalen --render data/sample/valmora.pjk --output "$work/valmora.png" --size 800x600
[ -s "$work/valmora.png" ] && head -c 8 "$work/valmora.png" | grep -q PNG ||
  { echo "the installed korvalen wrote no PNG" >&2; exit 1; }
env -u DISPLAY /usr/bin/korvalen --version
/usr/bin/tervex --help > /dev/null
[ -s /usr/share/korvalen/ajuda.pdf ] || { echo "the manual is not installed" >&2; exit 1; }

echo "== validate the desktop files"
desktop-file-validate /usr/share/applications/example.valmora.Korvalen.desktop
appstreamcli validate --no-net /usr/share/metainfo/example.valmora.Korvalen.metainfo.xml
echo "the package installs and runs"
