/*
 * Tests clsBitmap and clsWorldFile: header fields and row padding of new 8- and 24-bit files,
 * writing pixels row by row, palettes read from text files, map coordinates through a world file,
 * the order in which world file names are tried, and refusal of invalid palettes and damaged
 * headers. Most tests write a file with one clsBitmap inside an inner scope, then open it with a
 * second object to read it back. bitmapFile builds raw headers by hand for the damaged cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TestUtil.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsWorldFile.h"

using namespace tervex;
using tervex::test::TempDir;

namespace {

// Expected layout of one new file: rowBytes is the padded row size, imageSize the pixel bytes,
// fileSize the whole file and dataOffset where the pixels start.
struct LayoutCase {
    eTipusBMP tipus;
    int32_t width, height;
    int rowBytes;
    uint32_t imageSize, fileSize, dataOffset;
};

class BitmapLayout : public ::testing::TestWithParam<LayoutCase> {};

// Gives gtest a readable name for each parameter in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << (c.tipus == BMP_256 ? "8-bit " : "24-bit ") << c.width << "x" << c.height;
}

}  // namespace

TEST_P(BitmapLayout, NewFileHeaderAndPadding) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("b.bmp");
    clsBitmap bmp;
    bmp.TipusBMP(c.tipus);
    bmp.Width(c.width);
    bmp.Height(c.height);
    ASSERT_TRUE(bmp.Inicialitza(path));
    bmp.Omplir();
    bmp.Tancar();
    const auto bytes = test::readBytes(path);
    EXPECT_EQ(bytes.size(), c.fileSize);
    // Header offsets checked here: 2 file size, 10 pixel data offset, 18 width, 22 height, 28 bits
    // per pixel, 34 image size.
    EXPECT_EQ(test::at<uint32_t>(bytes, 2), c.fileSize);
    EXPECT_EQ(test::at<uint32_t>(bytes, 10), c.dataOffset);
    EXPECT_EQ(test::at<uint32_t>(bytes, 34), c.imageSize);
    EXPECT_EQ(test::at<int32_t>(bytes, 18), c.width);
    EXPECT_EQ(test::at<int32_t>(bytes, 22), c.height);
    EXPECT_EQ(test::at<uint16_t>(bytes, 28), c.tipus == BMP_256 ? 8 : 24);
    // Each row is padded to a multiple of 4 bytes, so the image size divides evenly into rows.
    EXPECT_EQ(static_cast<int>(c.imageSize) / c.height, c.rowBytes);
}

// 8-bit 5 x 2: rows of 5 bytes pad to 8, giving 16 pixel bytes after 54 header and 1024 palette
// bytes, so data starts at 1078 and the file is 1094. 24-bit 5 x 2: 15 bytes pad to 16, 32 bytes,
// 54 + 32 = 86. 24-bit 4 x 3: 12 bytes need no padding, 36 bytes, 90.
INSTANTIATE_TEST_SUITE_P(Files, BitmapLayout,
                         ::testing::Values(LayoutCase{BMP_256, 5, 2, 8, 16, 1094, 1078},
                                           LayoutCase{BMP_24bits, 5, 2, 16, 32, 86, 54},
                                           LayoutCase{BMP_24bits, 4, 3, 12, 36, 90, 54}));

TEST(Bitmap, WalkingPixelsWithRowEnds) {
    TempDir dir;
    const std::string path = dir.file("b.bmp");
    {
        clsBitmap bmp;
        bmp.Width(5);
        bmp.Height(2);
        ASSERT_TRUE(bmp.Inicialitza(path));
        for (int r = 0; r < 2; ++r) {
            for (int16_t c = 0; c < 5; ++c)
                ASSERT_TRUE(bmp.EscriureRGB(c, static_cast<int16_t>(r), 200));
            // Moves the walk to the start of the next row.
            ASSERT_TRUE(bmp.NovaLinia());
        }
        // A component of 256 or -1 lies outside 0..255 and is refused.
        EXPECT_FALSE(bmp.EscriureRGB(256, 0, 0, 0, 0));
        EXPECT_FALSE(bmp.EscriureRGB(-1, 0, 0, 0, 0));
        int16_t index = 0;
        EXPECT_FALSE(bmp.Llegir(index, 0, 0));  // 24-bit: no index
    }
    clsBitmap bmp;
    // A width set before opening an existing file gives way to the one in its header.
    bmp.Width(99);
    ASSERT_TRUE(bmp.Inicialitza(path));
    EXPECT_EQ(bmp.Width(), 5);
    EXPECT_EQ(bmp.TipusBMP(), BMP_24bits);
    bmp.Width(10);
    bmp.TipusBMP(BMP_256);
    EXPECT_EQ(bmp.Width(), 5);  // no change while open
    EXPECT_EQ(bmp.TipusBMP(), BMP_24bits);
    int16_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(bmp.LlegirRGB(r, g, b, 4, 1));
    EXPECT_EQ(r, 4);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 200);
    // Column 5 lies past the 5-pixel width.
    EXPECT_FALSE(bmp.LlegirRGB(r, g, b, 5, 1));
    const auto bytes = test::readBytes(path);
    // Row 0 takes bytes 54 to 69: 15 pixel bytes, then the padding byte at 54 + 15 = 69.
    EXPECT_EQ(bytes[54 + 15], 0);  // padding byte of row 0
}

TEST(Bitmap, PaletteFileDrivesIndexAndColourWrites) {
    TempDir dir;
    const std::string pal = dir.file("p.pal");
    // Each palette line reads "index red green blue", with any spacing and either line end: entry
    // 7 is pure red and entry 0 is (1, 2, 3).
    test::writeText(pal, "  7   255 0  0 \n0 1 2 3\r\n");
    {
        clsBitmap bmp;
        bmp.Width(2);
        bmp.Height(1);
        bmp.PaletaMiramon(pal);
        ASSERT_TRUE(bmp.Inicialitza(dir.file("c.bmp")));
        // In a 24-bit picture, Escriure(index) stores that index's palette colour.
        ASSERT_TRUE(bmp.Escriure(7));
        ASSERT_TRUE(bmp.Escriure(0));
        // Index 256 lies outside the palette.
        EXPECT_FALSE(bmp.Escriure(256, 0, 0));
        EXPECT_EQ(bmp.PaletteEntry(7), (std::array<uint8_t, 3>{255, 0, 0}));
    }
    const auto bytes = test::readBytes(dir.file("c.bmp"));
    EXPECT_EQ(bytes[54], 0);  // blue, green, red of entry 7
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(bytes[56], 255);
    EXPECT_EQ(bytes[57], 3);  // entry 0: blue 3, green 2, red 1
    {
        clsBitmap bmp;
        bmp.TipusBMP(BMP_256);
        bmp.Width(3);
        bmp.Height(1);
        bmp.PaletaMiramon(pal);
        ASSERT_TRUE(bmp.Inicialitza(dir.file("i.bmp")));
        bmp.Omplir();  // every pixel exists, so the picture can be opened to be read
        ASSERT_TRUE(bmp.Escriure(7));
        // An 8-bit picture takes indices only, so an RGB write is refused.
        EXPECT_FALSE(bmp.EscriureRGB(1, 2, 3));
        int16_t r = 0, g = 0, b = 0, index = 0;
        // On an 8-bit picture, LlegirRGB looks the stored index up in the palette.
        ASSERT_TRUE(bmp.LlegirRGB(r, g, b, 0, 0));
        EXPECT_EQ(r, 255);
        ASSERT_TRUE(bmp.Llegir(index, 0, 0));
        EXPECT_EQ(index, 7);
    }
    clsBitmap reopened;  // the palette comes back from the file
    ASSERT_TRUE(reopened.Inicialitza(dir.file("i.bmp")));
    EXPECT_EQ(reopened.TipusBMP(), BMP_256);
    EXPECT_EQ(reopened.PaletteEntry(7), (std::array<uint8_t, 3>{255, 0, 0}));
}

TEST(Bitmap, InvalidPalettesAndFilesAreRefused) {
    TempDir dir;
    // Each palette must make Inicialitza fail and leave no bitmap behind: a trailing empty line, a
    // missing field, an index or component outside 0..255, or letters.
    const std::pair<const char*, const char*> palettes[] = {
        {"trailing-empty", "0 1 2 3\n\n"}, {"three-fields", "0 1 2\n"},
        {"index-256", "256 0 0 0\n"},      {"component-300", "1 300 0 0\n"},
        {"letters", "a b c d\n"},
    };
    for (const auto& [name, text] : palettes) {
        test::writeText(dir.file(name), text);
        clsBitmap bmp;
        bmp.Width(1);
        bmp.Height(1);
        bmp.PaletaMiramon(dir.file(name));
        EXPECT_FALSE(bmp.Inicialitza(dir.file(std::string(name) + ".bmp"))) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(name) + ".bmp"))) << name;
    }
    clsBitmap noSize;
    // Refused in turn: a picture with no width or height set, an empty path, and a file without
    // the "BM" signature.
    EXPECT_FALSE(noSize.Inicialitza(dir.file("n.bmp")));
    EXPECT_FALSE(noSize.Inicialitza(""));
    test::writeText(dir.file("x.bmp"), "XM" + std::string(100, '\0'));
    EXPECT_FALSE(noSize.Inicialitza(dir.file("x.bmp")));
    EXPECT_FALSE(noSize.IsOpen());
    EXPECT_FALSE(noSize.NovaLinia());
}

TEST(Bitmap, MapCoordinatesThroughWorldFile) {
    TempDir dir;
    const std::string path = dir.file("w.bmp");
    {
        clsBitmap bmp;
        bmp.TipusBMP(BMP_256);
        bmp.Width(10);
        bmp.Height(100);
        ASSERT_TRUE(bmp.Inicialitza(path));
        bmp.Omplir();
    }
    clsWorldFile world;  // outer corner (400000, 4600000): upper-left pixel centre 5 units in
    world.dx(10);
    world.dy(-10);
    world.SetCorner(400000, 4600000);
    // SetCorner takes the outer corner, while x() and y() hold the centre of the upper-left pixel,
    // half a cell in: 400000 + 5 and 4600000 - 5.
    EXPECT_EQ(world.x(), 400005);
    EXPECT_EQ(world.y(), 4599995);
    ASSERT_TRUE(world.Accio(dir.file("w.bmpw"), false));  // the second name is found too
    clsBitmap bmp;
    ASSERT_TRUE(bmp.Inicialitza(path, /*fEscriure=*/true));
    ASSERT_NE(bmp.WorldFile(), nullptr);
    int32_t x = 400055, y = 4599975;
    // Posicio turns map coordinates into column and row in place. Column (400055 - 400000) / 10 =
    // 5. The point lies 25 units below the north edge, row 2 from the top, which is row 100 - 1 -
    // 2 = 97 counted from the bottom.
    ASSERT_TRUE(bmp.Posicio(x, y, true));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 97);
    // Writes index 9 at the same pixel, found from map coordinates, as reading (5, 97) then
    // confirms.
    ASSERT_TRUE(bmp.Escriure(9, 400055.0, 4599975.0, true));
    int16_t index = 0;
    ASSERT_TRUE(bmp.Llegir(index, 5, 97));
    EXPECT_EQ(index, 9);
    x = 399995;  // half a pixel west of the picture
    y = 4599975;
    EXPECT_FALSE(bmp.Posicio(x, y, true));
    x = 400005;  // half a pixel north of the picture
    y = 4600004;
    EXPECT_FALSE(bmp.Posicio(x, y, true));
    // 400099 is 99 units east of the west edge, column 9; y 4600000 is the north edge itself, row
    // 0 from the top and 99 from the bottom.
    x = 400099;  // the last pixel of the top row
    y = 4600000;
    ASSERT_TRUE(bmp.Posicio(x, y, true));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 99);
}

