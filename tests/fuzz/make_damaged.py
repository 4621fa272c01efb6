#!/usr/bin/env python3
"""Writes the damaged-file corpus into tests/data/damaged/.

Each case is a small file (or a project with its layers) that once made a
reader or the drawing code misbehave, or stands for such a class of files:
non-finite and huge coordinates, extents and sizes, absurd header sizes, files
cut short. damaged_files_test.sh runs them through `korvalen --render` and the
tervex tool. Cases that still bring a program down are written to pending/,
which the test leaves out until the fault is mended.
Usage: make_damaged.py [OUTPUT_FOLDER]
"""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "data", "damaged")
INF = float("inf")
NAN = float("nan")


def write(name, data):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def dbf(fields, rows):
    """A dBase III table; fields are (name, type, width, decimals)."""
    record = 1 + sum(f[2] for f in fields)
    header = struct.pack("<BBBBIHH20x", 3, 124, 1, 1, len(rows), 32 + 32 * len(fields) + 1, record)
    for name, kind, width, decimals in fields:
        header += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4
        header += struct.pack("<BB14x", width, decimals)
    body = b"".join(b" " + b"".join(str(v).encode("latin-1").ljust(f[2])[:f[2]]
                                     for v, f in zip(row, fields)) for row in rows)
    return header + b"\r" + body + b"\x1a"


