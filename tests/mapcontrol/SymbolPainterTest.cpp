// Symbol painters and legend pictures, checked by pixel facts.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "engine/FillPainter.h"
#include "engine/LegendPicture.h"
#include "engine/LinePainter.h"
#include "engine/MapColor.h"
#include "engine/MarkerPainter.h"
#include "engine/SymbolStyles.h"
#include "engine/TextPainter.h"

namespace {

using engine::Symbol;

// Colour numbers put red in the low byte, as the MapColor test below confirms: 0x0000FF reads back
// as QColor(255, 0, 0).
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

// Only kind, style, colour and size are set; every other property keeps its default, so each test
// changes just what it needs.
Symbol MakeSymbol(engine::SymbolKind kind, int style, std::uint32_t color, int size) {
    Symbol s;
    s.SymbolType = static_cast<int>(kind);
    s.Style = style;
    s.Color = color;
    s.Size = size;
    return s;
}

// Reads a pixel as an engine colour number, so tests compare against Red, Blue or 0xFFFFFF
// exactly; a smoothed edge pixel matches none of them.
std::uint32_t At(const QImage& image, int x, int y) {
    return engine::FromQColor(image.pixelColor(x, y));
}

// A 64-pixel square filled with `style` in red on white, without outline.
QImage FillSample(int style) {
    // The white fill makes untouched pixels read 0xFFFFFF, and 64 × 64 gives 4096 pixels for
    // Coverage.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Size 0 and no outline leave only the fill pattern in red, so Coverage measures the pattern
    // alone.
    Symbol s = MakeSymbol(engine::SymbolKind::Fill, style, Red, 0);
    s.Outline = false;
    QPainter painter(&image);
    QPainterPath path;
    // The path covers the whole image, so every pixel lies inside the shape being filled.
    path.addRect(0, 0, 64, 64);
    engine::FillPainter(s).Draw(painter, path);
    return image;
}

// Share of pixels that are exactly red: 1024 red pixels of 4096 give 0.25.
double Coverage(const QImage& image) {
    int hits = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            hits += At(image, x, y) == Red ? 1 : 0;
        }
    }
    return static_cast<double>(hits) / (image.width() * image.height());
}

TEST(MapColor, TwentyFourBitNumbersHaveRedInTheLowByte) {
    EXPECT_EQ(engine::ToQColor(Red), QColor(255, 0, 0));
    EXPECT_EQ(engine::ToQColor(Blue), QColor(0, 0, 255));
    EXPECT_EQ(engine::ToQColor(0xFF00FF00u), QColor(0, 255, 0));  // high byte ignored
    // The engine number is blue × 65536 + green × 256 + red: (1, 2, 3) gives 196608 + 512 + 1 =
    // 197121.
    EXPECT_EQ(engine::FromQColor(QColor(1, 2, 3)), 3u * 65536u + 2u * 256u + 1u);
    EXPECT_EQ(engine::FromQColor(engine::ToQColor(0x123456)), 0x123456u);
}

TEST(LegendPicture, LineIsABandOfItsWidthAcrossTheCanvas) {
    // A width-5 line across a 23-pixel canvas, centred on row 11, should cover rows 9 to 13 in
    // every sampled column.
    const QImage picture =
        engine::LegendPicture(MakeSymbol(engine::SymbolKind::Line, 0, Blue, 5), 23);
    ASSERT_EQ(picture.size(), QSize(23, 23));
    for (int x : {0, 11, 22}) {
        int covered = 0;
        for (int y = 0; y < 23; ++y) {
            covered += At(picture, x, y) == Blue ? 1 : 0;
        }
        // Exactly 5 blue pixels per column, so the band is not smoothed wider or thinner than its
        // width.
        EXPECT_EQ(covered, 5) << "column " << x;
        EXPECT_EQ(At(picture, x, 11), Blue);
    }
}

