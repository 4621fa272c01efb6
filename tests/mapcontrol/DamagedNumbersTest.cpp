// Numbers a damaged project or layer hands to the map control: extents that are not finite or
// absurdly large, and symbol, label and ramp sizes far beyond any screen.
#include <QTemporaryDir>

#include <gdal.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "TestLayers.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/FiniteCoordinates.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LegendPicture.h"
#include "engine/Map.h"
#include "engine/MapTransform.h"

namespace {

using testlayers::At;
using testlayers::InkOf;
using testlayers::Red;
using testlayers::White;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Extents a damaged project may name; none may reach the drawing.
const engine::Rectangle kRefusedExtents[] = {
    {0, 0, 100, 1e308},
    {-1e308, 0, 1e308, 100},
    {0, -kInf, 100, 100},
    {kNaN, 0, 100, 100},
    {0, 0, 100, kNaN},
    {1e16, 1e16, 1e16 + 100, 1e16 + 100},
    {100, 0, 0, 100},                    // inverted
    {1e6, 1e6, 1e6 + 1e-9, 1e6 + 1e-9},  // degenerate: too small for its place
};

// A 2 x 2 red GeoTIFF over (0, 0)-(100, 100).
std::string WriteRedImage(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("red.tif").toStdString();
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 2, 2, 3, GDT_Byte, nullptr);
    double geo[6] = {0, 50, 0, 100, 0, -50};
    GDALSetGeoTransform(ds, geo);
    unsigned char red[4] = {255, 255, 255, 255};
    EXPECT_EQ(
        GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, 2, 2, red, 2, 2, GDT_Byte, 0, 0),
        CE_None);
    GDALClose(ds);
    return path;
}

}  // namespace

TEST(DamagedExtents, TheViewTransformRefusesThem) {
    for (const auto& extent : kRefusedExtents) {
        const engine::MapTransform t(extent, QSizeF(200, 100));
        EXPECT_FALSE(t.IsValid()) << extent.Left << " " << extent.Bottom << " " << extent.Right
                                  << " " << extent.Top;
    }
    const engine::MapTransform sound(engine::Rectangle(-1e15, -1e15, 1e15, 1e15), QSizeF(200, 100));
    ASSERT_TRUE(sound.IsValid());
    EXPECT_TRUE(std::isfinite(sound.Extent().Width()));
    // A surface of absurd size cannot overflow the widened side either.
    const engine::MapTransform wide(engine::Rectangle(-1e15, 0, 1e15, 1), QSizeF(1e300, 1));
    EXPECT_TRUE(!wide.IsValid() || std::isfinite(wide.Extent().Height()));
}

// The map keeps the extent it has; an image layer under it draws as before.
TEST(DamagedExtents, TheMapKeepsItsExtentAndDrawsItsImage) {
    QTemporaryDir dir;
    engine::Map map;
    map.resize(100, 100);
    auto image = std::make_unique<engine::ImageLayer>(WriteRedImage(dir));
    ASSERT_TRUE(image->Valid());
    ASSERT_TRUE(map.Layers().Add(std::move(image)));
    map.SetExtent(engine::Rectangle(0, 0, 100, 100));
    const engine::Rectangle before = map.Extent();
    for (const auto& extent : kRefusedExtents) {
        map.SetExtent(extent);
        EXPECT_EQ(map.Extent(), before);
        map.SetFullExtent(extent);
        EXPECT_EQ(map.FullExtent(), engine::Rectangle(0, 0, 100, 100));
    }
    map.Refresh();
    EXPECT_EQ(At(map.Picture(), 50, 50), Red);
}

// Drawing itself stays safe when handed an extent nobody checked.
TEST(DamagedExtents, AnImageDrawnOverAnyExtentNeverCrashes) {
    QTemporaryDir dir;
    const engine::ImageLayer image(WriteRedImage(dir));
    ASSERT_TRUE(image.Valid());
    for (const auto& extent : kRefusedExtents) {
        const QImage picture = testlayers::Render(image, extent, 64, 48);
        EXPECT_EQ(picture.size(), QSize(64, 48));
    }
    EXPECT_EQ(
        At(testlayers::Render(image, engine::Rectangle(-1e15, -1e15, 1e15, 1e15), 64, 48), 0, 0),
        White);
}

