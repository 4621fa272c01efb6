/*
 * Tests the resource object's picture lookup. It checks which id and kind pairs return a picture,
 * and the size and kind of each one. It checks that the two bitmaps are fully opaque and have many
 * colours. It checks that the cursor's hot spot is on an opaque pixel with only transparent rows
 * above it, and that each call returns an independent copy. Pixels are read from a flat RGBA byte
 * buffer, four bytes per pixel, row after row.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "lexvel/clsRecursos.h"

namespace {

using lexvel::PictureKind;

// Finds the pixel index as y * width + x, multiplies by four bytes and adds 3 for the alpha byte.
// For x = 2, y = 1 in a 32-wide picture that is (32 + 2) * 4 + 3 = 139. The size_t cast makes the
// product use size_t.
std::uint8_t AlphaAt(const lexvel::Picture& p, int x, int y) {
    return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
}

TEST(PictureGet, AnswersOnlyForStoredIdAndKind) {
    struct Case {
        int id;
        std::int16_t restype;
        bool exists;
        int width;
        int height;
    };
    // Each row gives an id, a kind, whether a picture is expected, and its size. Only three pairs
    // answer. Every stored id asked with another kind must return nothing, and so must zero,
    // negative and out-of-range ids and kinds.
    const Case cases[] = {
        {20, 2, true, 32, 32},    {21, 0, true, 128, 128}, {22, 0, true, 170, 45},
        {22, 2, false, 0, 0},     {22, 1, false, 0, 0},    {20, 0, false, 0, 0},
        {21, 2, false, 0, 0},     {23, 0, false, 0, 0},    {0, 0, false, 0, 0},
        {-22, 0, false, 0, 0},    {22, -1, false, 0, 0},   {22, 3, false, 0, 0},
        {20, 32767, false, 0, 0},
    };
    lexvel::clsRecursos r;
    for (const Case& c : cases) {
        const auto picture = r.PictureGet(c.id, c.restype);
        ASSERT_EQ(picture.has_value(), c.exists) << c.id << "/" << c.restype;
        if (!picture) {
            continue;
        }
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        // Four bytes per pixel, so the 170 x 45 bitmap needs 7650 * 4 = 30600 bytes.
        EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        // The kind's numeric value must equal the restype asked for, so restype 2 gives the cursor
        // kind checked below.
        EXPECT_EQ(static_cast<int>(picture->kind), c.restype);
    }
}

TEST(PictureGet, BitmapsAreOpaqueAndNotBlank) {
    lexvel::clsRecursos r;
    for (int id : {21, 22}) {
        const auto picture = r.PictureGet(id, 0);
        ASSERT_TRUE(picture);
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
            ASSERT_EQ(picture->rgba[i + 3], 255) << "picture " << id;
            // Packs red, green and blue into one 24-bit key so distinct colours can be counted.
            // Alpha is left out because the line above requires it to be 255.
            colours.insert(picture->rgba[i] << 16 | picture->rgba[i + 1] << 8 |
                           picture->rgba[i + 2]);
        }
        // More than 20 distinct colours rules out a blank or single-colour fill.
        EXPECT_GT(colours.size(), 20u) << "picture " << id;
        EXPECT_EQ(picture->hotX, 0);
        EXPECT_EQ(picture->hotY, 0);
    }
}

TEST(PictureGet, HandCursorPointsWithItsHotSpot) {
    lexvel::clsRecursos r;
    const auto cursor = r.PictureGet(20, 2);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->kind, PictureKind::Cursor);
    ASSERT_GE(cursor->hotX, 0);
    ASSERT_LT(cursor->hotX, cursor->width);
    ASSERT_GE(cursor->hotY, 0);
    ASSERT_LT(cursor->hotY, cursor->height);
    // The hot spot is on the drawn finger tip, and nothing of the hand lies
    // above it; the corners stay see-through.
    EXPECT_EQ(AlphaAt(*cursor, cursor->hotX, cursor->hotY), 255);
    // Scans every full row above the hot spot's row, across the whole width.
    for (int y = 0; y < cursor->hotY; ++y) {
        for (int x = 0; x < cursor->width; ++x) {
            EXPECT_EQ(AlphaAt(*cursor, x, y), 0);
        }
    }
    EXPECT_EQ(AlphaAt(*cursor, cursor->width - 1, cursor->height - 1), 0);
    EXPECT_EQ(AlphaAt(*cursor, 0, 0), 0);
}

TEST(PictureGet, EachCallHandsOutItsOwnCopy) {
    lexvel::clsRecursos r;
    auto first = r.PictureGet(22, 0);
    ASSERT_TRUE(first);
    // Zeroes the whole buffer of the first result, alpha included. If the two calls shared pixel
    // storage, the second call would then read alpha 0 at byte 3.
    first->rgba.assign(first->rgba.size(), 0);
    const auto second = r.PictureGet(22, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rgba[3], 255);
}

}  // namespace
