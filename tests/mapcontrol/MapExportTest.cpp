// Exported pictures read back by GDAL with a world file placed from the map's extent, symbols
// grown with the scale factor, and failed exports that leave an earlier file alone.
#include <QFile>

#include <gdal.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>

#include "MapFixture.h"

namespace {

using namespace maptest;

// Rows of `color` in one column of a picture.
int RowsOf(const QImage& image, int x, std::uint32_t color) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        rows += At(image, x, y) == color;
    }
    return rows;
}

TEST_F(MapTest, ExportedBitmapPlacedByAWorldFileReadsBackInGdal) {
    const std::string bmp = dir.filePath("placed.bmp").toStdString();
    ASSERT_TRUE(map.ExportMap(1, QString::fromStdString(bmp), 1.0));
    // The world file the export command writes: the top-left corner of the extent, one
    // pixel's size.
    const engine::Rectangle e = map.Extent();
    const double pixel = e.Width() / map.width();
    {
        std::ofstream world(dir.filePath("placed.bpw").toStdString());
        world << std::setprecision(17) << pixel << "\n0\n0\n"
              << -pixel << "\n"
              << e.Left + pixel / 2 << "\n"
              << e.Top - pixel / 2 << "\n";
    }
    GDALAllRegister();
    GDALDatasetH ds = GDALOpen(bmp.c_str(), GA_ReadOnly);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(GDALGetRasterXSize(ds), map.width());
    EXPECT_EQ(GDALGetRasterYSize(ds), map.height());
    ASSERT_GE(GDALGetRasterCount(ds), 3);
    double geo[6];
    ASSERT_EQ(GDALGetGeoTransform(ds, geo), CE_None);
    EXPECT_NEAR(geo[0], e.Left, 1e-9);
    EXPECT_NEAR(geo[3], e.Top, 1e-9);
    // Map points through GDAL's placement: the colour of the square that lies there.
    struct Case {
        double x, y;
        std::uint32_t colour;
    };
    for (const Case c :
         {Case{20, 20, Red}, Case{80, 80, Blue}, Case{50, 50, Blue}, Case{20, 80, White}}) {
        const int column = static_cast<int>((c.x - geo[0]) / geo[1]);
        const int row = static_cast<int>((c.y - geo[3]) / geo[5]);
        std::uint32_t colour = 0;
        for (int band = 0; band < 3; ++band) {
            unsigned char value = 0;
            ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, band + 1), GF_Read, column, row, 1, 1,
                                   &value, 1, 1, GDT_Byte, 0, 0),
                      CE_None);
            colour |= std::uint32_t{value} << (8 * band);  // red in the low byte
        }
        EXPECT_EQ(colour, c.colour) << c.x << "," << c.y;
    }
    GDALClose(ds);
}

TEST_F(MapTest, ScaleFactorGrowsSymbolsWithThePicture) {
    auto road = testlayers::MakeLayer(dir.path().toStdString(), "road",
                                      {{"LINESTRING(-50 20,150 20)", "R", 1}});
    road->Symbol.SymbolType = 1;
    road->Symbol.Color = Green;
    road->Symbol.Size = 3;
    ASSERT_TRUE(map.Layers().Add(std::move(road)));
    for (const int factor : {1, 2, 3}) {
        const QString png = dir.filePath(QString("road%1.png").arg(factor));
        ASSERT_TRUE(map.ExportMap(1, png, factor));
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(200 * factor, 100 * factor));
        EXPECT_EQ(RowsOf(image, 10 * factor, Green), 3 * factor) << factor;
    }
}

TEST_F(MapTest, FailedExportLeavesTheEarlierFile) {
    const QString bmp = dir.filePath("kept.bmp");
    ASSERT_TRUE(map.ExportMap(1, bmp, 1.0));
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_FALSE(map.ExportMap(1, bmp, 1000.0));  // 200000 pixels wide: refused
    EXPECT_FALSE(map.ExportMap(0, bmp, 1000.0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
