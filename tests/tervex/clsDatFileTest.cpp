/*
 * Checks the grid file classes clsDatFile and clsDatFileMem against the layout they write: a
 * 165-byte header followed by the cells. In the header the magic is at 0, the cell width at 51,
 * Width and Height at 53 and 57, the Max and Min doubles at 77 and 85, a 10-byte reference system
 * at 101 and a 30-byte comment at 135. Properties are set before Inicialitza, which creates or
 * opens the file. Escriure and Llegir then move through the cells, and Tancar writes the header
 * back. Typed tests run on both classes, and template helpers pass both classes through the same
 * checks.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "TestUtil.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsDatFileMem.h"

using namespace tervex;
using tervex::test::TempDir;

namespace {

// Empty fixture for the typed tests; Grid is only the type each case runs with.
template <typename Grid>
class GridTest : public ::testing::Test {};

using GridKinds = ::testing::Types<clsDatFile, clsDatFileMem>;
// Each TYPED_TEST below runs once with clsDatFile and once with clsDatFileMem as TypeParam.
TYPED_TEST_SUITE(GridTest, GridKinds);

}  // namespace

TYPED_TEST(GridTest, NewGridGrowsCellByCellAndWritesMinMax) {
    TempDir dir;
    const std::string path = dir.file("g.dat");
    TypeParam grid;
    grid.Width(3);
    grid.Height(2);
    ASSERT_TRUE(grid.Inicialitza(path));
    // Only the stream file starts as the bare 165-byte header; the mapped file holds its cells
    // from creation, as StreamAndMappedFilesAreInterchangeable shows.
    if (std::is_same_v<TypeParam, clsDatFile>) {
        EXPECT_EQ(std::filesystem::file_size(path), 165u);
    }
    // Six 2-byte cells, so after Tancar the file holds 165 + 6 × 2 = 177 bytes.
    for (double v : {5.0, -2.0, 7.0, 1.0, 0.0, 3.0})
        ASSERT_TRUE(grid.Escriure(v));
    ASSERT_TRUE(grid.Tancar());
    EXPECT_EQ(std::filesystem::file_size(path), 177u);
    const auto bytes = test::readBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "GR1");
    EXPECT_EQ(test::at<double>(bytes, 77), 7.0);  // Max before Min
    EXPECT_EQ(test::at<double>(bytes, 85), -2.0);
    // Cell width 2 at 51, then Width 3 and Height 2 as 32-bit integers at 53 and 57.
    EXPECT_EQ(test::at<int16_t>(bytes, 51), 2);
    EXPECT_EQ(test::at<int32_t>(bytes, 53), 3);
    EXPECT_EQ(test::at<int32_t>(bytes, 57), 2);
    // The second cell holds -2 as written, since no multiplier or offset was set.
    EXPECT_EQ(test::at<int16_t>(bytes, 165 + 2), -2);
    // An unset comment is written as 30 spaces and an unset reference system as 10 zero bytes.
    EXPECT_EQ(std::string(bytes.begin() + 135, bytes.begin() + 165), std::string(30, ' '));
    EXPECT_EQ(std::string(bytes.begin() + 101, bytes.begin() + 111), std::string(10, '\0'));
    // Tancar fails once the grid is no longer open.
    EXPECT_FALSE(grid.Tancar());
}

TYPED_TEST(GridTest, OnlyNoDataKeepsDefaultMinMax) {
    TempDir dir;
    TypeParam grid;
    grid.Width(2);
    grid.Height(1);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    // -9999 is the default NoData, so neither cell counts toward the range and Min and Max keep 0.
    EXPECT_TRUE(grid.Escriure(-9999));
    EXPECT_TRUE(grid.Escriure(-9999));
    EXPECT_EQ(grid.Min(), 0);
    EXPECT_EQ(grid.Max(), 0);
}

// One write and read through a new 1×1 grid: raw = (written - offset) × multiplier, rounded half
// to even and clamped to the 2-byte signed range; a read gives raw / multiplier + offset.
struct StoreCase {
    double multiplier, offset, written;
    double expectedRead;
};

class ScalingTest : public ::testing::TestWithParam<StoreCase> {};

// Names the case in gtest's messages instead of a byte dump.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << "value " << c.written << " multiplier " << c.multiplier << " offset " << c.offset;
}

TEST_P(ScalingTest, StoresScaledClampedRoundedHalfEven) {
    const StoreCase& c = GetParam();
    TempDir dir;
    clsDatFile grid;
    grid.Width(1);
    grid.Height(1);
    grid.Multiplier(c.multiplier);
    grid.Offset(c.offset);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    ASSERT_TRUE(grid.Escriure(c.written, 0, 0));
    double v = 0;
    ASSERT_TRUE(grid.Llegir(v, 0, 0));
    EXPECT_DOUBLE_EQ(v, c.expectedRead);
    // In the clamped cases Max is 40000 or -40000 itself, not 32767 or -32768.
    EXPECT_EQ(grid.Max(), c.written);  // Max follows the value written, not the stored one
}

// First case: (123.44 - 100) × 10 = 234.4 rounds to 234 and reads back as 234 / 10 + 100 = 123.4;
// last case: 70.71067 × 100 = 7071.067 gives 7071, read as 70.71.
INSTANTIATE_TEST_SUITE_P(Cells, ScalingTest,
                         ::testing::Values(StoreCase{10, 100, 123.44, 123.4},  // raw 234
                                           StoreCase{1, 0, 40000, 32767},      // clamped
                                           StoreCase{1, 0, -40000, -32768},
                                           StoreCase{1, 0, 2.5, 2},  // halves to even
                                           StoreCase{1, 0, 3.5, 4}, StoreCase{1, 0, -2.5, -2},
                                           StoreCase{100, 0, 70.71067, 70.71}));

// A new grid keeps 2 bytes per cell and ignores 4; other widths come only from existing files, as
// the encoding cases show.
TEST(GridFile, BytesPerPixelAcceptsOnlyTwo) {
    clsDatFile grid;
    grid.BytesPerPixel(4);
    EXPECT_EQ(grid.BytesPerPixel(), 2);
}

TEST(GridFile, TextFieldsArePaddedCutAndSingleByte) {
    TempDir dir;
    clsDatFile grid;
    grid.Width(1);
    grid.Height(1);
    grid.RefSist("UTM-31N ETRS89 long");
    grid.Comment("Elevació");
    // RefSist is cut to 10 characters and Comment padded with spaces to 30; "Elevació" counts as 8
    // characters, so 22 spaces follow it.
    EXPECT_EQ(grid.RefSist(), "UTM-31N ET");
    EXPECT_EQ(grid.Comment(), "Elevació" + std::string(22, ' '));
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    grid.Tancar();
    const auto bytes = test::readBytes(dir.file("g.dat"));
    // In the file each character takes one byte, so ó, the eighth, lies at 135 + 7.
    EXPECT_EQ(bytes[135 + 7], 0xF3);  // ó in Windows-1252
}

// The five bytes Windows-1252 leaves undefined are the C1 controls of the same number both ways,
// so a comment holding one reads back and is written again unchanged.
TEST(GridFile, UndefinedWindows1252BytesRoundTrip) {
    TempDir dir;
    const std::string controls = "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D";
    clsDatFile grid;
    grid.Width(1);
    grid.Height(1);
    grid.Comment(controls);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    grid.Tancar();
    const auto bytes = test::readBytes(dir.file("g.dat"));
    // The five characters are stored as five single bytes, each equal to the character's own
    // number.
    const std::vector<uint8_t> stored(bytes.begin() + 135, bytes.begin() + 140);
    EXPECT_EQ(stored, (std::vector<uint8_t>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    clsDatFile again;
    // A fresh grid opening the file turns the bytes back into the same string.
    ASSERT_TRUE(again.Inicialitza(dir.file("g.dat")));
    EXPECT_EQ(again.Comment().substr(0, controls.size()), controls);
}

TYPED_TEST(GridTest, MapPositioningTable) {
    TempDir dir;
    TypeParam grid;
    grid.Width(4);
    grid.Height(3);
    grid.x1(1000);
    grid.y1(2000);
    grid.dx(25);
    grid.dy(25);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    struct Case {
        int32_t x, y;
        bool fUTM, ok;
        int32_t col, row;
    };
    // With fUTM true, column = round(x - x1) / 25 and row = (y - y1) / 25, both rounded down, so
    // 999 gives -1, not 0. With fUTM false, x and y already are column and row. On failure, the
    // computed column and row are still written back.
    const Case cases[] = {
        {1065, 2000, true, true, 2, 0},                                     // round(65) div 25 = 2
        {1099, 2074, true, true, 3, 2},   {1100, 2000, true, false, 4, 0},  // column Width
        {999, 2000, true, false, -1, 0},  // just west of the grid: outside, not column 0
        {1000, 1999, true, false, 0, -1}, {3, 0, false, true, 3, 0},
        {4, 0, false, false, 4, 0},       {0, -1, false, false, 0, -1},
    };
    for (const Case& c : cases) {
        int32_t x = c.x;
        int32_t y = c.y;
        // The streamed point names the failing case.
        EXPECT_EQ(grid.Posicio(x, y, c.fUTM), c.ok) << c.x << "," << c.y;
        EXPECT_EQ(x, c.col);
        EXPECT_EQ(y, c.row);
    }
}

TEST(GridFile, FailedPositionDoesNotMoveAndOnlyXReadsCurrent) {
    TempDir dir;
    clsDatFile grid;
    grid.Width(3);
    grid.Height(1);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    for (double v : {10.0, 20.0, 30.0})
        grid.Escriure(v);
    int32_t x = 1, y = 0;
    // Moves the current cell to column 1 of the 3×1 grid.
    ASSERT_TRUE(grid.Posicio(x, y));
    x = 3;
    // x = 3 equals Width, so the call fails and the current cell stays at column 1.
    EXPECT_FALSE(grid.Posicio(x, y));
    double v = -1;
    EXPECT_TRUE(grid.Llegir(v, 2.0, std::nullopt));  // only x: current position
    EXPECT_EQ(v, 20);
    // Each read advances one cell: after cell 1 comes cell 2, holding 30.
    EXPECT_TRUE(grid.Llegir(v));
    EXPECT_EQ(v, 30);
    v = -1;
    EXPECT_FALSE(grid.Llegir(v));  // beyond the last cell
    EXPECT_EQ(v, -1);
}

TEST(GridFile, SubUnitCellSizeMakesMapPositioningFail) {
    TempDir dir;
    clsDatFile grid;
    grid.Width(4);
    grid.Height(4);
    grid.dx(0.4);
    grid.dy(0.4);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    int32_t x = 1, y = 1;
    // With 0.4-unit cells, map positioning fails, and so does a read that goes through map
    // coordinates.
    EXPECT_FALSE(grid.Posicio(x, y, true));
    double v = 0;
    EXPECT_FALSE(grid.Llegir(v, 1.0, 1.0, true));
}

TEST(GridFile, BadMagicOrDamagedHeaderIsRefused) {
    TempDir dir;
    // One file has a wrong magic and a body longer than the header; the other has the right magic
    // but is shorter than 165 bytes.
    test::writeText(dir.file("bad.dat"), "XYZ" + std::string(200, '\0'));
    test::writeText(dir.file("short.dat"), "GR1 too short");
    clsDatFile grid;
    grid.Width(7);
    EXPECT_FALSE(grid.Inicialitza(dir.file("bad.dat")));
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_EQ(grid.Width(), 7);  // properties survive the failed open
    EXPECT_FALSE(grid.Inicialitza(dir.file("short.dat")));
    // After a failed open the grid is not open, so close, read and write all fail.
    EXPECT_FALSE(grid.Tancar());
    double v = 0;
    EXPECT_FALSE(grid.Llegir(v));
    EXPECT_FALSE(grid.Escriure(1));
}

TYPED_TEST(GridTest, ReopenReadAllKeepsHeaderAndModificationTime) {
    TempDir dir;
    const std::string path = dir.file("g.dat");
    {
        clsDatFile grid;
        grid.Width(2);
        grid.Height(2);
        grid.x1(10.5);
        grid.Comment("dem");
        ASSERT_TRUE(grid.Inicialitza(path));
        for (double v : {1.0, 2.0, 3.0, 4.0})
            grid.Escriure(v);
        grid.Tancar();
    }
    const auto before = test::readBytes(path);
    // Dated in the past, so that any write would show in the time.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(path, past);
    TypeParam grid;
    ASSERT_TRUE(grid.Inicialitza(path));
    EXPECT_FALSE(grid.Inicialitza(path));  // already open
    double v = 0, sum = 0;
    // Read in default order, the four cells sum to 1 + 2 + 3 + 4 = 10.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(grid.Llegir(v));
        sum += v;
    }
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(grid.x1(), 10.5);
    grid.Tancar();
    // Opened without fEscriure, the grid's close leaves the bytes and the modification time as
    // they were.
    EXPECT_EQ(test::readBytes(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), past);
    // A changed header is written back when writing was asked for.
    ASSERT_TRUE(grid.Inicialitza(path, /*fEscriure=*/true));
    grid.Comment("relief");
    grid.Tancar();
    // The new comment was written to the file.
    EXPECT_NE(test::readBytes(path), before);
    TypeParam again;
    ASSERT_TRUE(again.Inicialitza(path));
    EXPECT_EQ(again.Comment().substr(0, 6), "relief");
}