TEST(Bitmap, WorldFileNamesInTurnAndUnreadableWorldFiles) {
    TempDir dir;
    {
        clsBitmap bmp;
        bmp.Width(2);
        bmp.Height(2);
        ASSERT_TRUE(bmp.Inicialitza(dir.file("z.bmp")));
        bmp.Omplir();
    }
    // The two world files have different cell sizes, which shows which of the two names was read.
    test::writeText(dir.file("z.bpw"), "10\n0\n0\n-10\n5\n15\n");
    test::writeText(dir.file("z.bmpw"), "20\n0\n0\n-20\n10\n30\n");
    // Returns -1 if the bitmap does not open and 0 if it opens without a world file.
    const auto dxFound = [&dir]() -> double {
        clsBitmap bmp;
        if (!bmp.Inicialitza(dir.file("z.bmp")))
            return -1;
        return bmp.WorldFile() != nullptr ? bmp.WorldFile()->dx() : 0;
    };
    EXPECT_EQ(dxFound(), 10);  // "bpw" first
    std::filesystem::remove(dir.file("z.bpw"));
    EXPECT_EQ(dxFound(), 20);  // then "bmpw"
    // A picture saved under the world file's name: no line ends, nothing to read. The bitmap
    // still opens, without map coordinates, and "bmpw" is not tried in its place.
    test::writeText(dir.file("z.bpw"), std::string(1 << 20, 'B'));
    EXPECT_EQ(dxFound(), 0);
    clsWorldFile world;
    // Reading the unreadable world file directly fails as well.
    EXPECT_FALSE(world.Accio(dir.file("z.bpw")));
}