TEST(LegendPicture, DashedLineKeepsGapsInTheBand) {
    const QImage picture =
        engine::LegendPicture(MakeSymbol(engine::SymbolKind::Line, 1, Blue, 1), 23);
    int covered = 0;
    for (int x = 0; x < 23; ++x) {
        covered += At(picture, x, 11) == Blue ? 1 : 0;
    }
    EXPECT_GT(covered, 5);
    EXPECT_LT(covered, 23);
}

TEST(LegendPicture, FillIsASquareFivePixelsInside) {
    // Size 1 gives a one-pixel outline in red around a green square, drawn on a white background.
    Symbol s = MakeSymbol(engine::SymbolKind::Fill, 0, Green, 1);
    s.OutlineColor = Red;
    const QImage picture = engine::LegendPicture(s, 23, Qt::white);
    EXPECT_EQ(At(picture, 11, 11), Green);
    // Column 2 and row 20 lie outside the square, so they keep the background.
    EXPECT_EQ(At(picture, 2, 11), 0xFFFFFFu);
    EXPECT_EQ(At(picture, 11, 20), 0xFFFFFFu);
    EXPECT_EQ(At(picture, 5, 11), Red);  // the outline runs on the square's edge

    // A transparent fill leaves the inside showing the background while the outline is still
    // drawn.
    s.Style = static_cast<int>(engine::FillStyle::Transparent);
    const QImage hollow = engine::LegendPicture(s, 23, Qt::white);
    EXPECT_EQ(At(hollow, 11, 11), 0xFFFFFFu);
    EXPECT_EQ(At(hollow, 5, 11), Red);
}

