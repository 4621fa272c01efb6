// Renderer objects and how layers draw with them, checked by pixel facts on small layers.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestLayers.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapColor.h"
#include "engine/TextAlignment.h"
#include "engine/ValueMapRenderer.h"

namespace {

using testlayers::At;
using testlayers::Render;

using testlayers::Blue;
using testlayers::Green;
using testlayers::Red;
using testlayers::White;

const engine::Rectangle View(0, 0, 100, 100);  // one map unit per pixel on 100 x 100

engine::Symbol Solid(std::uint32_t color, int type = 2) {
    engine::Symbol s;
    s.SymbolType = type;
    s.Color = color;
    s.Outline = false;
    s.Size = type == 2 ? 0 : 9;
    return s;
}

class RendererTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::MapLayer> Squares() {
        // A (value 10) lower left, B (value 90) upper right, and C with a hole in the middle.
        auto layer = testlayers::MakeLayer(
            dir.path().toStdString(), "squares",
            {{"POLYGON((10 10,40 10,40 40,10 40,10 10))", "A", 10},
             {"POLYGON((60 60,90 60,90 90,60 90,60 60))", "B", 90},
             {"POLYGON((60 10,90 10,90 40,60 40,60 10),(70 20,80 20,80 30,70 30,70 20))", "C",
              50}});
        EXPECT_TRUE(layer->Valid()) << layer->OpenError();
        return layer;
    }
    QTemporaryDir dir;
};

TEST(ClassBreaksRenderer, ClassesRampsAndRanges) {
    engine::ClassBreaksRenderer r;
    r.SetSymbolType(2);
    r.SetBreakCount(3);
    r.SetBreak(0, 25);
    r.SetBreak(1, 50);
    r.SetBreak(2, 75);
    const std::pair<double, int> cases[] = {{-5, 0}, {25, 0}, {25.5, 1}, {50, 1},
                                            {74, 2}, {75, 2}, {76, 3},   {1e9, 3}};
    for (auto [value, expected] : cases) {
        EXPECT_EQ(r.ClassOf(value), expected) << value;
    }
    r.RampColors(0x000000, 0xFF00FF);  // black to magenta
    EXPECT_EQ(r.Symbol(0).Color, 0x000000u);
    EXPECT_EQ(r.Symbol(3).Color, 0xFF00FFu);
    EXPECT_EQ(r.Symbol(1).Color, 0x550055u);
    r.SizeSymbols(1, 7);
    EXPECT_EQ(r.Symbol(0).Size, 1);
    EXPECT_EQ(r.Symbol(2).Size, 5);
    EXPECT_EQ(r.Symbol(3).Size, 7);
    EXPECT_EQ(r.Symbol(3).SymbolType, 2);
    // Out of range: a scratch symbol, and the real ones stay as they were.
    r.Symbol(4).Color = 0x123456;
    r.Symbol(-1).Color = 0x123456;
    EXPECT_EQ(r.Symbol(3).Color, 0xFF00FFu);
    EXPECT_EQ(r.Break(7), 0.0);
    // A single class (no break) still ramps without dividing by zero.
    r.SetBreakCount(0);
    r.RampColors(0x0000FF, 0xFF0000);
    EXPECT_EQ(r.Symbol(0).Color, 0x0000FFu);
}

TEST(ValueMapRenderer, ClassesDefaultsAndColours) {
    engine::ValueMapRenderer r;
    r.SetSymbolType(1);
    r.SetValueCount(3);
    r.SetValue(0, "North");
    r.SetValue(1, "South");
    r.SetValue(2, "North");
    EXPECT_EQ(r.ClassOf("North"), 0);
    EXPECT_EQ(r.ClassOf("South"), 1);
    EXPECT_EQ(r.ClassOf("north"), -1);
    EXPECT_EQ(r.SymbolFor("West"), &r.DefaultSymbol);
    r.UseDefault = false;
    EXPECT_EQ(r.SymbolFor("West"), nullptr);
    EXPECT_NE(r.Symbol(0).Color, r.Symbol(1).Color);
    EXPECT_NE(r.Symbol(1).Color, r.Symbol(2).Color);
    EXPECT_EQ(r.Symbol(2).SymbolType, 1);
    EXPECT_EQ(r.Value(3), "");
    // Two renderers built alike get the same colours.
    engine::ValueMapRenderer other;
    other.SetValueCount(3);
    EXPECT_EQ(other.Symbol(1).Color, r.Symbol(1).Color);
}