TEST(WorldFile, WritesSixCrLfLinesWithPointDecimals) {
    TempDir dir;
    // The numeric locale is saved and restored around the write. Switching to a comma-decimal
    // locale, where one is installed, checks that the file still uses points.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = saved != nullptr ? saved : "C";
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    clsWorldFile world;
    world.x(400000);
    world.y(4600000);
    world.dx(0.5);
    world.dy(-10);
    ASSERT_TRUE(world.Accio(dir.file("a.bpw"), false));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(test::readText(dir.file("a.bpw")), "0.5\r\n0\r\n0\r\n-10\r\n400000\r\n4600000\r\n")
        << comma;
    // PathFor replaces the extension with bpw. A dot that appears only in a folder name is not an
    // extension, so bpw is appended to the file name instead.
    EXPECT_EQ(clsWorldFile::PathFor("/d/zona.bmp"), "/d/zona.bpw");
    EXPECT_EQ(clsWorldFile::PathFor("/d.x/zona"), "/d.x/zonabpw");
}

TEST(WorldFile, ReadsLeadingNumbersAndKeepsRotation) {
    TempDir dir;
    test::writeText(dir.file("r.bpw"), "  25.0\r\n0.25\n-0.5\n-25abc\n1e3\nxyz\n");
    clsWorldFile world;
    ASSERT_TRUE(world.Accio(dir.file("r.bpw")));
    EXPECT_EQ(world.dx(), 25);
    EXPECT_EQ(world.dy(), -25);
    EXPECT_EQ(world.x(), 1000);
    EXPECT_EQ(world.y(), 0);
    ASSERT_TRUE(world.Accio(dir.file("r2.bpw"), false));
    EXPECT_EQ(test::readText(dir.file("r2.bpw")), "25\r\n0.25\r\n-0.5\r\n-25\r\n1000\r\n0\r\n");

    test::writeText(dir.file("five.bpw"), "1\n2\n3\n4\n5\n");
    clsWorldFile partial;
    // Five lines are too few, so reading fails, but the values already read stay and the unread y
    // is still 0.
    EXPECT_FALSE(partial.Accio(dir.file("five.bpw")));
    EXPECT_EQ(partial.dx(), 1);
    EXPECT_EQ(partial.y(), 0);
    EXPECT_FALSE(partial.Accio(dir.file("missing.bpw")));
    // Writing into a folder that does not exist fails.
    EXPECT_FALSE(world.Accio(dir.file("no/such/folder/x.bpw"), false));
}

