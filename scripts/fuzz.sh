#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the libFuzzer targets of tests/fuzz
# with clang into build/fuzz (only the libraries they need) and runs each
# target for SECONDS (default 20), one per core at a time, over a copy of its
# seed corpus, so the seeds in the repository stay as they are. Fails when a target finds a crash, a
# leak, a hang or runs out of memory; the input that did it is kept in
# build/fuzz/findings/ (see "Fuzzing" in the README for what to do with it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true

scripts/install-deps.sh --fuzz

flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
       -DKORVALEN_FUZZ=ON
       # clang warns of things GCC does not; the GCC builds keep the warnings errors.
       -DKORVALEN_WERROR=OFF)
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/fuzz -G Ninja "${flags[@]}" >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target korvalen_fuzz_targets

bin=build/fuzz/tests/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$bin"/*_fuzz; do
    targets+=("$(basename "$program")")
  done
fi

findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets' own folders go in here too, so even a crashed run leaves none behind.
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1
# One target runs per core at a time; each still gets its full SECONDS.
run_target() {
  local target=$1 corpus="$work/$1"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  local options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
                 -artifact_prefix="$findings/$target-")
  local dict=tests/fuzz/dict/$target.dict
  [ -f "$dict" ] && options+=(-dict="$dict")
  local rc=0
  "$bin/$target" "${options[@]}" "$corpus" > "$work/$target.log" 2>&1 || rc=$?
  echo "$rc" > "$work/$target.status"
}
jobs_max=$(nproc)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do
    wait -n || true
  done
  run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  printf '== %s (%s s) ' "$target" "$seconds"
  if [ "$(cat "$work/$target.status" 2>/dev/null)" = 0 ]; then
    grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" |
      sed 's/.*: */runs: /' || echo
  else
    echo "FAILED"
    tail -n 60 "$work/$target.log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that found a fault: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