def shapefile(stem, kind, shapes, box=None, names=None):
    """Writes STEM.shp, .shx and .dbf; shapes are lists of parts of (x, y)."""
    records = []
    for parts in shapes:
        points = [p for part in parts for p in part]
        if kind == 1:
            content = struct.pack("<i2d", 1, *points[0])
        else:
            xs = [p[0] for p in points] or [0]
            ys = [p[1] for p in points] or [0]
            content = struct.pack("<i4d2i", kind, min(xs), min(ys), max(xs), max(ys), len(parts),
                                  len(points))
            start = 0
            for part in parts:
                content += struct.pack("<i", start)
                start += len(part)
            content += b"".join(struct.pack("<2d", *p) for p in points)
        records.append(content)
    if box is None:
        xs = [p[0] for s in shapes for part in s for p in part]
        ys = [p[1] for s in shapes for part in s for p in part]
        box = (min(xs), min(ys), max(xs), max(ys))
    body, index, offset = b"", b"", 50
    for number, content in enumerate(records, 1):
        body += struct.pack(">2i", number, len(content) // 2) + content
        index += struct.pack(">2i", offset, len(content) // 2)
        offset += 4 + len(content) // 2

    def header(length):
        return struct.pack(">7i", 9994, 0, 0, 0, 0, 0, length // 2) + struct.pack(
            "<2i4d4d", 1000, kind, *box, 0, 0, 0, 0)

    write(stem + ".shp", header(100 + len(body)) + body)
    write(stem + ".shx", header(100 + len(index)) + index)
    names = names or ["f%d" % i for i in range(len(shapes))]
    write(stem + ".dbf", dbf([("NOM", "C", 12, 0), ("VALOR", "N", 10, 2)],
                             [(n, i * 1.5) for i, n in enumerate(names)]))


def project(name, layers, extent=("0", "100", "0", "100")):
    text = "[Projecte]\r\nTipus=PJK11\r\nNumCapes=%d\r\nNom=%s\r\n" % (len(layers), name)
    text += "XMin=%s\r\nXMax=%s\r\nYMin=%s\r\nYMax=%s\r\n" % extent
    for i, layer in enumerate(layers):
        text += "[Capa%d]\r\nNom=%s%d\r\nVisible=1\r\n" % (i, name, i) + layer
    write(name + ".pjk", text)


def points_layer(stem, symbol_size="7", extra=""):
    return ("Arxiu=%s.shp\r\nRender=0\r\nTipus=21\r\nSymbol0=\"p\",0,0,255,%s,1,0,\r\n" % (
        stem, symbol_size)) + extra


def polygons_layer(stem, extra=""):
    return ("Arxiu=%s.shp\r\nRender=0\r\nTipus=23\r\nSymbol0=\"a\",2,1,3381555,1,1,6710886,\r\n"
            % stem) + extra


def gr1(width, height, cells, bpp=2, x1=0.0, y1=0.0, dx=1.0, dy=1.0, multiplier=1.0,
        offset=0.0, nodata=-9999.0, x2=None, y2=None):
    x2 = x1 + width * dx if x2 is None else x2
    y2 = y1 + height * dy if y2 is None else y2
    header = b"GR1" + struct.pack("<6dhii5d", x1, y1, x2, y2, dx, dy, bpp, width, height, offset,
                                  multiplier, 0.0, 0.0, nodata)
    header += b"\0" * 34 + b"damaged".ljust(30)
    return header + cells


def bmp(width, height, bits, pixels, offset=None, palette=b"", size=None):
    offset = 54 + len(palette) if offset is None else offset
    size = len(pixels) if size is None else size
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, size, 2835, 2835, 0, 0)
    return header + info + palette + pixels


def main():
    # Valid layers under damaged projects.
    shapefile("valid_points", 1, [[[(10, 10)]], [[(50, 60)]], [[(90, 20)]]])
    shapefile("valid_squares", 5, [[[(0, 0), (0, 50), (50, 50), (50, 0), (0, 0)]]])

    # Project extents that are not finite, absurd or empty.
    for name, extent in [("extent_inf", ("-inf", "inf", "-inf", "inf")),
                         ("extent_nan", ("nan", "nan", "0", "100")),
                         ("extent_huge", ("-1e308", "1e308", "-1e308", "1e308")),
                         ("extent_overflow", ("1e999", "-1e999", "0", "1")),
                         ("extent_denormal", ("0", "4.9e-324", "0", "4.9e-324")),
                         ("extent_empty", ("5", "5", "5", "5")),
                         ("extent_reversed", ("100", "0", "100", "0"))]:
        project(name, [points_layer("valid_points")], extent)

    # Shapefiles whose coordinates are not finite or absurd.
    shapefile("polygon_huge", 5, [[[(-1e308, -1e308), (-1e308, 1e308), (1e308, 1e308),
                                    (1e308, -1e308), (-1e308, -1e308)]]])
    project("polygon_huge", [polygons_layer("polygon_huge")])
    shapefile("line_nan_box", 3, [[[(0, 0), (100, 100)]]], box=(NAN, NAN, INF, -INF))
    project("line_nan_box", [("Arxiu=line_nan_box.shp\r\nRender=0\r\nTipus=22\r\n"
                              "Symbol0=\"l\",1,0,255,2,\r\n")], ("nan", "inf", "0", "1"))

    # A .shp holding another vector format's bytes (an OpenJUMP document).
    write("points_other_format.shp",
          "<?xml version='1.0'?><JCSDataFile><JCSGMLInputTemplate>"
          "<CollectionElement>featureCollection</CollectionElement><FeatureElement>feature"
          "</FeatureElement><GeometryElement>geometry</GeometryElement><ColumnDefinitions/>"
          "</JCSGMLInputTemplate><featureCollection><feature><geometry><gml:Point>"
          "<gml:coordinates>1,2</gml:coordinates></gml:Point></geometry></feature>"
          "</featureCollection></JCSDataFile>")
    project("points_other_format", [points_layer("points_other_format")])

    # Symbol, label and dot sizes that are not finite or absurd.
    for name, size in [("symbol_size_inf", "inf"), ("symbol_size_huge", "2147483648"),
                       ("symbol_size_nan", "nan"), ("symbol_size_negative", "-1e308")]:
        project(name, [points_layer("valid_points", size,
                                    "Labeled=1\r\nLblField=NOM\r\nLblMargin=%s\r\n"
                                    "TextSymbol0=0,0,Arial,1,0,%s,0,0,0,0,0,0\r\n" % (size, size))])
    project("class_sizes_huge", [
        "Arxiu=valid_points.shp\r\nRender=2\r\nTipus=21\r\nSymbol0=\"p\",0,0,255,7,1,0,\r\n"
        "Camp=VALOR\r\nGrups=2\r\nColorInici=65535\r\nColorFi=255\r\nTamanyInici=1e308\r\n"
        "TamanyFi=inf\r\nSymbol1=\"a\",0,0,65535,1e308,1,0,\r\nSymbol2=\"b\",0,0,255,nan,1,0,\r\n"])
    project("dot_density_huge", [polygons_layer(
        "valid_squares", "Render=3\r\nDDRCamp=VALOR\r\nDDRTamany=1e308\r\nDDRColor=128\r\n"
        "DDRFactor=4.9e-324\r\n")])

    # Bitmaps whose headers announce absurd sizes, and a world file that is not finite.
    grey = bytes(b for i in range(256) for b in (i, i, i, 0))
    write("bmp_width_huge.bmp", bmp(0x7FFFFFFF, 1, 8, b"\0" * 4, palette=grey))
    write("bmp_height_negative.bmp", bmp(2, -2, 24, b"\0" * 16))
    write("bmp_offset_beyond.bmp", bmp(2, 2, 24, b"\0" * 16, offset=0x7FFFFFF0))
    write("bmp_cut_short.bmp", bmp(64, 64, 24, b"\x80" * 100))
    write("bmp_world_inf.bmp", bmp(2, 2, 24, b"\x40" * 16))
    write("bmp_world_inf.bpw", "inf\r\n0\r\n0\r\n-nan\r\n1e308\r\n-1e308\r\n")
    for stem in ("bmp_width_huge", "bmp_offset_beyond", "bmp_world_inf"):
        project("image_" + stem, ["Arxiu=%s.bmp\r\nRender=4\r\nTransparent=0\r\n" % stem])

    # Grids whose headers are absurd or cut short.
    write("grid_cell_zero.dat", gr1(2, 2, b"\0" * 8, dx=0.0, dy=0.0))
    write("grid_cell_inf.dat", gr1(2, 2, b"\1\0" * 4, dx=INF, dy=NAN, x1=-INF))
    write("grid_size_overflow.dat", gr1(0x7FFFFFFF, 0x7FFFFFFF, b"\0" * 8))
    write("grid_multiplier_zero.dat", gr1(2, 1, b"\1\0\2\0", multiplier=0.0, offset=INF))
    write("grid_bpp_odd.dat", gr1(2, 2, b"\0" * 12, bpp=3))
    write("grid_cut_short.dat", gr1(100, 100, b"\0" * 10))
    write("ascii_huge.asc", "ncols 1000000000\nnrows 1000000000\nxllcorner 0\nyllcorner 0\n"
                            "cellsize 1\n1 2 3\n")
    write("ascii_inf_cell.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize inf\n1 2\n")
    write("ascii_nan_values.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                  "nan inf\n")

    # A point at infinity gives its box a centre of NaN, which the spatial index
    # once turned into a whole number.
    shapefile("points_inf", 1, [[[(INF, 10)]], [[(NAN, NAN)]], [[(1e308, -1e308)]],
                                [[(5e-324, 0)]], [[(20, 20)]]], box=(0, 0, 100, 100))
    project("points_inf", [points_layer("points_inf")])
    # Class sizes far apart once overflowed the size steps.
    write("class_sizes_int_min.pjk", (
        "[Projecte]\r\nTipus=PJK11\r\nNumCapes=1\r\nXMin=0\r\nXMax=100\r\nYMin=0\r\n"
        "YMax=100\r\n[Capa0]\r\nArxiu=valid_points.shp\r\nVisible=1\r\nRender=2\r\n"
        "Tipus=21\r\nSymbol0=\"p\",0,0,255,7,1,0,\r\nCamp=VALOR\r\nGrups=2\r\n"
        "TamanyInici=-2147483649\r\nTamanyFi=12\r\nSymbol1=\"a\",0,0,65535,5,1,0,\r\n"
        "Symbol2=\"b\",0,0,255,12,1,0,\r\n"))


if __name__ == "__main__":
    main()