namespace {

/// A bitmap header (file and info parts) claiming `width` x `height` pixels of `bits` bits,
/// followed by the palette of an 8-bit file and `pixelBytes` bytes of pixels.
std::string bitmapFile(int32_t width, int32_t height, uint16_t bits, std::size_t pixelBytes,
                       uint32_t dataOffset = 0) {
    // 54 bytes: a 14-byte file header and a 40-byte info header, zero except for the fields put
    // below.
    std::string bytes(54, '\0');
    const auto put = [&](std::size_t offset, auto value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    };
    // Unless an offset is given, pixels start right after the header, or after the 1024-byte
    // palette for 8 bits.
    const uint32_t offset = dataOffset != 0 ? dataOffset : (bits == 8 ? 1078u : 54u);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field claims offset + pixelBytes even when dataOffset points past the real end
    // of the file.
    put(2, static_cast<uint32_t>(offset + pixelBytes));
    put(10, offset);
    put(14, uint32_t{40});
    put(18, width);
    put(22, height);
    put(26, uint16_t{1});
    put(28, bits);
    if (bits == 8)
        bytes.append(1024, '\0');
    bytes.append(pixelBytes, '\x11');
    return bytes;
}

}  // namespace

// Width, height and row size of a damaged header are checked against the file when it is
// opened; a header whose pixels cannot all lie in the file (or beyond what the format can
// address, for a file opened to be written) is refused, and no position overflows.
TEST(Bitmap, HeadersClaimingMorePixelsThanTheFileHoldsAreRefused) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string file;
        bool opens;         // read only
        bool opensToWrite;  // with fEscriure
    };
    // In the sound cases, 24-bit rows of 9 bytes pad to 12, giving 24 bytes, and 8-bit rows of 3
    // pad to 4, giving 8. "One row short" holds 16 of the 24 bytes and "pixels past the end" has
    // data beyond the file; both open only with fEscriure. An offset past 4 GiB, or a size that
    // overflows, is refused both ways.
    const Case cases[] = {
        {"sound 24-bit", bitmapFile(3, 2, 24, 24), true, true},
        {"sound 8-bit", bitmapFile(3, 2, 8, 8), true, true},
        {"huge 24-bit", bitmapFile(2147483647, 2147483647, 24, 24), false, false},
        {"huge 8-bit", bitmapFile(2147483647, 2147483647, 8, 8), false, false},
        {"one huge row", bitmapFile(2147483647, 1, 24, 24), false, false},
        {"many rows", bitmapFile(1, 2147483647, 24, 24), false, false},
        {"one row short", bitmapFile(3, 2, 24, 16), false, true},
        {"pixels past the end", bitmapFile(3, 2, 24, 24, 4000), false, true},
        {"pixels past 4 GiB", bitmapFile(3, 2, 24, 24, 0xFFFFFFF0u), false, false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("damaged.bmp");
        test::writeText(path, c.file);
        clsBitmap reader;
        EXPECT_EQ(reader.Inicialitza(path), c.opens) << c.name;
        if (reader.IsOpen()) {
            int16_t r = 0, g = 0, b = 0;
            // Reading the last pixel shows that every header accepted for reading has all its
            // pixels within the file.
            EXPECT_TRUE(reader.LlegirRGB(r, g, b, reader.Width() - 1, reader.Height() - 1))
                << c.name;
        }
        clsBitmap writer;
        EXPECT_EQ(writer.Inicialitza(path, /*fEscriure=*/true), c.opensToWrite) << c.name;
        // A position near the int32 limit must be refused for every case, whether or not the file
        // opened.
        int32_t x = 2147483646, y = 2147483646;
        EXPECT_FALSE(writer.Posicio(x, y)) << c.name;
        EXPECT_EQ(test::readText(path), c.file) << c.name;  // refusing changed nothing
    }
}

// An existing picture is only read unless the caller asks to write.
TEST(Bitmap, ExistingPicturesAreOpenedReadOnlyUnlessWritingIsAsked) {
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    test::writeText(path, bitmapFile(3, 2, 24, 24));
    {
        clsBitmap bmp;
        ASSERT_TRUE(bmp.Inicialitza(path));
        // Opened without fEscriure, so a write at a position fails.
        EXPECT_FALSE(bmp.EscriureRGB(1, 2, 3, 0, 0));
        // Either NovaLinia or the write that follows it must fail.
        EXPECT_FALSE(bmp.NovaLinia(true) && bmp.EscriureRGB(1, 2, 3));
        // Omplir and Tancar on a read-only picture leave the file byte for byte as it was.
        bmp.Omplir();
        EXPECT_TRUE(bmp.Tancar());
    }
    EXPECT_EQ(test::readText(path), bitmapFile(3, 2, 24, 24));
    clsBitmap bmp;
    ASSERT_TRUE(bmp.Inicialitza(path, /*fEscriure=*/true));
    EXPECT_TRUE(bmp.EscriureRGB(1, 2, 3, 0, 0));
    bmp.Tancar();
    EXPECT_NE(test::readText(path), bitmapFile(3, 2, 24, 24));
}