TEST(LegendPicture, MarkerSitsAtTheCentre) {
    // A size-9 marker on a 23-pixel canvas covers the centre (11, 11); points 9 pixels from it
    // must stay white.
    const QImage picture =
        engine::LegendPicture(MakeSymbol(engine::SymbolKind::Marker, 0, Red, 9), 23);
    EXPECT_EQ(At(picture, 11, 11), Red);
    EXPECT_EQ(At(picture, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(picture, 11, 2), 0xFFFFFFu);
}

TEST(FillPainter, HatchPatternsRunTheirWay) {
    const QImage horizontal = FillSample(static_cast<int>(engine::FillStyle::Horizontal));
    const QImage vertical = FillSample(static_cast<int>(engine::FillStyle::Vertical));
    // A horizontal hatch repeats the same pixel along each row, a vertical hatch along each
    // column; one mismatch clears the flag.
    bool rowsUniform = true;
    bool columnsUniform = true;
    for (int i = 0; i < 64; ++i) {
        for (int j = 1; j < 64; ++j) {
            rowsUniform = rowsUniform && At(horizontal, j, i) == At(horizontal, 0, i);
            columnsUniform = columnsUniform && At(vertical, i, j) == At(vertical, i, 0);
        }
    }
    EXPECT_TRUE(rowsUniform);
    EXPECT_TRUE(columnsUniform);
    for (const QImage* image : {&horizontal, &vertical}) {
        // Between 5 % and 50 % red: lines are present but do not fill the square.
        EXPECT_GT(Coverage(*image), 0.05);
        EXPECT_LT(Coverage(*image), 0.5);
    }

    // Upward diagonal lines rise to the right: a hit at (x, y) continues at (x + 1, y - 1).
    const QImage upward = FillSample(static_cast<int>(engine::FillStyle::UpwardDiagonal));
    const QImage downward = FillSample(static_cast<int>(engine::FillStyle::DownwardDiagonal));
    int upHits = 0;
    int downHits = 0;
    // Starting at 1 and stopping at 62 keeps the neighbours x + 1 and y ± 1 inside the image.
    for (int y = 1; y < 63; ++y) {
        for (int x = 1; x < 63; ++x) {
            if (At(upward, x, y) == Red) {
                // A hit whose diagonal neighbour is also red adds 1, otherwise 1 is taken off, so
                // lines running the other way give a net below zero.
                upHits += At(upward, x + 1, y - 1) == Red ? 1 : -1;
            }
            if (At(downward, x, y) == Red) {
                downHits += At(downward, x + 1, y + 1) == Red ? 1 : -1;
            }
        }
    }
    // Over 100 net hits means the lines run that way for long stretches, not by chance at a few
    // pixels.
    EXPECT_GT(upHits, 100);
    EXPECT_GT(downHits, 100);
}

TEST(FillPainter, EveryStyleCoversItsShare) {
    struct Case {
        engine::FillStyle style;
        double low;
        double high;
    };
    // Solid must be exactly 1 and Transparent exactly 0; the three grays must rise in darkness,
    // with ranges that do not overlap.
    const Case cases[] = {
        {engine::FillStyle::Solid, 1.0, 1.0},      {engine::FillStyle::Transparent, 0.0, 0.0},
        {engine::FillStyle::Cross, 0.15, 0.5},     {engine::FillStyle::DiagonalCross, 0.15, 0.5},
        {engine::FillStyle::LightGray, 0.05, 0.3}, {engine::FillStyle::Gray, 0.3, 0.7},
        {engine::FillStyle::DarkGray, 0.7, 0.95},
    };
    for (const Case& c : cases) {
        const double share = Coverage(FillSample(static_cast<int>(c.style)));
        // The style number is streamed so a failure names the style.
        EXPECT_GE(share, c.low) << static_cast<int>(c.style);
        EXPECT_LE(share, c.high) << static_cast<int>(c.style);
    }
    // A style number beyond the eleven falls back to solid.
    EXPECT_EQ(Coverage(FillSample(11)), 1.0);
}

TEST(MarkerPainter, ShapesDifferWhereTheyShould) {
    // A size-21 marker at the centre (20, 20) of a 41-pixel canvas, without outline, so only the
    // fill shows red.
    auto draw = [](int style, double rotation) {
        QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Symbol s = MakeSymbol(engine::SymbolKind::Marker, style, Red, 21);
        s.Outline = false;
        s.Rotation = rotation;
        QPainter painter(&image);
        engine::MarkerPainter(s).Draw(painter, QPointF(20, 20));
        return image;
    };
    const QImage circle = draw(0, 0);
    const QImage square = draw(1, 0);
    EXPECT_EQ(At(circle, 20, 20), Red);
    // The point (12, 12) lies about 11.3 pixels from the centre, beyond a circle of radius about
    // 10.5 but within a square of half-side 10.5.
    EXPECT_EQ(At(circle, 12, 12), 0xFFFFFFu);  // outside the circle, inside its box
    EXPECT_EQ(At(square, 12, 12), Red);

    // The triangle points up; turned by 180 degrees it points down.
    const QImage up = draw(2, 0);
    const QImage down = draw(2, 180);
    // Upright, the apex (20, 12) is red while (12, 12) beside it is white, and the wide base
    // reaches (12, 28).
    EXPECT_EQ(At(up, 20, 12), Red);
    EXPECT_EQ(At(up, 12, 12), 0xFFFFFFu);
    EXPECT_EQ(At(up, 12, 28), Red);
    EXPECT_EQ(At(down, 12, 28), 0xFFFFFFu);
    // Turned by 180 degrees, the base moves to the top, so the corners swap between red and white.
    EXPECT_EQ(At(down, 12, 12), Red);

    const QImage cross = draw(3, 0);
    // The cross has arms along both axes through the centre; (14, 14) lies between two arms and
    // stays white.
    EXPECT_EQ(At(cross, 20, 12), Red);
    EXPECT_EQ(At(cross, 12, 20), Red);
    EXPECT_EQ(At(cross, 14, 14), 0xFFFFFFu);
}

TEST(MarkerPainter, CharacterMarkerDrawsTheGlyph) {
    // Style 4 draws the glyph given by CharacterIndex in the symbol's font.
    Symbol s = MakeSymbol(engine::SymbolKind::Marker, 4, Blue, 24);
    s.CharacterIndex = 'W';
    engine::MarkerPainter painter(s);
    // Bounds is measured before drawing; a width over 8 pixels shows the glyph was measured, not
    // an empty box.
    EXPECT_GT(painter.Bounds().width(), 8.0);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.Draw(p, QPointF(32, 32));
    // Painting is ended before the image is read, so every stroke is in its pixels.
    p.end();
    int hits = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Thresholds instead of an exact match, since glyph edges are smoothed into blended
            // colours.
            hits += image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100;
        }
    }
    EXPECT_GT(hits, 20);
}

}  // namespace