// Labels and the symbols they avoid at sizes no screen shows: clamped, drawn, no overflow in the
// occupancy grid.
TEST(DamagedSizes, LabelsWithHugeHeightsAndSymbolsAreDrawn) {
    QTemporaryDir dir;
    auto layer = testlayers::MakeLayer(
        dir.path().toStdString(), "points",
        {{"POINT(50 50)", "HHH", 1}, {"POINT(60 60)", "H", 2}, {"POINT(1e14 1e14)", "far", 3}});
    ASSERT_TRUE(layer->Valid());
    struct Case {
        double labelHeight, symbolSize;
    };
    for (const Case c : {Case{10, 1e308}, Case{1e308, 10}, Case{1e300, kInf}, Case{kNaN, kNaN},
                         Case{-1e308, -1e308}}) {
        auto placer = std::make_shared<engine::LabelPlacer>();
        placer->Field = "NAME";
        placer->DrawBackground = false;
        placer->DefaultSymbol.Color = Red;
        placer->DefaultSymbol.Height = c.labelHeight;
        placer->SymbolHeight = c.symbolSize;
        placer->SymbolWidth = c.symbolSize;
        layer->Renderer = placer;
        for (const auto& view :
             {engine::Rectangle(0, 0, 100, 100), engine::Rectangle(-1e15, -1e15, 1e15, 1e15)}) {
            const QImage picture = testlayers::Render(*layer, view, 100, 100);
            EXPECT_EQ(picture.size(), QSize(100, 100));
        }
    }
    // A sound label still shows beside a huge symbol size.
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->DrawBackground = false;
    placer->DefaultSymbol.Color = Red;
    placer->DefaultSymbol.Height = 10;
    placer->SymbolHeight = 1e308;
    layer->Renderer = placer;
    EXPECT_GT(
        InkOf(testlayers::Render(*layer, engine::Rectangle(0, 0, 100, 100), 100, 100), Red).Count,
        0);
}

// The legend picture of a marker or line of the largest size an int holds is drawn (the symbol
// clamped to what a screen shows) and covers the picture; the smallest draws the thinnest.
TEST(DamagedSizes, LegendPicturesOfHugeSymbolsFillTheirSquare) {
    for (const int kind : {0, 1}) {
        for (const int size : {INT_MAX, INT_MIN, engine::MaxSymbolSize + 1}) {
            engine::Symbol symbol;
            symbol.SymbolType = kind;
            symbol.Color = Red;
            symbol.Size = size;
            symbol.Outline = false;
            const QImage picture = engine::LegendPicture(symbol, 23);
            ASSERT_EQ(picture.size(), QSize(23, 23));
            if (size > 0) {
                EXPECT_EQ(At(picture, 11, 11), Red) << kind << " " << size;
                EXPECT_EQ(At(picture, 0, 0), Red) << kind << " " << size;
            }
        }
    }
    engine::Symbol character;
    character.SymbolType = 0;
    character.Style = 4;
    character.Color = Red;
    character.Size = INT_MAX;
    character.CharacterIndex = 'H';
    EXPECT_EQ(engine::LegendPicture(character, 23).size(), QSize(23, 23));
}

TEST(DamagedSizes, SizeRampsStayOnTheScreen) {
    struct Case {
        int start, end, first, last;
    };
    const Case cases[] = {
        {INT_MIN, INT_MAX, 0, engine::MaxSymbolSize},
        {INT_MAX, INT_MIN, engine::MaxSymbolSize, 0},
        {5, 12, 5, 12},
        {-5, 4000, 0, engine::MaxSymbolSize},
    };
    for (const Case& c : cases) {
        engine::ClassBreaksRenderer renderer;
        renderer.SetBreakCount(4);
        renderer.SizeSymbols(c.start, c.end);
        EXPECT_EQ(renderer.Symbol(0).Size, c.first) << c.start << " " << c.end;
        EXPECT_EQ(renderer.Symbol(4).Size, c.last) << c.start << " " << c.end;
        for (int i = 0; i <= 4; ++i) {
            EXPECT_GE(renderer.Symbol(i).Size, 0);
            EXPECT_LE(renderer.Symbol(i).Size, engine::MaxSymbolSize);
        }
    }
}

TEST(DamagedSizes, SizesReadFromFilesAreClamped) {
    engine::TextSymbol text;
    text.Height = 1e308;
    text.Font.Size = kNaN;
    engine::ClampSizes(text);
    EXPECT_EQ(text.Height, engine::MaxLabelHeight);
    EXPECT_EQ(text.Font.Size, 0.0);
    engine::Symbol symbol;
    symbol.Size = INT_MAX;
    symbol.Font.Size = -kInf;
    engine::ClampSizes(symbol);
    EXPECT_EQ(symbol.Size, engine::MaxSymbolSize);
    EXPECT_EQ(symbol.Font.Size, 0.0);
    symbol.Size = INT_MIN;
    engine::ClampSizes(symbol);
    EXPECT_EQ(symbol.Size, -engine::MaxSymbolSize);
}
