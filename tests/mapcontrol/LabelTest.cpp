// The label placer and the label renderer on small layers, checked by where the ink of each
// label lies.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestLayers.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/ValueMapRenderer.h"

namespace {

using testlayers::At;
using testlayers::InkOf;
using testlayers::Render;

using testlayers::Blue;
using testlayers::Green;
using testlayers::Red;
using testlayers::White;

const engine::Rectangle View(0, 0, 100, 100);  // one map unit per pixel on 100 x 100

std::shared_ptr<engine::LabelPlacer> RedPlacer() {
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->DrawBackground = false;
    placer->DefaultSymbol.Color = Red;
    placer->DefaultSymbol.Height = 10;  // map units, here pixels
    return placer;
}

class LabelTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::MapLayer> Layer(const std::vector<testlayers::Feature>& features) {
        auto layer = testlayers::MakeLayer(dir.path().toStdString(), "l" + std::to_string(++count),
                                           features);
        EXPECT_TRUE(layer->Valid());
        return layer;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(LabelTest, PlacerPutsTheLabelAboveOnOrBelowItsPoint) {
    struct Case {
        const char* name;
        bool above, on, below;
        double symbolHeight;
        int top, bottom;  // allowed rows of the ink: [top, bottom]
    };
    const Case cases[] = {
        {"above", true, false, false, 0, 0, 49},
        {"on", false, true, false, 0, 40, 60},
        {"below", false, false, true, 0, 51, 99},
        // Half the symbol's height stays clear of the point.
        {"above a symbol", true, false, false, 20, 0, 40},
        {"below a symbol", false, false, true, 20, 60, 99},
    };
    auto layer = Layer({{"POINT(50 50)", "HHH", 1}});
    for (const Case& c : cases) {
        auto placer = RedPlacer();
        placer->PlaceAbove = c.above;
        placer->PlaceOn = c.on;
        placer->PlaceBelow = c.below;
        placer->SymbolHeight = c.symbolHeight;
        placer->SymbolWidth = c.symbolHeight;
        layer->Renderer = placer;
        const auto ink = InkOf(Render(*layer, View, 100, 100), Red);
        ASSERT_GT(ink.Count, 5) << c.name;
        EXPECT_GE(ink.Box.top(), c.top) << c.name;
        EXPECT_LE(ink.Box.bottom(), c.bottom) << c.name;
        if (c.on) {
            EXPECT_TRUE(ink.Box.contains(ink.Box.left(), 50)) << c.name;
        }
    }
}

TEST_F(LabelTest, PlacerKeepsLabelsOffTheSymbolsOfOtherPoints) {
    // The second point lies just above the first: the first point's label, above it, would
    // cover the second point's 20-pixel symbol, so it goes below instead.
    auto layer = Layer({{"POINT(50 50)", "HHH", 1}, {"POINT(50 62)", "", 2}});
    auto placer = RedPlacer();
    layer->Renderer = placer;
    EXPECT_LE(InkOf(Render(*layer, View, 100, 100), Red).Box.bottom(), 49);
    placer->SymbolHeight = 20;
    placer->SymbolWidth = 20;
    EXPECT_GE(InkOf(Render(*layer, View, 100, 100), Red).Box.top(), 51);
}

TEST_F(LabelTest, MaskedLabelsGetAHaloOfTheMaskColour) {
    auto layer = Layer({{"POLYGON((10 10,90 10,90 90,10 90,10 10))", "MMM", 1}});
    layer->Symbol.SymbolType = 2;
    layer->Symbol.Color = Blue;
    layer->Symbol.Outline = false;
    auto placer = RedPlacer();
    placer->DrawBackground = true;
    placer->PlaceOn = true;
    placer->PlaceAbove = false;
    placer->DefaultSymbol.Height = 20;
    placer->MaskColor = Green;
    layer->Renderer = placer;
    EXPECT_EQ(InkOf(Render(*layer, View, 100, 100), Green).Count, 0);
    placer->MaskLabels = true;
    const QImage masked = Render(*layer, View, 100, 100);
    const auto halo = InkOf(masked, Green);
    const auto text = InkOf(masked, Red);
    EXPECT_GT(halo.Count, 20);
    EXPECT_TRUE(halo.Box.contains(text.Box));  // the halo rings the text
}

TEST_F(LabelTest, PlacerDrawsItsBackgroundRendererUnderTheLabels) {
    auto layer = Layer({{"POLYGON((10 10,40 10,40 40,10 40,10 10))", "A", 1},
                        {"POLYGON((60 60,90 60,90 90,60 90,60 60))", "B", 2}});
    auto classes = std::make_shared<engine::ValueMapRenderer>();
    classes->Field = "NAME";
    classes->SetSymbolType(2);
    classes->SetValueCount(2);
    classes->SetValue(0, "A");
    classes->SetValue(1, "B");
    for (int i = 0; i < 2; ++i) {
        classes->Symbol(i).Outline = false;
    }
    classes->Symbol(0).Color = Green;
    classes->Symbol(1).Color = Blue;
    auto placer = RedPlacer();
    placer->BackgroundRenderer = classes;
    placer->DrawBackground = true;
    layer->Renderer = placer;
    QImage image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 12, 88), Green);  // near a corner of A, clear of its label
    EXPECT_EQ(At(image, 88, 12), Blue);
    EXPECT_GT(InkOf(image, Red).Count, 5);
    // A labelled layer with classes stores DrawBackground off: its classes still show.
    placer->DrawBackground = false;
    image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 12, 88), Green);
    EXPECT_EQ(At(image, 88, 12), Blue);
    EXPECT_GT(InkOf(image, Red).Count, 5);
    // Without a background renderer the flag decides: labels alone, or over the layer symbol.
    placer->BackgroundRenderer.reset();
    image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 12, 88), White);
    EXPECT_GT(InkOf(image, Red).Count, 5);
    layer->Symbol.Color = Blue;
    layer->Symbol.Outline = false;
    placer->DrawBackground = true;
    image = Render(*layer, View, 100, 100);
    EXPECT_EQ(At(image, 12, 88), Blue);
}