TEST(GridFile, StreamAndMappedFilesAreInterchangeable) {
    TempDir dir;
    const std::string path = dir.file("m.dat");
    {
        clsDatFileMem grid;
        grid.Width(2);
        grid.Height(2);
        grid.Multiplier(10);
        ASSERT_TRUE(grid.Inicialitza(path));
        EXPECT_EQ(std::filesystem::file_size(path), 165u + 8u);  // cells exist from the start
        ASSERT_TRUE(grid.Escriure(1.25, 1, 1));
        grid.Tancar();
    }
    clsDatFile grid;
    // The stream class opens the file the mapped class made and reads its header and cells.
    ASSERT_TRUE(grid.Inicialitza(path));
    double v = 0;
    ASSERT_TRUE(grid.Llegir(v, 1, 1));
    EXPECT_DOUBLE_EQ(v, 1.2);  // raw 12.5 rounds to 12
    ASSERT_TRUE(grid.Llegir(v, 0, 0));
    // Cell (0, 0) was never written and reads 0 from the zero-filled cells.
    EXPECT_EQ(v, 0);
    // Min is the written 1.25, not the stored 1.2, carried in the header.
    EXPECT_EQ(grid.Min(), 1.25);
}

namespace {

/// The descriptor of this process that has `path` open, or -1.
int openDescriptorOf(const std::string& path) {
    // Each entry of /proc/self/fd is a link to an open file, named by its descriptor number. The
    // path must equal the link target exactly, so the same file given by another path is not
    // found.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // Uses the error_code overload, so entries that vanish or cannot be read are skipped
        // instead of throwing.
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec && target == std::filesystem::path(path))
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

}  // namespace