TEST_F(RendererTest, SingleSymbolFillsWithHolesLeftOpen) {
    auto layer = Squares();
    layer->Symbol = Solid(Green);
    const QImage image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 25, 75), Green);
    EXPECT_EQ(At(image, 75, 25), Green);
    EXPECT_EQ(At(image, 50, 50), White);
    EXPECT_EQ(At(image, 65, 65), Green);  // C around its hole
    EXPECT_EQ(At(image, 75, 75), White);  // C's hole
}

TEST_F(RendererTest, ValueMapPaintsEachClass) {
    auto layer = Squares();
    auto r = std::make_shared<engine::ValueMapRenderer>();
    r->Field = "name";  // field names match without regard to case
    r->SetSymbolType(2);
    r->SetValueCount(2);
    r->SetValue(0, "A");
    r->SetValue(1, "B");
    r->Symbol(0) = Solid(Red);
    r->Symbol(1) = Solid(Blue);
    r->DefaultSymbol = Solid(Green);
    r->UseDefault = false;
    layer->Renderer = r;
    QImage image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 25, 75), Red);
    EXPECT_EQ(At(image, 75, 25), Blue);
    EXPECT_EQ(At(image, 65, 65), White);  // C is in no class and the default is off
    r->UseDefault = true;
    image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 65, 65), Green);
}

TEST_F(RendererTest, ClassBreaksPaintByRange) {
    auto layer = Squares();
    auto r = std::make_shared<engine::ClassBreaksRenderer>();
    r->Field = "VALUE";
    r->SetSymbolType(2);
    r->SetBreakCount(2);
    r->SetBreak(0, 30);
    r->SetBreak(1, 60);
    r->Symbol(0) = Solid(Red);
    r->Symbol(1) = Solid(Green);
    r->Symbol(2) = Solid(Blue);
    layer->Renderer = r;
    const QImage image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 25, 75), Red);    // 10
    EXPECT_EQ(At(image, 65, 65), Green);  // 50
    EXPECT_EQ(At(image, 75, 25), Blue);   // 90
    // A field the layer does not have draws nothing rather than failing.
    r->Field = "MISSING";
    EXPECT_EQ(At(Render(*layer, View, 100, 100), 25, 75), White);
}

TEST_F(RendererTest, HatchedFillShowsItsPatternOnTheMap) {
    auto layer = Squares();
    layer->Symbol = Solid(Blue);
    layer->Symbol.Style = 2;  // horizontal lines
    const QImage image = Render(*layer, View, 100, 100);
    int hatched = 0;
    int clear = 0;
    for (int y = 61; y < 89; ++y) {
        const std::uint32_t c = At(image, 20, y);
        hatched += c == Blue;
        clear += c == White;
        EXPECT_EQ(At(image, 30, y), c);  // a horizontal line runs across the square
    }
    EXPECT_GT(hatched, 2);
    EXPECT_GT(clear, hatched);
}

TEST_F(RendererTest, DotDensityScattersDotsInside) {
    auto layer = Squares();
    auto r = std::make_shared<engine::DotDensityRenderer>();
    r->Field = "VALUE";
    r->DotValue = 0.5;  // A gets 20 dots, B 180, C 100
    r->DotColor = Red;
    r->DotSize = 1;
    r->DrawBackground = false;
    layer->Renderer = r;
    const QImage image = Render(*layer, View, 100, 100);
    auto count = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += At(image, x, y) == Red;
            }
        }
        return n;
    };
    const int a = count(10, 60, 40, 90);
    const int b = count(60, 10, 90, 40);
    EXPECT_GE(a, 15);
    EXPECT_LE(a, 20);
    EXPECT_GE(b, 140);
    EXPECT_EQ(count(0, 0, 100, 100), count(10, 60, 40, 90) + b + count(60, 60, 90, 90));
    EXPECT_EQ(count(71, 71, 79, 79), 0);  // none in C's hole
    // The same dots at every drawing.
    EXPECT_EQ(Render(*layer, View, 100, 100), image);
}

