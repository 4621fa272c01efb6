#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

The seeds are small valid files (and a few edge cases) of each format, partly
taken from the sample project in data/sample. Run it again after changing a
format; the fuzzers grow their own corpora from these.
Usage: make_seeds.py [REPOSITORY_ROOT]
"""
import os
import struct
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
SAMPLE = os.path.join(ROOT, "data", "sample")
LAYERS = os.path.join(SAMPLE, "dades")
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
SEPARATOR = b"\n==KORVALEN-FILE==\n"


def sample(name):
    with open(os.path.join(LAYERS, name), "rb") as f:
        return f.read()


def seed(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def gr1(width, height, cells, bpp=2, x1=400000.0, y1=4600000.0, dx=250.0, dy=250.0,
        offset=0.0, multiplier=1.0, nodata=-9999.0):
    header = b"GR1" + struct.pack("<6dhii5d", x1, y1, x1 + width * dx, y1 + height * dy, dx, dy,
                                  bpp, width, height, offset, multiplier, max(cells),
                                  min(cells), nodata)
    header += b"EPSG:25831" + b"\0" * 24 + b"sample grid".ljust(30)
    assert len(header) == 165
    kind = {1: "B", 2: "h", 4: "i", 8: "d"}[bpp]
    return header + struct.pack("<%d%s" % (len(cells), kind), *cells)


def bmp24(width, height, colours):
    row = (width * 3 + 3) // 4 * 4
    pixels = b""
    for y in range(height):
        line = b"".join(bytes(colours[(x + y) % len(colours)]) for x in range(width))
        pixels += line.ljust(row, b"\0")
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def sun(width, height, depth, kind, pixels, colour_map=b""):
    header = struct.pack(">8I", 0x59A66A95, width, height, depth, len(pixels), kind,
                         1 if colour_map else 0, len(colour_map))
    return header + colour_map + pixels


def info_tables():
    """arc.dir, arc0000.nit and arc0000.dat of one INFO table with three items."""
    items = [("AREA", 8, 6), ("ROADS#", 4, 5), ("NAME", 12, 2)]
    nit = b""
    start = 1
    for index, (name, size, kind) in enumerate(items, 1):
        width = 18 if kind == 6 else 5 if kind == 5 else size
        decimals = 5 if kind == 6 else -1
        nit += name.encode().ljust(16)
        nit += struct.pack(">13h", size, -1, start, 4, -1, width, decimals, kind, 0, -1, -1, -1, -1)
        nit += b" " * 16 + b"\0" * 56 + struct.pack(">h", index) + b"\0" * 28
        start += size
    record = start - 1
    rows = [(100.5, 1, "Westfield"), (-2.25, 2, "Eastfield")]
    dat = b"".join(struct.pack(">di", a, n) + s.encode().ljust(12) for a, n, s in rows)
    directory = b"ROADS.PAT".ljust(32) + b"ARC0000" + b" " + struct.pack(">hh", 3, record)
    directory += b"\0" * 20 + struct.pack(">i", len(rows)) + b"\0" * 10 + b"  " + b"\0" * 300
    return directory, nit, dat


def main():
    relleu = sample("relleu.dat")
    tiny = gr1(3, 2, [1, 2, 3, 4, 5, -9999])
    for target in ("gr1_grid_fuzz", "gr1_mapped_grid_fuzz"):
        seed(target, "relleu.dat", relleu)
        seed(target, "tiny.dat", tiny)
        seed(target, "bytes.dat", gr1(2, 2, [0, 7, 200, 255], bpp=1))
        seed(target, "reals.dat", gr1(2, 1, [1.5, -3.25], bpp=8, multiplier=10.0))
        seed(target, "longs.dat", gr1(1, 2, [70000, -5], bpp=4, offset=100.0))

    world = sample("relleu.bpw")
    seed("bmp_world_fuzz", "relleu", sample("relleu.bmp") + SEPARATOR + world)
    seed("bmp_world_fuzz", "colour24", bmp24(3, 2, [(255, 0, 0), (0, 255, 0), (0, 0, 255)])
         + SEPARATOR + b"10\r\n0\r\n0\r\n-10\r\n5\r\n25\r\n")
    seed("bmp_world_fuzz", "no_world", bmp24(1, 1, [(1, 2, 3)]))

    seed("world_file_fuzz", "relleu.bpw", world)
    seed("world_file_fuzz", "rotated.bpw", "0.5\n0.1\n-0.1\n-0.5\n1e3\n-2e3\n")

    seed("ascii_grid_fuzz", "keywords.asc",
         "ncols 3\nnrows 2\nxllcorner 400000\nyllcorner 4600000\ncellsize 250\n"
         "NODATA_value -9999\n1 2 3\n4 -9999 6.5\n")
    seed("ascii_grid_fuzz", "centre.asc",
         "NCOLS 2\r\nNROWS 2\r\nXLLCENTER 0.5\r\nYLLCENTER 0.5\r\nDX 1\r\nDY 2\r\n1e2 2\r\n3 4\r\n")
    seed("ascii_grid_fuzz", "position.asc", "c 2\nr 1\nx 10\ny 20\ns 5\n7 8\n")

    seed("miramon_palette_fuzz", "hypso.pal",
         "0 0 97 71\n1 16 122 47\n64 232 215 125\n128 161 67 0\n255 255 255 255\n")
    seed("miramon_palette_fuzz", "spaces.pal", "  10   1   2   3\r\n200 4 5 6\r\n")

    for layer in ("pobles", "rius", "municipis"):
        seed("shapefile_fuzz", layer, sample(layer + ".shp") + SEPARATOR + sample(layer + ".shx")
             + SEPARATOR + sample(layer + ".dbf"))
    seed("shapefile_fuzz", "no_index", sample("pobles.shp") + SEPARATOR + SEPARATOR
         + sample("pobles.dbf"))

    seed("dbase_fuzz", "municipis", sample("municipis.dbf") + SEPARATOR + sample("municipis.cpg"))
    seed("dbase_fuzz", "relleu", sample("relleu.dbf"))
    seed("dbase_fuzz", "latin", sample("pobles.dbf") + SEPARATOR + b"1252")

    expressions = ["NOM = 'Valmora'", "HABITANTS > 1000 AND NOT ACTIU",
                   "NOM LIKE '%mora' OR SUPERFICIE <= 41.5", "ALTA >= #1999-01-01#",
                   "FeatureId = 2 AND (HABITANTS <> 0)", "\"camp amb espais\" != -3",
                   "NOM NOT LIKE '_gora%'", "TRUE", "((HABITANTS = '6250'))"]
    for i, text in enumerate(expressions):
        seed("expression_fuzz", "expression%d" % i, text.encode("utf-8"))

    palette = bytes([0, 0, 0, 255, 255, 255])  # reds, greens, blues of two entries
    seed("sun_raster_fuzz", "mono.ras", sun(3, 2, 1, 1, b"\xa0\0\x40\0"))
    seed("sun_raster_fuzz", "indexed.ras", sun(3, 2, 8, 1, b"\0\1\0\0\1\0\1\0", palette))
    seed("sun_raster_fuzz", "rle.ras", sun(4, 2, 8, 2, b"\x80\x07\x01\x80\x00\x02", palette))
    seed("sun_raster_fuzz", "colour.ras", sun(2, 1, 24, 1, b"\1\2\3\4\5\6"))
    seed("sun_raster_fuzz", "rgb.ras", sun(1, 1, 32, 3, b"\0\1\2\3"))

    directory, nit, dat = info_tables()
    seed("info_table_fuzz", "roads_pat", directory + SEPARATOR + nit + SEPARATOR + dat)

    with open(os.path.join(SAMPLE, "valmora.pjk"), "rb") as f:
        project = f.read()
    seed("ini_fuzz", "valmora.pjk", project)
    seed("ini_fuzz", "pobles.djk", sample("pobles.djk"))
    seed("ini_fuzz", "quotes.ini", b"\xef\xbb\xbf; note\n[A]\nk = ' v '\n\"q\"=\"x\"\n[b]\nK=2\n")

    for i, text in enumerate(['\x2c"Menys de 1.000",0,0,255,7,1,0,',
                              "\x2c0,0,Arial,1,0,9,0,0,0,0,0,0", "\x3ba;b%59c;;\"d;e\"",
                              "\x7c%124|x |  y"]):
        seed("parser_fuzz", "fields%d" % i, text.encode("latin-1"))

    seed("project_render_fuzz", "valmora.pjk", project)
    seed("project_render_fuzz", "points.pjk",
         b"[Projecte]\r\nTipus=PJK11\r\nNumCapes=1\r\nXMin=399500\r\nXMax=410500\r\n"
         b"YMin=4599500\r\nYMax=4610500\r\n[Capa0]\r\nArxiu=dades/pobles.shp\r\nNom=P\r\n"
         b"Visible=1\r\nRender=0\r\nTipus=21\r\nSymbol0=\"P\",0,2,255,9,1,0,\r\n"
         b"Labeled=1\r\nLblField=NOM\r\n")

    seed("planted_numbers_fuzz", "none", b"")
    seed("planted_numbers_fuzz", "extent", b"\xff\xf0\x00\xff\xf1\x02")
    seed("planted_numbers_fuzz", "coordinates", bytes(range(0, 60)))


if __name__ == "__main__":
    main()