TEST(GridFile, HeaderThatCannotBeWrittenBackMakesTancarFail) {
    TempDir dir;
    const std::string path = dir.file("g.dat");
    clsDatFile grid;
    grid.Width(2);
    grid.Height(1);
    ASSERT_TRUE(grid.Inicialitza(path));
    ASSERT_TRUE(grid.Escriure(5));
    ASSERT_TRUE(grid.Escriure(9));
    // The grid's descriptor now refuses writes, as a file system that has gone read-only does.
    const int fd = openDescriptorOf(path);
    ASSERT_GE(fd, 0);
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    // dup2 puts a read-only open of the same file onto the grid's descriptor number, so the grid's
    // later writes through that number fail.
    ASSERT_EQ(::dup2(readOnly, fd), fd);
    ::close(readOnly);
    EXPECT_FALSE(grid.Tancar());  // Width 2 and Max 9 never reached the file
    // A failed close still leaves the grid closed, so a second Tancar fails too.
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_FALSE(grid.Tancar());
    const auto bytes = test::readBytes(path);
    EXPECT_EQ(test::at<int32_t>(bytes, 53), 2);  // written at creation
    EXPECT_EQ(test::at<double>(bytes, 77), 0);   // Max of the creation
}

TEST(GridFile, ReadOnlyFileIsReadButNotWritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    TempDir dir;
    const std::string path = dir.file("ro.dat");
    {
        clsDatFile grid;
        grid.Width(1);
        grid.Height(1);
        ASSERT_TRUE(grid.Inicialitza(path));
        // The grid leaves scope without Tancar; the read of 42 below depends on its destruction
        // completing the file.
        grid.Escriure(42);
    }
    // Owner read only, so a non-root user cannot open the file for writing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    clsDatFile grid;
    // Opening succeeds because only reading is asked for.
    ASSERT_TRUE(grid.Inicialitza(path));
    double v = 0;
    EXPECT_TRUE(grid.Llegir(v, 0, 0));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(grid.Escriure(1, 0, 0));
    // Closing succeeds because nothing has to be written back.
    EXPECT_TRUE(grid.Tancar());
}

