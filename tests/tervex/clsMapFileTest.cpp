/*
 * Checks clsMapFile, a mapped view of a file with a cursor that reads and writes fixed-size
 * values. MapFileNew creates a zero-filled file of the given size, MapFile maps an existing file
 * and MapFileTemp maps a paged area named "[Paged]".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestUtil.h"
#include "clsMapFile.h"

using tervex::clsMapFile;
using tervex::test::TempDir;

TEST(MapFile, NewMappingReplacesFileWithZeros) {
    TempDir dir;
    const std::string path = dir.file("m.bin");
    tervex::test::writeText(path, std::string(100, 'x'));
    clsMapFile map;
    ASSERT_TRUE(map.MapFileNew(path, 32));
    EXPECT_EQ(map.MappedSize(), 32);
    EXPECT_EQ(map.MappedFile(), path);
    EXPECT_EQ(map.GetDbl(), 0.0);
    ASSERT_TRUE(map.UnMapFile());
    EXPECT_EQ(tervex::test::readBytes(path), std::vector<uint8_t>(32, 0));
}

TEST(MapFile, CursorMovesByValueSizeAndStaysWhenUnmapped) {
    TempDir dir;
    clsMapFile map;
    map.Offset(7);
    // With nothing mapped, reads give 0 and leave the cursor in place.
    EXPECT_EQ(map.GetInt(), 0);  // nothing mapped
    EXPECT_EQ(map.Offset(), 7);
    EXPECT_FALSE(map.UnMapFile());
    ASSERT_TRUE(map.MapFileNew(dir.file("m.bin"), 64));
    EXPECT_EQ(map.Offset(), 7);  // mapping keeps the cursor
    map.Offset(10);
    // GetInt takes 2 bytes, so three reads move the cursor from 10 to 16.
    map.GetInt();
    map.GetInt();
    map.GetInt();
    EXPECT_EQ(map.Offset(), 16);
    map.Offset(0);
    // The double lands at 0, Lng at 8, Int at 12 and the byte at 14; reading from 0 gives them
    // back in order.
    map.PutDbl(2.5);
    map.PutLng(-7);
    map.PutInt(-3);
    map.PutByte(200);
    map.Offset(0);
    EXPECT_EQ(map.GetDbl(), 2.5);
    EXPECT_EQ(map.GetLng(), -7);
    EXPECT_EQ(map.GetInt(), -3);
    EXPECT_EQ(map.GetByte(), 200);
    map.Offset(62);
    EXPECT_EQ(map.GetLng(), 0);  // would leave the mapping
    EXPECT_EQ(map.Offset(), 62);
    EXPECT_TRUE(map.Commit());
    // Remaps the committed file, whose 64 bytes still hold -7 at offset 8.
    ASSERT_TRUE(map.MapFile(dir.file("m.bin")));
    EXPECT_EQ(map.MappedSize(),
              static_cast<int64_t>(std::filesystem::file_size(dir.file("m.bin"))));
    map.Offset(8);
    EXPECT_EQ(map.GetLng(), -7);
    ASSERT_TRUE(map.MapFileTemp(16));
    EXPECT_EQ(map.MappedFile(), "[Paged]");
    EXPECT_FALSE(map.MapFile(dir.file("missing.bin")));
}
