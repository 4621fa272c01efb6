// Legend pictures of layer rows: keys, the map's painters, and the symbols
// left untouched.
#include <gtest/gtest.h>

#include "engine/ClassBreaksRenderer.h"
#include "engine/LegendPicture.h"
#include "engine/MapColor.h"
#include "engine/SymbolCompare.h"
#include "engine/ValueMapRenderer.h"
#include "project/ImageList.h"
#include "symbology/frmRender.h"

namespace symbologytest {
namespace {

using namespace korvalen;

// Rows of the picture holding a pixel of `color` in every column.
int FullRows(const QImage& picture, std::uint32_t color) {
    // Converted to RGB32 so that pixel() values compare against wanted whatever format the picture
    // is in.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = engine::ToQColor(color).rgb();
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool full = true;
        // The scan of a row stops at its first pixel of another colour.
        for (int x = 0; x < image.width() && full; ++x) {
            full = image.pixel(x, y) == wanted;
        }
        rows += full ? 1 : 0;
    }
    return rows;
}

TEST(frmRenderTest, ALinesPictureIsABandAsHighAsTheLineAcrossTheCanvas) {
    engine::Symbol line;
    line.SymbolType = static_cast<int>(engine::SymbolKind::Line);
    line.Size = 5;
    line.Color = 0x0000FF;
    const engine::Symbol before = line;
    ImageList images;
    // The key joins the layer name and the row: "rivers" at row 2 gives "_rivers_2".
    ASSERT_TRUE(frmRender::GenerarSymbolUnic(line, QStringLiteral("rivers"), images, 2));
    const int at = images.IndexOf(QStringLiteral("_rivers_2"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(images.Image(at).width(), engine::LegendPictureSize);
    // A line of size 5 gives exactly five rows of its colour across the whole picture width.
    EXPECT_EQ(FullRows(images.Image(at), line.Color), 5);
    // Drawing the picture must leave the symbol passed in unchanged.
    EXPECT_TRUE(engine::SameSymbol(line, before));
}

TEST(frmRenderTest, NothingIsDrawnWithoutALayer) {
    engine::Symbol symbol;
    ImageList images;
    // With an empty layer name both calls return false and add no picture.
    EXPECT_FALSE(frmRender::GenerarSymbolUnic(symbol, QString(), images, 0));
    engine::ValueMapRenderer values;
    values.SetValueCount(3);
    EXPECT_FALSE(frmRender::GenerarSymbolMultiple(values, 3, QString(), images));
    EXPECT_EQ(images.Count(), 0);
}

TEST(frmRenderTest, ClassPicturesUnderTheirRowsAndNoMore) {
    engine::ClassBreaksRenderer breaks;
    breaks.SetSymbolType(static_cast<int>(engine::SymbolKind::Fill));
    // Two breaks give three classes, so rows 0..2 get pictures.
    breaks.SetBreakCount(2);
    breaks.RampColors(0x0000FF, 0xFF0000);
    ImageList images;
    // More rows asked than the renderer has classes: only its classes are drawn.
    ASSERT_TRUE(frmRender::GenerarSymbolMultiple(breaks, 7, QStringLiteral("zones"), images));
    EXPECT_EQ(images.Count(), 3);
    for (int row = 0; row < 3; ++row) {
        const int at = images.IndexOf(LegendImageKey(QStringLiteral("zones"), row));
        ASSERT_GE(at, 0) << row;
        // Each row's picture matches LegendPicture of that class's symbol.
        EXPECT_EQ(images.Image(at), engine::LegendPicture(breaks.Symbol(row))) << row;
    }
    // No picture exists for row 3, even though seven rows were asked for.
    EXPECT_LT(images.IndexOf(LegendImageKey(QStringLiteral("zones"), 3)), 0);
}

}  // namespace
}  // namespace symbologytest
