#!/usr/bin/env bash
# scripts/run.sh starts the viewer on the sample project unless the user names
# a project, passes the user's arguments on, and without a display renders the
# window to a picture. Usage: run_script_test.sh SOURCE_DIR VIEWER WORK_DIR
set -euo pipefail
source_dir=$1
viewer=$2
work=$3
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime" "$work/data"
sample="$source_dir/data/sample/valmora.pjk"
unset DISPLAY WAYLAND_DISPLAY

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A stand-in viewer that writes down its arguments, one a line.
cat > "$work/fake-viewer" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" > "$FAKE_ARGS"
EOF
chmod +x "$work/fake-viewer"

# arguments given to run.sh | arguments the viewer must receive (after --screenshot FILE)
check() {
  local given=$1 expected=$2
  local shot="$work/shot.png"
  # shellcheck disable=SC2086
  FAKE_ARGS="$work/args" KORVALEN_VIEWER="$work/fake-viewer" KORVALEN_SCREENSHOT="$shot" \
    "$source_dir/scripts/run.sh" $given > "$work/out"
  local got
  got=$(tr '\n' ' ' < "$work/args")
  [ "$got" = "$expected" ] || fail "run.sh $given gave the viewer '$got', not '$expected'"
}
check "" "--screenshot $work/shot.png $sample "
check "--add /data/x" "--screenshot $work/shot.png --add /data/x $sample "
check "--add /data/x mine.pjk" "--screenshot $work/shot.png --add /data/x mine.pjk "
check "--render a.pjk --output b.png" "--render a.pjk --output b.png "

# The real viewer: the picture is written, the script says where, and the
# sample project was opened (it is now the first recent project).
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" \
  KORVALEN_VIEWER="$viewer" KORVALEN_SCREENSHOT="$work/window.png" \
  "$source_dir/scripts/run.sh" > "$work/out"
grep -q "rendered to $work/window.png" "$work/out" || fail "run.sh did not say where the picture is"
[ -s "$work/window.png" ] || fail "no picture was written"
grep -rqF "$sample" "$work/config" || fail "the sample project was not opened"
grep -qF "valmora.pjk" "$work/data/recently-used.xbel" ||
  fail "the sample project is not in the desktop's recently used documents"
echo "run.sh opens the sample project"