std::pair<QRect, int> Box(const QImage& image, std::uint32_t color) {
    QRect box;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Text edges are smoothed, so near colours count too.
            const QColor pixel = image.pixelColor(x, y);
            const QColor wanted = engine::ToQColor(color);
            if (std::abs(pixel.red() - wanted.red()) < 110 &&
                std::abs(pixel.green() - wanted.green()) < 110 &&
                std::abs(pixel.blue() - wanted.blue()) < 110) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    return {box, count};
}

TEST_F(RendererTest, LabelPlacerKeepsLabelsApartAndDropsDuplicates) {
    // Two points 3 units apart: their labels above would overlap, so the second moves.
    auto layer = testlayers::MakeLayer(
        dir.path().toStdString(), "points",
        {{"POINT(50 50)", "WWW", 1}, {"POINT(50 47)", "MMM", 2}, {"POINT(20 20)", "WWW", 3}});
    ASSERT_TRUE(layer->Valid());
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->DrawBackground = false;
    placer->DefaultSymbol.Font.Size = 10;
    placer->ValueField = "VALUE";
    placer->SetValueCount(3);
    for (int i = 0; i < 3; ++i) {
        placer->SetValue(i, std::to_string(i + 1));
        placer->Symbol(i).Font.Size = 10;
    }
    placer->Symbol(0).Color = Red;
    placer->Symbol(1).Color = Blue;
    placer->Symbol(2).Color = Green;
    layer->Renderer = placer;
    QImage image = Render(*layer, View, 100, 100);
    const auto [red, redCount] = Box(image, Red);
    const auto [blue, blueCount] = Box(image, Blue);
    ASSERT_GT(redCount, 5);
    ASSERT_GT(blueCount, 5);
    EXPECT_FALSE(red.intersects(blue));
    EXPECT_LE(red.bottom(), 50);             // the first label sits above its point
    EXPECT_EQ(Box(image, Green).second, 0);  // "WWW" again: a duplicate
    placer->AllowDuplicates = true;
    image = Render(*layer, View, 100, 100);
    EXPECT_GT(Box(image, Green).second, 5);
}

TEST_F(RendererTest, LabelRendererAlignsAgainstTheAnchor) {
    auto layer =
        testlayers::MakeLayer(dir.path().toStdString(), "pt", {{"POINT(50 50)", "Label", 1}});
    ASSERT_TRUE(layer->Valid());
    auto labels = std::make_shared<engine::LabelRenderer>();
    labels->Field = "NAME";
    labels->DrawBackground = true;
    layer->Symbol = Solid(Green, 0);
    layer->Symbol.Size = 3;
    labels->Symbol(0).Color = Red;
    labels->Symbol(0).Height = 12;  // map units, here pixels
    layer->Renderer = labels;
    struct Case {
        engine::TextAlignment horizontal;
        engine::TextAlignment vertical;
    };
    using A = engine::TextAlignment;
    for (const Case c : {Case{A::Left, A::Top}, Case{A::Right, A::Bottom}}) {
        labels->Symbol(0).HorizontalAlignment = static_cast<int>(c.horizontal);
        labels->Symbol(0).VerticalAlignment = static_cast<int>(c.vertical);
        const QImage image = Render(*layer, View, 100, 100);
        const auto [box, count] = Box(image, Red);
        ASSERT_GT(count, 5);
        EXPECT_EQ(At(image, 50, 50), Green);  // the point is drawn under its label
        if (c.horizontal == A::Left) {
            EXPECT_GE(box.left(), 50);
            EXPECT_GE(box.top(), 50);
        } else {
            EXPECT_LE(box.right(), 50);
            EXPECT_LE(box.bottom(), 50);
        }
    }
}

}  // namespace

namespace {

// Correlation of x and y over the pixels near `color`: about 0 for level text, strongly
// negative for text rising to the right (device y grows downwards).
double Slant(const QImage& image, std::uint32_t color) {
    const QColor wanted = engine::ToQColor(color);
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - wanted.red()) < 110 &&
                std::abs(p.green() - wanted.green()) < 110 &&
                std::abs(p.blue() - wanted.blue()) < 110) {
                n += 1;
                sx += x;
                sy += y;
                sxx += 1.0 * x * x;
                syy += 1.0 * y * y;
                sxy += 1.0 * x * y;
            }
        }
    }
    const double cov = sxy / n - (sx / n) * (sy / n);
    const double vx = sxx / n - (sx / n) * (sx / n);
    const double vy = syy / n - (sy / n) * (sy / n);
    return cov / std::sqrt(vx * vy);
}

