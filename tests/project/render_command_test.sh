#!/usr/bin/env bash
# `korvalen --render` writes the sample project's map in each picture type,
# places the bitmap with a world file that GDAL reads back, answers wrong
# arguments and failures with a message and a non-zero status, and never
# spoils an existing picture when it fails.
# Usage: render_command_test.sh SOURCE_DIR VIEWER WORK_DIR
set -euo pipefail
source_dir=$1
viewer=$2
work=$3
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime" "$work/data"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
sample="$source_dir/data/sample/valmora.pjk"
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# status expected | arguments
expect_status() {
  local expected=$1
  shift
  local status=0
  "$viewer" "$@" > out.txt 2> err.txt || status=$?
  [ "$status" = "$expected" ] || fail "korvalen $* ended with $status, not $expected: $(cat err.txt)"
}

# Every picture type, chosen by the extension (a relative output is taken
# against the current folder).
for type in png bmp svg pdf; do
  expect_status 0 --render "$sample" --output "map.$type" --size 400x200 \
    --extent 400000,4600000,410000,4610000
  [ -s "map.$type" ] || fail "map.$type was not written"
  grep -q "$work/map.$type" out.txt || fail "the path of map.$type was not reported"
done
head -c 4 map.png | grep -q PNG || fail "map.png is no PNG"
head -c 2 map.bmp | grep -q BM || fail "map.bmp is no BMP"
grep -q "<svg" map.svg || fail "map.svg is no SVG"
head -c 4 map.pdf | grep -q %PDF || fail "map.pdf is no PDF"

# GDAL reads the bitmap with its world file: 400 x 200 pixels over the
# extent widened to the picture's shape, 395000 … 415000 by 4600000 … 4610000.
gdalinfo map.bmp > info.txt
grep -q "Size is 400, 200" info.txt || fail "gdalinfo sees another size: $(cat info.txt)"
awk -F'[(),]' '
  /^Origin =/     { ox = $2; oy = $3 }
  /^Pixel Size =/ { px = $2; py = $3 }
  function off(a, b) { return (a - b > 1e-6 || b - a > 1e-6) }
  END {
    if (off(ox, 395000) || off(oy, 4610000) || off(px, 50) || off(py, -50)) {
      print "origin " ox "," oy " pixel " px "," py; exit 1
    }
  }' info.txt || fail "the world file places the bitmap elsewhere"

# Wrong arguments (status 2) and failures (status 1) say why; an existing
# picture stays as it was.
cp map.png before.png
expect_status 2 --render "$sample"
grep -q -- "--render" err.txt || fail "no usage shown"
expect_status 2 --render "$sample" --output map.gif
expect_status 2 --render "$sample" --output map.png --size 0x200
expect_status 2 --render "$sample" --output map.png --size 400
expect_status 2 --render "$sample" --output map.png --extent 10,0,5,5
expect_status 2 --render "$sample" --output map.png --extent 1,2,x,4
expect_status 1 --render "$work/none.pjk" --output map.png
grep -q "$work/none.pjk" err.txt || fail "the missing project is not named"
head -c 3000 /dev/urandom > garbage.pjk
expect_status 1 --render garbage.pjk --output map.png
[ -s err.txt ] || fail "a damaged project gives no message"
cmp -s map.png before.png || fail "a failed rendering changed the existing picture"
expect_status 1 --render "$sample" --output "$work/no such folder/map.png"
grep -q "no such folder" err.txt || fail "an unwritable picture is not named"
expect_status 2 --render "$sample" --output map.png --extent 0,0,1,1e308

# A project whose extent lies beyond any map draws its layers, quietly: nothing
# of GDAL's reaches standard error.
cp -r "$source_dir/data/sample" absurd
sed -i 's/^YMax=[0-9]*/YMax=1e308/' absurd/valmora.pjk
expect_status 0 --render absurd/valmora.pjk --output absurd.png --size 200x100
[ -s absurd.png ] || fail "the project with YMax=1e308 was not drawn"
! grep -q "ERROR" err.txt || fail "GDAL printed on standard error: $(cat err.txt)"
echo "korvalen --render works"
