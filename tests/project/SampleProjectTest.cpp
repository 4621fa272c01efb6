// The sample project of the data folder opens whole and renders.

#include <QFileInfo>
#include <QImage>

#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/SessionState.h"
#include "project/AddLayers.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;

// The directory comes from the KORVALEN_SAMPLE_DIR macro, joined to the literal at compile time.
const QString Sample = QStringLiteral(KORVALEN_SAMPLE_DIR "/sample/valmora.pjk");

class SampleProjectTest : public ProjectTestBase {};

TEST_F(SampleProjectTest, OpensWithEveryLayerKind) {
    ASSERT_TRUE(QFileInfo::exists(Sample)) << "data/make-sample.sh makes it";
    // Written as the Windows program writes: CR LF, Windows-1252 ("Més" has é = 0xE9).
    const QByteArray bytes = ReadAll(Sample);
    EXPECT_TRUE(bytes.contains("\r\n[Capa1]\r\n"));
    EXPECT_TRUE(bytes.contains("M\xE9s de 6.000"));
    // Opening must raise no notice and no message box; on failure the lists are joined with "|"
    // and printed.
    ASSERT_TRUE(OpenProject(Sample));
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes_.isEmpty()) << boxes_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(map_->Layers().Count(), 6u);
    // Gives null when the layer at that position is not a MapLayer, so the dynamic_cast checks
    // below fail as assertions instead of crashing.
    const auto renderer = [&](int position) {
        auto* layer = dynamic_cast<engine::MapLayer*>(map_->Layers().Item(std::size_t(position)));
        return layer != nullptr ? layer->Renderer.get() : nullptr;
    };
    // The top layer is a LabelPlacer whose background renderer draws class breaks.
    const auto* placer = dynamic_cast<const engine::LabelPlacer*>(renderer(0));
    ASSERT_NE(placer, nullptr);
    EXPECT_NE(dynamic_cast<const engine::ClassBreaksRenderer*>(placer->BackgroundRenderer.get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const engine::LabelRenderer*>(renderer(1)), nullptr);
    const auto* rivers = dynamic_cast<const engine::ValueMapRenderer*>(renderer(2));
    ASSERT_NE(rivers, nullptr);
    EXPECT_EQ(rivers->ValueCount(), 3);
    EXPECT_NE(dynamic_cast<const engine::DotDensityRenderer*>(renderer(3)), nullptr);
    const auto* towns = dynamic_cast<const engine::LabelPlacer*>(renderer(4));
    ASSERT_NE(towns, nullptr);
    const auto* kinds =
        dynamic_cast<const engine::ValueMapRenderer*>(towns->BackgroundRenderer.get());
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->ValueCount(), 3);
    // The loaded layers carry ids with a " (1)" suffix, and they are looked up by them.
    const LayerRecord* relief = Layer(QStringLiteral("relleu (1)"));
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->rasterKind, RasterGrid);
    EXPECT_TRUE(relief->dbOpened);
    ASSERT_EQ(doc_->QueryableRaster(), relief);
    // The relief, as the queryable raster, gives a value at these map coordinates, and that value
    // must exceed 1000.
    const auto value = ReadValueAt(*doc_->QueryableRaster(), 403125, 4607375);
    ASSERT_TRUE(value.has_value());
    EXPECT_GT(*value, 1000);
    EXPECT_EQ(Layer(QStringLiteral("pobles (1)"))->hotField, QStringLiteral("WEB"));
    EXPECT_EQ(Layer(QStringLiteral("carreteres (1)"))->maxScale, 150000);
    // Compared with a Unicode literal, so this passes only if the Windows-1252 bytes checked above
    // are decoded on load.
    EXPECT_EQ(Layer(QStringLiteral("pobles (1)"))->legend.Value(3), QStringLiteral("Més de 6.000"));
}

TEST_F(SampleProjectTest, TownsBringTheirLookFromTheirDocumentationFile) {
    const QString towns = QStringLiteral(KORVALEN_SAMPLE_DIR "/sample/dades/pobles.shp");
    // The shapefile is added alone, without the project, and must still bring its display name,
    // renderer, hot field and field settings.
    const QString id = AddLayerFromFile(towns);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    const LayerRecord* record = Layer(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->displayName, QStringLiteral("Pobles"));
    EXPECT_EQ(record->rendererKind, RenderClassBreaks);
    EXPECT_EQ(record->hotField, QStringLiteral("WEB"));
    const clsField* web = record->fields.Item(QStringLiteral("WEB"));
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->Visible);
    EXPECT_EQ(web->StoredAlias(), QStringLiteral("Pàgina web"));
    // The new layer is the only one, so it sits at map position 0.
    const auto* layer = dynamic_cast<const engine::MapLayer*>(map_->Layers().Item(std::size_t{0}));
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(dynamic_cast<const engine::LabelPlacer*>(layer->Renderer.get()), nullptr);
}

TEST_F(SampleProjectTest, RendersToAPicture) {
    const QString out = File(QStringLiteral("valmora.png"));
    QString error;
    RenderOptions options;
    options.size = QSize(640, 480);
    // Renders straight from the project file to a PNG in the temporary directory, without using
    // this fixture's document.
    ASSERT_TRUE(RenderProjectToFile(Sample, out, options, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(640, 480));
    // Not a blank picture: many colours from the relief, polygons and symbols.
    QSet<QRgb> colours;
    // Every 7th pixel both ways is sampled: 92 columns (x from 0 to 637) by 69 rows (y from 0 to
    // 476), 6348 samples, of which more than 50 must differ.
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            colours.insert(picture.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 50);
    // When the variable is set, the picture is copied to the path it names before the temporary
    // directory is removed.
    if (qEnvironmentVariableIsSet("KORVALEN_KEEP_RENDER")) {
        QFile::copy(out, qEnvironmentVariable("KORVALEN_KEEP_RENDER"));
    }
}

}  // namespace
}  // namespace projecttest
