#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: first an optimised
# build, then the same tests under AddressSanitizer and UBSan; then each fuzz
# target for a short while (FUZZ_SECONDS, default 20), so a new fault in a
# reader of user files is caught where it is made. Last it makes the Debian
# package of the optimised build, installs it on this machine, renders the
# sample project with the installed program and validates the installed
# desktop files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
for kind in release asan; do
  echo "== $kind build"
  scripts/build.sh "$kind"
  echo "== $kind tests"
  ctest --test-dir "build/$kind" --output-on-failure -j "$(nproc)"
done
echo "== fuzz targets"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
scripts/package-test.sh build/release