namespace {

// Ink of `color` in a picture: how many pixels and the box holding them.
std::pair<int, QRect> InkOf(const QImage& image, std::uint32_t color) {
    // Counts pixels within 110 of `color` on every channel, so smoothed edges count: for blue,
    // (100, 100, 255) counts but (180, 180, 255) does not.
    int count = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const QColor wanted = engine::ToQColor(color);
            if (std::abs(p.red() - wanted.red()) < 110 &&
                std::abs(p.green() - wanted.green()) < 110 &&
                std::abs(p.blue() - wanted.blue()) < 110) {
                ++count;
                // Each hit is joined as a 1 × 1 rectangle; the box starts empty, so the first hit
                // sets it.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return {count, box};
}

TEST(MarkerPainter, CharacterMarkersByCodeAndTurn) {
    struct Case {
        const char* name;
        int code;
        double rotation;
        bool tall;  // the ink is more than twice as high as wide, else twice as wide as high
    };
    // A turn of -270 degrees ends where 90 does, so both give a wide bar.
    const Case cases[] = {
        {"bar", '|', 0, true},
        {"bar turned", '|', 90, false},
        {"bar turned back", '|', -270, false},
        {"dash", 0x97, 0, false},  // Windows-1252 em dash, not the control code U+0097
        {"dash turned", 0x97, 90, true},
    };
    for (const Case& c : cases) {
        // Size 40 on a 128-pixel canvas leaves room for the glyph in any turn.
        Symbol s = MakeSymbol(engine::SymbolKind::Marker, 4, Blue, 40);
        s.CharacterIndex = c.code;
        s.Rotation = c.rotation;
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        engine::MarkerPainter(s).Draw(painter, QPointF(64, 64));
        painter.end();
        const auto [count, box] = InkOf(image, Blue);
        ASSERT_GT(count, 10) << c.name;
        EXPECT_TRUE(box.contains(64, 64)) << c.name;  // centred on the point
        if (c.tall) {
            // Over twice as high as wide tells an upright stroke from a turned one, whatever the
            // font.
            EXPECT_GT(box.height(), 2 * box.width()) << c.name;
        } else {
            EXPECT_GT(box.width(), 2 * box.height()) << c.name;
        }
    }
}

TEST(MarkerPainter, OutlineInItsOwnColour) {
    for (bool outline : {false, true}) {
        Symbol s = MakeSymbol(engine::SymbolKind::Marker, 0, Red, 15);
        s.Outline = outline;
        s.OutlineColor = Blue;
        QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        engine::MarkerPainter(s).Draw(painter, QPointF(20, 20));
        painter.end();
        const auto [ring, box] = InkOf(image, Blue);
        EXPECT_EQ(At(image, 20, 20), Red) << outline;
        // A blue ring of over 20 pixels appears only when the outline is on.
        EXPECT_EQ(ring > 20, outline);
        if (outline) {
            // The blue box holding the red box shows the outline surrounds the fill.
            EXPECT_TRUE(box.contains(InkOf(image, Red).second));  // around the fill
        }
    }
}

// Lengths of the runs of `color` along one row, leaving out the first and last (cut by the
// picture's edges).
std::vector<int> Runs(const QImage& image, int y, std::uint32_t color) {
    // A run is closed when a pixel of another colour follows it.
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (At(image, x, y) == color) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // The last run is pushed even at 0, which happens when the row ends off the colour.
    runs.push_back(run);
    if (runs.size() < 3) {
        return runs;
    }
    // Drops the first and last: runs [3, 2, 2, 1] give [2, 2]; fewer than three are returned as
    // they are, so a solid line gives its single run.
    return std::vector<int>(runs.begin() + 1, runs.end() - 1);
}

TEST(LinePainter, EveryStyleHasItsPattern) {
    // Runs of a 2-pixel line along its middle row: "L" a dash, "S" a dot.
    struct Case {
        engine::LineStyle style;
        const char* pattern;  // one period of the runs
    };
    const Case cases[] = {
        {engine::LineStyle::Solid, ""},         {engine::LineStyle::Dash, "L"},
        {engine::LineStyle::Dot, "S"},          {engine::LineStyle::DashDot, "LS"},
        {engine::LineStyle::DashDotDot, "LSS"},
    };
    for (const Case& c : cases) {
        QImage image(200, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // A 2-pixel line along row 4 of a 9-pixel-high image spans all 200 columns.
        const QPointF ends[2] = {QPointF(0, 4), QPointF(200, 4)};
        engine::LinePainter(MakeSymbol(engine::SymbolKind::Line, static_cast<int>(c.style), Red, 2))
            .Draw(painter, ends, 2);
        painter.end();
        const std::vector<int> runs = Runs(image, 4, Red);
        std::string kinds;
        for (int run : runs) {
            // Runs of 5 pixels or more count as dashes, shorter ones as dots.
            kinds += run >= 5 ? 'L' : 'S';
        }
        const std::string period = c.pattern;
        if (period.empty()) {
            // A solid line leaves one run across the whole width, which Runs returns as is.
            EXPECT_EQ(runs, std::vector<int>{200});
            continue;
        }
        // The runs repeat the period, starting anywhere in it.
        ASSERT_GE(kinds.size(), 2 * period.size()) << period;
        bool repeats = false;
        // Tries each starting point in the period: for "LS", runs "SLSL" match at shift 1.
        for (std::size_t shift = 0; shift < period.size() && !repeats; ++shift) {
            repeats = true;
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                repeats = repeats && kinds[i] == period[(i + shift) % period.size()];
            }
        }
        EXPECT_TRUE(repeats) << period << " got " << kinds;
    }
}

}  // namespace

namespace {

// Height is in map units and divides by the units per pixel: 20 units at 2 per pixel give 10
// pixels, hence 5 to 9 rows of ink; a height of 0 uses the font size instead.
TEST(TextPainter, HeightAndTurnShapeTheInk) {
    struct Case {
        const char* name;
        double height;  // map units
        double unitsPerPixel;
        double rotation;
        int minHigh, maxHigh;  // rows of ink
        bool wide;             // wider than high, else higher than wide
    };
    const Case cases[] = {
        {"20 units at 1 per pixel", 20, 1, 0, 11, 17, true},
        {"20 units at 2 per pixel", 20, 2, 0, 5, 9, true},
        {"font size alone (10 points)", 0, 1, 0, 7, 12, true},
        {"turned a quarter", 20, 1, 90, 40, 100, false},
    };
    for (const Case& c : cases) {
        engine::TextSymbol symbol;
        symbol.Color = Blue;
        symbol.Height = c.height;
        symbol.Rotation = c.rotation;
        const engine::TextPainter painter(symbol, c.unitsPerPixel);
        // Each case must be drawable; only the tiny case below is meant to be hidden.
        ASSERT_TRUE(painter.Visible()) << c.name;
        QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Draw(p, "HHHH", QPointF(80, 80), 5, 5);
        p.end();
        const auto [count, box] = InkOf(image, Blue);
        ASSERT_GT(count, 10) << c.name;
        EXPECT_GE(box.height(), c.minHigh) << c.name;
        EXPECT_LE(box.height(), c.maxHigh) << c.name;
        EXPECT_EQ(box.width() > box.height(), c.wide) << c.name;
        EXPECT_TRUE(box.contains(80, 80)) << c.name;  // centred on its point
    }
    // Below a pixel high the text is not drawn at all.
    engine::TextSymbol tiny;
    tiny.Height = 0.5;
    // 0.5 units at 1 unit per pixel is half a pixel, below the visible limit.
    EXPECT_FALSE(engine::TextPainter(tiny, 1.0).Visible());
}

}  // namespace
