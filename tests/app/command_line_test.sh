#!/usr/bin/env bash
# korvalen --help and --version answer without a display, in the language the
# settings hold or, before one is stored, in the desktop's; wrong options are
# refused with a message and status 2, also without a display.
# Usage: command_line_test.sh VIEWER WORK_DIR
set -euo pipefail
viewer=$1
work=$2
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANGUAGE LC_ALL LC_MESSAGES LANG
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run STATUS ENV... -- ARGS...: runs the viewer with that environment.
run() {
  local expected=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do
    env+=("$1")
    shift
  done
  shift
  local status=0
  env "${env[@]}" "$viewer" "$@" > out.txt 2> err.txt || status=$?
  [ "$status" = "$expected" ] ||
    fail "korvalen $* (${env[*]}) ended with $status, not $expected: $(cat err.txt)"
}

# The first line of the help, by desktop locale, with nothing stored.
check_usage() {
  local want=$1
  shift
  run 0 "$@" -- --help
  head -n 1 out.txt | grep -qF "$want" || fail "$* --help starts with '$(head -n 1 out.txt)', not '$want'"
}
check_usage "Usage: korvalen [options] [project]" LANG=en_US.UTF-8
check_usage "Ús: korvalen [opcions] [projecte]" LANG=ca_ES.UTF-8
check_usage "Uso: korvalen [opciones] [proyecto]" LC_ALL=es_ES.UTF-8 LANG=ca_ES.UTF-8
check_usage "Erabilera: korvalen [aukerak] [proiektua]" LANG=eu_ES.UTF-8
check_usage "Usage: korvalen [options] [project]" LANG=de_DE.UTF-8
check_usage "Usage: korvalen [options] [project]" LANG=C LANGUAGE=ca

# Every option is described, each in the help's language.
run 0 LANG=en_US.UTF-8 -- -h
for option in -h --help -v --version --screenshot --add --render --output --size --extent; do
  grep -qE -- "(^| )$option([ ,]|$)" out.txt || fail "the help does not list $option: $(cat out.txt)"
done
grep -qF "Show this help and end." out.txt || fail "the help's own option is not described"
grep -qF "Project to open." out.txt || fail "the project argument is not described"
[ ! -s err.txt ] || fail "the help wrote errors: $(cat err.txt)"
[ ! -e config/Valmora/Korvalen.conf ] || fail "the help wrote the settings"

run 0 LANG=en_US.UTF-8 -- --version
grep -qxF "Korvalen version @PROJECT_VERSION@" out.txt || fail "the version reads '$(cat out.txt)'"
run 0 LANG=ca_ES.UTF-8 -- -v
grep -qxF "Korvalen versió @PROJECT_VERSION@" out.txt || fail "the Catalan version reads '$(cat out.txt)'"

# A stored choice wins over the desktop.
mkdir -p config/Valmora
printf '[General]\nIdioma=1\n' > config/Valmora/Korvalen.conf
check_usage "Uso: korvalen [opciones] [proyecto]" LANG=ca_ES.UTF-8
rm config/Valmora/Korvalen.conf

# Wrong command lines are answered before any window system is needed.
run 2 LANG=en_US.UTF-8 -- --frobnicate
grep -qF "Unknown option 'frobnicate'." err.txt || fail "no message for an unknown option: $(cat err.txt)"
grep -qF "Try 'korvalen --help'" err.txt || fail "no hint at --help: $(cat err.txt)"
run 2 LANG=eu_ES.UTF-8 -- --frobnicate
grep -qF "'frobnicate' aukera ezezaguna." err.txt || fail "the message is not in Basque: $(cat err.txt)"
run 2 LANG=en_US.UTF-8 -- --render
grep -qF -- "--render" err.txt || fail "a missing value is not named: $(cat err.txt)"
# The window system's own options are let through to it, not refused: the
# rendering runs (and fails on the missing project).
run 1 LANG=en_US.UTF-8 -- -platform offscreen --render "$work/none.pjk" --output map.png
grep -qF "$work/none.pjk" err.txt || fail "the missing project is not named: $(cat err.txt)"
run 2 LANG=en_US.UTF-8 -- -platform offscreen --frobnicate
grep -qF "Unknown option 'frobnicate'." err.txt || fail "no message for an unknown option: $(cat err.txt)"
echo "korvalen --help, --version and wrong options work without a display"
