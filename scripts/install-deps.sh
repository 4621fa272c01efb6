#!/usr/bin/env bash
# Installs every package needed to build, run and test Korvalen on Debian 12.
# With --fuzz also what the fuzz targets need.
# Idempotent: when everything is already installed it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  libqt6svg6 libqt6opengl6-dev qt6-l10n-tools libgl-dev
  libgdal-dev gdal-bin gdal-data
  libgeos-dev
  libarchive-dev
  libgtest-dev libgmock-dev googletest libglib2.0-dev
  xvfb xauth
  fonts-dejavu-core
  dpkg-dev desktop-file-utils appstream shared-mime-info man-db
)

# scripts/fuzz.sh (install-deps.sh --fuzz) builds its targets with clang and libFuzzer.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