namespace {

/// A one-cell grid file whose cells take `bytes` bytes: a library grid (always 2-byte cells)
/// with its header rewritten, as grids made by other programs come.
void makeOneCellGrid(const std::string& path, int16_t bytes, double multiplier, double offset) {
    {
        clsDatFile grid;
        grid.Width(1);
        grid.Height(1);
        grid.Multiplier(multiplier);
        grid.Offset(offset);
        // Leaving this scope closes the grid before the file is opened again below.
        ASSERT_TRUE(grid.Inicialitza(path));
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 51 holds the cell width; the rest of the header stays as the library wrote it.
    file.seekp(51);
    file.write(reinterpret_cast<const char*>(&bytes), 2);
    file.close();
    // The stream grid left the 165-byte header alone, so this adds one zero-filled cell of the new
    // width, starting at raw 0.
    std::filesystem::resize_file(path, 165u + static_cast<unsigned>(bytes));
}

// Reads the raw cell at 165 by its width: 1 as an unsigned byte, 4 as a 32-bit integer, any other
// width as an 8-byte double; the cases use only 1, 4 and 8.
double storedRaw(const std::vector<uint8_t>& file, int16_t bytes) {
    switch (bytes) {
        case 1:
            return file[165];
        case 4:
            return test::at<int32_t>(file, 165);
        default:
            return test::at<double>(file, 165);
    }
}

// raw is the value expected in the file and read the value read back, by the StoreCase formula
// with the clamp set by the cell width.
struct EncodingCase {
    int16_t bytes;
    double multiplier, offset, written, raw, read;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.bytes << "-byte cell, value " << c.written << " multiplier " << c.multiplier
        << " offset " << c.offset;
}

class CellEncodings : public ::testing::TestWithParam<EncodingCase> {};

template <typename Grid>
void checkEncoding(const EncodingCase& c, const std::string& path) {
    makeOneCellGrid(path, c.bytes, c.multiplier, c.offset);
    Grid grid;
    // Opened for writing, so the cell and the header reach the file on Tancar.
    ASSERT_TRUE(grid.Inicialitza(path, /*fEscriure=*/true));
    EXPECT_EQ(grid.BytesPerPixel(), c.bytes);
    ASSERT_TRUE(grid.Escriure(c.written, 0, 0));
    double v = 0;
    ASSERT_TRUE(grid.Llegir(v, 0, 0));
    EXPECT_EQ(v, c.read);
    // The range of the file's header (0 to 0) widens to the value written, not to the stored one.
    EXPECT_EQ(c.written < 0 ? grid.Min() : grid.Max(), c.written);
    grid.Tancar();
    const auto file = test::readBytes(path);
    // The file keeps its size: the existing cell is overwritten in place.
    ASSERT_EQ(file.size(), 165u + static_cast<unsigned>(c.bytes));
    EXPECT_EQ(storedRaw(file, c.bytes), c.raw);
    EXPECT_EQ(test::at<int16_t>(file, 51), c.bytes);  // the width of existing cells is kept
}

}  // namespace

TEST_P(CellEncodings, ExistingGridsOfEveryCellWidthStoreScaledClampedRounded) {
    TempDir dir;
    checkEncoding<clsDatFile>(GetParam(), dir.file("stream.dat"));
    checkEncoding<clsDatFileMem>(GetParam(), dir.file("mapped.dat"));
}

// 1-byte cells clamp to 0..255 and 4-byte cells to the 32-bit signed range. For 1-byte, multiplier
// 2, offset 100: (110.25 - 100) × 2 = 20.5 goes to 20 and reads as 20 / 2 + 100 = 110. For 8-byte,
// (2.25 - 1) × 10 = 12.5 is stored as is.
INSTANTIATE_TEST_SUITE_P(
    Widths, CellEncodings,
    ::testing::Values(EncodingCase{1, 1, 0, 300, 255, 255},  // clamped to 0..255
                      EncodingCase{1, 1, 0, -5, 0, 0}, EncodingCase{1, 1, 0, 2.5, 2, 2},
                      EncodingCase{1, 1, 0, 3.5, 4, 4},
                      EncodingCase{1, 2, 100, 110.25, 20, 110},  // raw 20.5 to even
                      EncodingCase{4, 1, 0, 3e9, 2147483647, 2147483647},
                      EncodingCase{4, 1, 0, -3e9, -2147483648.0, -2147483648.0},
                      EncodingCase{4, 1, 0, 1234567.5, 1234568, 1234568},
                      EncodingCase{4, 4, 0, 2.625, 10, 2.5},       // raw 10.5 to even
                      EncodingCase{4, 1, -10, -12.5, -2, -12},     // raw -2.5 to even
                      EncodingCase{8, 1, 0, 1e300, 1e300, 1e300},  // reals are never clamped
                      EncodingCase{8, 10, 1, 2.25, 12.5, 2.25},    // nor rounded
                      EncodingCase{8, 1, 0, -40000.75, -40000.75, -40000.75}));

TYPED_TEST(GridTest, ValueThatIsNotANumberLeavesMinMaxAlone) {
    TempDir dir;
    TypeParam grid;
    grid.Width(2);
    grid.Height(1);
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
    EXPECT_FALSE(grid.Escriure(std::nan(""), 0, 0));  // no whole number to store
    EXPECT_EQ(grid.Min(), 0);
    ASSERT_TRUE(grid.Escriure(5, 1, 0));
    EXPECT_EQ(grid.Min(), 5);  // the first value written starts the range
    EXPECT_EQ(grid.Max(), 5);
}

TEST(GridFile, CopiedHeaderKeepsOwnNoDataCellWidthAndReferenceSystem) {
    TempDir dir;
    // Source file: 4-byte cells, multiplier 10, offset 5, Height 1.
    makeOneCellGrid(dir.file("src.dat"), 4, 10, 5);
    clsDatFile source;
    source.RefSist("ED50");
    ASSERT_TRUE(source.Inicialitza(dir.file("src.dat")));
    source.x1(100);
    source.x2(300);
    source.y1(50);
    source.y2(90);
    source.dx(20);
    source.dy(40);
    // Set after opening, so the copy sees these in-memory values rather than those in the file.
    source.Width(10);
    source.Min(-3);
    source.Max(9);
    source.NoData(-1);
    source.RefSist("UTM31");
    source.Comment("origen");
    clsDatFile copy;
    // The copy takes extent, cell size, Width, Height, range, scaling and padded comment, but
    // keeps its own default NoData -9999, 2-byte cells and zeroed reference system.
    ASSERT_TRUE(copy.CopiarCapçalera(source));
    EXPECT_EQ(copy.x1(), 100);
    EXPECT_EQ(copy.x2(), 300);
    EXPECT_EQ(copy.y1(), 50);
    EXPECT_EQ(copy.y2(), 90);
    EXPECT_EQ(copy.dx(), 20);
    EXPECT_EQ(copy.dy(), 40);
    EXPECT_EQ(copy.Width(), 10);
    EXPECT_EQ(copy.Height(), 1);
    EXPECT_EQ(copy.Min(), -3);
    EXPECT_EQ(copy.Max(), 9);
    EXPECT_EQ(copy.Multiplier(), 10);
    EXPECT_EQ(copy.Offset(), 5);
    EXPECT_EQ(copy.Comment(), "origen" + std::string(24, ' '));
    EXPECT_EQ(copy.NoData(), -9999);
    EXPECT_EQ(copy.BytesPerPixel(), 2);
    EXPECT_EQ(copy.RefSist(), std::string(10, '\0'));
}

TYPED_TEST(GridTest, ScalingThatCannotBeUndoneReadsNothing) {
    TempDir dir;
    {
        // A two-cell file with plain scaling, reopened in each round below with a scaling that
        // cannot be inverted: multiplier 0, NaN or infinite, or an infinite offset.
        clsDatFile grid;
        grid.Width(2);
        grid.Height(1);
        ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
        grid.Escriure(1);
        grid.Escriure(2);
    }
    // A palette file, so that the conversion has one to read.
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> scalings[] = {{0, 0}, {std::nan(""), 0}, {inf, 0}, {1, inf}};
    for (const auto& [multiplier, offset] : scalings) {
        SCOPED_TRACE(::testing::Message() << "multiplier " << multiplier << " offset " << offset);
        TypeParam grid;
        ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat")));
        grid.Multiplier(multiplier);
        grid.Offset(offset);
        double v = -1;
        // The read fails and leaves v untouched.
        EXPECT_FALSE(grid.Llegir(v, 0, 0));
        EXPECT_EQ(v, -1);
        // Both conversions return nullptr for such a scaling.
        EXPECT_EQ(grid.Convertir_a_BMP(dir.file("c.bmp"), dir.file("p.pal"), 0.0, 1.0), nullptr);
        EXPECT_EQ(grid.Generar_Model_Iluminacio(dir.file("m.dat"), clsVector(0, 0, 1)), nullptr);
        grid.Multiplier(1);  // the file keeps a sane header for the next round
        grid.Offset(0);
    }
    // No round created the bitmap file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.bmp")));
}

namespace {

/// True when this process holds `path` open for reading only.
bool heldReadOnly(const std::string& path) {
    // Finds the descriptor through /proc/self/fd; the access-mode bits of its open flags tell
    // read-only from read-write.
    const int fd = openDescriptorOf(path);
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
}

/// True when this process maps `path` and no mapping of it is writable.
bool mappedReadOnly(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    bool found = false;
    // A /proc/self/maps line ends with the mapped file's path. Its second field, after the address
    // range, holds four permission letters, the second being w for a writable mapping.
    while (std::getline(maps, line)) {
        if (line.size() > path.size() &&
            line.compare(line.size() - path.size(), path.size(), path) == 0) {
            found = true;
            const auto perms = line.substr(line.find(' ') + 1, 4);
            if (perms[1] == 'w')
                return false;
        }
    }
    // False when no mapping of the path exists, so a file that is not mapped does not pass as
    // read-only.
    return found;
}

template <typename Grid>
void writeOneCellGrid(const std::string& path, double value) {
    // Leaves scope without Tancar; the callers' later reads depend on destruction completing the
    // file.
    Grid grid;
    grid.Width(1);
    grid.Height(1);
    ASSERT_TRUE(grid.Inicialitza(path));
    ASSERT_TRUE(grid.Escriure(value));
}

}  // namespace

// An existing grid is only read unless the caller asks to write: both kinds of grid hold it
// without write access, refuse writes and leave every byte as it was, header included.
template <typename Grid>
void checkReadOnlyByDefault(bool (*heldWithoutWrite)(const std::string&)) {
    TempDir dir;
    const std::string path = dir.file("values.dat");
    writeOneCellGrid<Grid>(path, 7);
    // Bytes taken before the read-only open, to compare once it is closed.
    const auto before = test::readBytes(path);
    {
        Grid grid;
        ASSERT_TRUE(grid.Inicialitza(path));
        // heldWithoutWrite is the check that fits the class: descriptor flags for the stream,
        // mapping rights for the mapped grid.
        EXPECT_TRUE(heldWithoutWrite(path));
        double v = 0;
        EXPECT_TRUE(grid.Llegir(v, 0, 0));
        EXPECT_EQ(v, 7);
        EXPECT_FALSE(grid.Escriure(1, 0, 0));
        grid.Max(1000);  // a changed header is not written back either
        EXPECT_TRUE(grid.Tancar());
    }
    EXPECT_EQ(test::readBytes(path), before);
    Grid grid;
    ASSERT_TRUE(grid.Inicialitza(path, /*fEscriure=*/true));
    // With fEscriure the file is held writable, and the write of 3 reaches the file on Tancar.
    EXPECT_FALSE(heldWithoutWrite(path));
    EXPECT_TRUE(grid.Escriure(3, 0, 0));
    EXPECT_TRUE(grid.Tancar());
    Grid again;
    ASSERT_TRUE(again.Inicialitza(path));
    double v = 0;
    EXPECT_TRUE(again.Llegir(v, 0, 0));
    EXPECT_EQ(v, 3);
}

TEST(GridFile, ExistingGridsAreOpenedReadOnlyUnlessWritingIsAsked) {
    checkReadOnlyByDefault<clsDatFile>(heldReadOnly);
    checkReadOnlyByDefault<clsDatFileMem>(mappedReadOnly);
}