TEST_F(RendererTest, FittedLabelsRunAlongTheirLine) {
    auto layer = testlayers::MakeLayer(dir.path().toStdString(), "road",
                                       {{"LINESTRING(10 10,90 90)", "MMMMMMMM", 1}});
    ASSERT_TRUE(layer->Valid());
    auto labels = std::make_shared<engine::LabelRenderer>();
    labels->Field = "NAME";
    labels->DrawBackground = false;
    labels->Symbol(0).Color = Red;
    labels->Symbol(0).Height = 10;
    labels->Symbol(0).HorizontalAlignment = 5;
    labels->Symbol(0).VerticalAlignment = 5;
    layer->Renderer = labels;
    EXPECT_GT(Slant(Render(*layer, View, 100, 100), Red), -0.3);
    labels->Symbol(0).Fitted = true;
    EXPECT_LT(Slant(Render(*layer, View, 100, 100), Red), -0.7);

    // The label placer turns fitted labels too.
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->DrawBackground = false;
    placer->DefaultSymbol = labels->Symbol(0);
    layer->Renderer = placer;
    EXPECT_LT(Slant(Render(*layer, View, 100, 100), Red), -0.7);
}

}  // namespace

namespace {

TEST_F(RendererTest, ValueMapSizesAndTurnsMarkersByTheirFields) {
    // Triangles pointing up; VALUE gives the size of one marker and the turn of the other.
    auto layer = testlayers::MakeLayer(dir.path().toStdString(), "marks",
                                       {{"POINT(25 50)", "small", 5}, {"POINT(75 50)", "big", 21}});
    ASSERT_TRUE(layer->Valid());
    auto r = std::make_shared<engine::ValueMapRenderer>();
    r->Field = "NAME";
    r->SetSymbolType(0);
    r->DefaultSymbol = Solid(Red, 0);
    r->DefaultSymbol.Style = 2;
    r->DefaultSymbol.Size = 21;
    layer->Renderer = r;
    auto ink = [](const QImage& image, int x0) {
        int n = 0;
        for (int y = 30; y < 70; ++y) {
            for (int x = x0 - 20; x < x0 + 20; ++x) {
                n += At(image, x, y) == Red;
            }
        }
        return n;
    };
    QImage image = Render(*layer, View, 100, 100);
    EXPECT_EQ(ink(image, 25), ink(image, 75));  // no fields: the symbol's own size
    r->ScalingField = "VALUE";
    image = Render(*layer, View, 100, 100);
    EXPECT_LT(ink(image, 25) * 8, ink(image, 75));  // 5 against 21 pixels wide
    EXPECT_EQ(At(image, 67, 58), Red);              // the big one points up: wide at the bottom
    r->ScalingField.clear();
    r->RotationField = "VALUE";  // 5 and 21 degrees would barely show; 180 turns it over
    layer = testlayers::MakeLayer(dir.path().toStdString(), "turned", {{"POINT(50 50)", "a", 180}});
    layer->Renderer = r;
    image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 42, 42), Red);  // pointing down: wide at the top
    EXPECT_EQ(At(image, 42, 58), White);
}

TEST_F(RendererTest, DotDensityOverTheLayerSymbol) {
    auto layer = Squares();
    layer->Symbol = Solid(Green);
    auto r = std::make_shared<engine::DotDensityRenderer>();
    r->Field = "VALUE";
    r->DotValue = 1;
    r->DotColor = Red;
    r->DotSize = 2;
    r->DrawBackground = true;
    layer->Renderer = r;
    const QImage image = Render(*layer, View, 100, 100);
    int green = 0;
    int red = 0;
    for (int y = 61; y < 89; ++y) {
        for (int x = 11; x < 39; ++x) {  // A, value 10: ten 2 x 2 dots on green
            green += At(image, x, y) == Green;
            red += At(image, x, y) == Red;
        }
    }
    EXPECT_GT(green, 600);
    EXPECT_GE(red, 20);
    EXPECT_LE(red, 40);
}

}  // namespace
