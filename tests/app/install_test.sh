#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the tree works on
# its own: both programs start without LD_LIBRARY_PATH (their run path finds
# the two libraries), the viewer renders the installed sample project
# without a display, the manual is a PDF, the man pages format, and the
# desktop entry, metainfo and MIME types pass the desktop's own tools.
# Usage: install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LD_LIBRARY_PATH
prefix=$work/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
share=$prefix/share
id=example.valmora.Korvalen
for file in bin/korvalen bin/tervex share/korvalen/ajuda.pdf share/korvalen/sample/valmora.pjk \
  share/man/man1/korvalen.1 share/man/man1/tervex.1 share/applications/$id.desktop \
  share/icons/hicolor/scalable/apps/$id.svg share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for lib in liblexvel libtervex; do
  find "$prefix" -path "*/korvalen/$lib.so.*" | grep -q . || fail "$lib is not installed"
done
[ ! -e "$prefix/include" ] || fail "headers are installed, though no development files are"

# The libraries come from the installed tree, not from the build tree.
for program in korvalen tervex; do
  deps=$(ldd "$prefix/bin/$program")
  if echo "$deps" | grep -q "not found"; then
    fail "$program misses libraries: $deps"
  fi
  if echo "$deps" | grep -E 'lib(tervex|lexvel)' | grep -qv "=> $prefix/"; then
    fail "$program takes its libraries from elsewhere: $deps"
  fi
done
"$prefix/bin/tervex" --help | grep -q "Usage: tervex" || fail "the installed tervex does not run"
"$prefix/bin/korvalen" --version | grep -q "^Korvalen " || fail "the installed korvalen does not run"

# The installed sample renders without a display.
"$prefix/bin/korvalen" --render "$share/korvalen/sample/valmora.pjk" --output "$work/valmora.png" \
  --size 320x240 > "$work/render.log" 2>&1 || fail "rendering failed: $(cat "$work/render.log")"
head -c 8 "$work/valmora.png" | grep -q PNG || fail "the rendered map is no PNG"

head -c 5 "$share/korvalen/ajuda.pdf" | grep -q "%PDF-" || fail "ajuda.pdf is no PDF"
for page in korvalen tervex; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1" 2>&1 >/dev/null) ||
    fail "man cannot format $page.1"
  [ -z "$out" ] || fail "$page.1 gives warnings: $out"
done

# The MIME types compile, and every project kind gets its type by name.
XDG_DATA_DIRS="$share:/usr/local/share:/usr/share" update-mime-database "$share/mime" || fail "update-mime-database refuses the MIME types"
for pair in pjk:application/x-korvalen-project zjk:application/x-korvalen-project-zip \
  rjk:application/x-korvalen-project-rar; do
  grep -q "^50:${pair#*:}:\*\.${pair%%:*}$" "$share/mime/globs2" ||
    fail "*.${pair%%:*} is not ${pair#*:}: $(grep -i korvalen "$share/mime/globs2")"
done

missing=()
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: ${missing[*]} not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate refuses the entry"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli refuses the metainfo"
echo "the installed tree runs on its own"