TEST_F(LabelTest, LabelRendererPicksTheSymbolByFieldAndDropsRepeats) {
    // VALUE picks the text symbol: 0 red, 1 blue, 7 (no such symbol) the first one.
    auto layer =
        Layer({{"POINT(20 80)", "one", 0}, {"POINT(20 20)", "two", 1}, {"POINT(80 20)", "one", 7}});
    auto labels = std::make_shared<engine::LabelRenderer>();
    labels->Field = "NAME";
    labels->SymbolField = "VALUE";
    labels->DrawBackground = false;
    labels->SetSymbolCount(2);
    for (int i = 0; i < 2; ++i) {
        labels->Symbol(i).Height = 10;
        labels->Symbol(i).HorizontalAlignment = 5;
        labels->Symbol(i).VerticalAlignment = 5;
    }
    labels->Symbol(0).Color = Red;
    labels->Symbol(1).Color = Blue;
    layer->Renderer = labels;
    auto inkIn = [](const QImage& image, std::uint32_t color, int x0, int y0) {
        return InkOf(image.copy(x0, y0, 50, 50), color).Count;
    };
    QImage image = Render(*layer, View, 100, 100);
    EXPECT_GT(inkIn(image, Red, 0, 0), 5);    // "one" at (20, 80)
    EXPECT_GT(inkIn(image, Blue, 0, 50), 5);  // "two" at (20, 20)
    EXPECT_EQ(inkIn(image, Red, 0, 50), 0);
    EXPECT_GT(inkIn(image, Red, 50, 50), 5);  // "one" again at (80, 20)
    labels->AllowDuplicates = false;
    image = Render(*layer, View, 100, 100);
    EXPECT_GT(inkIn(image, Red, 0, 0), 5);
    EXPECT_EQ(inkIn(image, Red, 50, 50), 0);
}

}  // namespace
