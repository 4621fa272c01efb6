#!/usr/bin/env bash
# Runs every damaged file of DATA through the real programs: projects through
# `korvalen --render`, grids, bitmaps and ASCII grids through the tervex tool.
# A program may refuse a file (status 1) or draw what it can (status 0), but
# must never crash, hang or report a sanitizer error. The cases in DATA/pending
# still bring a program down and are left out until that is mended.
# Usage: damaged_files_test.sh DATA KORVALEN TERVEX WORK
set -uo pipefail
data=$1
viewer=$2
tervex=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime" "$work/data" "$work/out"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
export QT_QPA_PLATFORM=offscreen
# A sanitizer's report ends the program with a status of its own, never 0 or 1.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:exitcode=86"
out=$work/out
failures=0
# A reader that believes an absurd header must not fill the disk: past 1 GiB
# a file write ends the program (SIGXFSZ), which counts as a failure.
ulimit -f 1048576

# run CASE PROGRAM ARGS...: the program must end with status 0 or 1, in time,
# without a sanitizer report.
run() {
  local name=$1
  shift
  local status=0
  timeout 120 "$@" > "$work/stdout" 2> "$work/stderr" || status=$?
  local problem=""
  if [ "$status" = 124 ]; then
    problem="did not end within 120 s"
  elif [ "$status" != 0 ] && [ "$status" != 1 ]; then
    problem="ended with status $status"
  elif grep -Eq 'runtime error:|AddressSanitizer|LeakSanitizer' "$work/stderr"; then
    problem="sanitizer report"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $(basename "$1") $problem" >&2
    tail -n 30 "$work/stderr" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name (status $status)"
  fi
}

shopt -s nullglob
for file in "$data"/*.pjk; do
  name=$(basename "$file" .pjk)
  run "$name" "$viewer" --render "$file" --output "$out/$name.png" --size 200x150
done
for file in "$data"/*.dat; do
  name=$(basename "$file" .dat)
  run "$name" "$tervex" info "$file"
  run "$name" "$tervex" colour "$file" "$out/$name.bmp"
  run "$name" "$tervex" relief "$file" "$out/${name}_relief.bmp"
done
for file in "$data"/*.bmp; do
  run "$(basename "$file" .bmp)" "$tervex" info "$file"
done
for file in "$data"/*.asc; do
  name=$(basename "$file" .asc)
  run "$name" "$tervex" import-ascii "$file" "$out/$name.dat"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures damaged file runs failed" >&2
  exit 1
fi
