// Label heights before each drawing: labels that keep their font size on the
// screen whatever the scale, and labels that keep their height in map units.

#include <QImage>

#include <cmath>
#include <memory>

#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapLayer.h"
#include "engine/TextAlignment.h"
#include "project/LabelScaling.h"

namespace projecttest {
namespace {

using namespace korvalen;

// Rows of the picture that hold any pixel other than the top-left corner's.
int InkHeight(const QImage& picture) {
    const QRgb background = picture.pixel(0, 0);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

class LabelScalingTest : public ProjectTestBase {
protected:
    // One point in the middle of a 100 × 100 square, labelled "HH" (centred, 20 points,
    // 10 map units high) without its symbol; dynamic labels use a placer, others a renderer.
    LayerRecord* LabelledPoint(bool dynamic, bool autoScale) {
        const QString path = File(QStringLiteral("one.shp"));
        EXPECT_TRUE(WriteVector(path, "ESRI Shapefile", {"NAME:S"}, {{"POINT (50 50)", {"HH"}}}));
        const QString id = AddLayerFromFile(path);
        LayerRecord* record = Layer(id);
        auto* layer = record != nullptr ? dynamic_cast<engine::MapLayer*>(record->layer) : nullptr;
        if (layer == nullptr) {
            ADD_FAILURE() << "no point layer";
            return nullptr;
        }
        engine::TextSymbol text;
        text.Font.Size = 20;
        text.Height = 10;
        text.HorizontalAlignment = static_cast<int>(engine::TextAlignment::Center);
        text.VerticalAlignment = static_cast<int>(engine::TextAlignment::Center);
        if (dynamic) {
            auto placer = std::make_shared<engine::LabelPlacer>();
            placer->Field = "NAME";
            placer->PlaceOn = true;
            placer->PlaceAbove = false;
            placer->DrawBackground = false;
            placer->DefaultSymbol = text;
            layer->Renderer = placer;
        } else {
            auto labels = std::make_shared<engine::LabelRenderer>();
            labels->Field = "NAME";
            labels->DrawBackground = false;
            labels->Symbol(0) = text;
            layer->Renderer = labels;
        }
        record->labeled = true;
        record->labelDynamic = dynamic;
        record->labelAutoScale = autoScale;
        record->visible = true;
        doc_->ApplyVisibility(*record);
        return record;
    }

    int InkAt(double halfSide) {
        map_->SetExtent(
            engine::Rectangle(50 - halfSide, 50 - halfSide, 50 + halfSide, 50 + halfSide));
        map_->Refresh();
        return InkHeight(map_->Picture());
    }

    double SymbolHeight(const LayerRecord& record) {
        auto* layer = dynamic_cast<engine::MapLayer*>(record.layer);
        const engine::TextSymbol* text =
            layer != nullptr ? LabelTextSymbol(layer->Renderer.get()) : nullptr;
        return text != nullptr ? text->Height : std::nan("");
    }
};

TEST_F(LabelScalingTest, TheFormulasOfTheTwoHeights) {
    EXPECT_DOUBLE_EQ(LabelHeightAtScale(10, 25000), 62.5);
    EXPECT_DOUBLE_EQ(LabelHeightAtScale(10, 50000), 125);
    // 10 points are 200 twips: on a control 3000 twips high showing 600 m, 40 m.
    EXPECT_DOUBLE_EQ(ScreenLabelHeight(10, 600, 3000), 40);
    for (const double bad : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY)}) {
        EXPECT_EQ(LabelHeightAtScale(bad, 1000), 0) << bad;
        EXPECT_EQ(LabelHeightAtScale(10, bad), 0) << bad;
        EXPECT_EQ(ScreenLabelHeight(bad, 600, 3000), 0) << bad;
        EXPECT_EQ(ScreenLabelHeight(10, bad, 3000), 0) << bad;
        EXPECT_EQ(ScreenLabelHeight(10, 600, bad), 0) << bad;
    }
}

TEST_F(LabelScalingTest, ZoomingInByTwoKeepsOrDoublesTheLabels) {
    struct Case {
        bool dynamic;
        bool autoScale;
        double ratio;  // ink height zoomed in / ink height before
    };
    for (const Case& c : {Case{true, true, 1.0}, Case{false, true, 1.0}, Case{true, false, 2.0},
                          Case{false, false, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "dynamic " << c.dynamic << " auto " << c.autoScale);
        CloseProject();
        LayerRecord* record = LabelledPoint(c.dynamic, c.autoScale);
        ASSERT_NE(record, nullptr);
        const int before = InkAt(100);
        const int after = InkAt(50);
        ASSERT_GT(before, 4);
        EXPECT_NEAR(static_cast<double>(after) / before, c.ratio, 0.2);
        // The layer keeps the height its labels were applied with.
        EXPECT_EQ(SymbolHeight(*record), 10);
    }
}

TEST_F(LabelScalingTest, HiddenOrUnlabelledLayersKeepTheirHeight) {
    LayerRecord* record = LabelledPoint(true, true);
    ASSERT_NE(record, nullptr);
    record->labeled = false;
    InkAt(50);
    EXPECT_EQ(SymbolHeight(*record), 10);
    record->labeled = true;
    record->layer->Visible = false;
    EXPECT_FALSE(RescaleLabels(*record, *map_).has_value());
    EXPECT_EQ(SymbolHeight(*record), 10);
    record->layer->Visible = true;
    EXPECT_EQ(RescaleLabels(*record, *map_), std::optional<double>(10));
    const double screen =
        20 * 20 * map_->Extent().Height() / (map_->height() * map_->TwipsPerPixelY());
    EXPECT_NEAR(SymbolHeight(*record), screen, 1e-9);
    // Already at that height: nothing to give back.
    EXPECT_FALSE(RescaleLabels(*record, *map_).has_value());
    RestoreLabelHeight(*record, 10);
    EXPECT_EQ(SymbolHeight(*record), 10);
}

TEST_F(LabelScalingTest, ASavedProjectDrawsItsRescaledLabelsAtTheirFontSize) {
    for (const bool autoScale : {true, false}) {
        SCOPED_TRACE(autoScale);
        CloseProject();
        ASSERT_NE(LabelledPoint(true, autoScale), nullptr);
        const int shown = InkAt(50);
        const QString project = File(QStringLiteral("labels.pjk"));
        ASSERT_TRUE(SaveProject(project));
        CloseProject();
        ASSERT_TRUE(OpenProject(project));
        ASSERT_EQ(doc_->Count(), 1);
        EXPECT_EQ(doc_->At(0)->labelAutoScale, autoScale);
        // Drawing did not change the height the project keeps.
        EXPECT_EQ(SymbolHeight(*doc_->At(0)), 10);
        // Same view as saved, then twice as wide.
        EXPECT_NEAR(InkAt(50), shown, 2);
        EXPECT_NEAR(static_cast<double>(InkAt(100)) / shown, autoScale ? 1.0 : 0.5, 0.15);
    }
}

}  // namespace
}  // namespace projecttest
