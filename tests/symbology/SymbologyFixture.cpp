/*
 * Builds a small view for each symbology test and tears it down in the reverse order. SetUp clears
 * the session state and creates a 200 x 100 map with background drawing off, a project document
 * over that map, and the layer manager's model over the document. Layers are written as shapefiles
 * or bitmaps into the temporary folder and added through the same AddLayerFromFile path the
 * application uses, with ui_ standing in for the user. The remaining helpers read back what the
 * tests compare: legend rows and pictures, a drawn map, and a saved and reopened project.
 */
#include "SymbologyFixture.h"

#include <QPainter>

#include "../project/Fixtures.h"
#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "project/AddLayers.h"
#include "project/Project.h"

namespace symbologytest {

using namespace korvalen;

int DialogInteraction::Exec(QDialog& dialog) {
    // The base Exec still runs before any step is taken.
    ScriptedInteraction::Exec(dialog);
    if (steps.empty()) {
        return QDialog::Rejected;
    }
    // The step is removed from the queue before it runs, so a dialog it opens in turn gets the
    // next step rather than this one.
    auto step = std::move(steps.front());
    steps.pop_front();
    // The result is preset to Rejected, so a step that does not accept the dialog leaves it
    // cancelled.
    dialog.setResult(QDialog::Rejected);
    step(dialog);
    return dialog.result();
}

void SymbologyTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // Session state is reset here and again in TearDown, so no test sees another's settings.
    Session() = SessionState();
    map_ = std::make_unique<engine::Map>();
    map_->resize(200, 100);
    map_->SetBackgroundDrawing(false);
    doc_ = std::make_unique<ProjectDocument>(map_.get());
    manager_ = std::make_unique<LayerManagerModel>(*doc_);
}

void SymbologyTest::TearDown() {
    // Teardown is the reverse of construction: the project is closed, then the model built over
    // the document goes, then the document built over the map.
    CloseProject(*doc_);
    manager_.reset();
    doc_.reset();
    map_.reset();
    Session() = SessionState();
}

LayerRecord* SymbologyTest::AddLayer(const QString& name, const std::vector<Row>& rows) {
    const QString path = dir_.filePath(name + QStringLiteral(".shp"));
    std::vector<projecttest::Feature> features;
    for (const Row& row : rows) {
        // The attributes go in NAME, VALUE order, matching the field list written below.
        features.push_back({row.wkt, {row.name, row.value}});
    }
    EXPECT_TRUE(projecttest::WriteVector(path, "ESRI Shapefile", {"NAME:S", "VALUE:R"}, features));
    return Shown(AddLayerFromFile(*doc_, ui_, path));
}

LayerRecord* SymbologyTest::Shown(LayerRecord* record) {
    if (record != nullptr) {
        // Given a null record, only the modified mark is cleared.
        doc_->SwitchVisibility(*record);
    }
    doc_->SetModified(false);
    return record;
}

LayerRecord* SymbologyTest::AddImage(const QString& name) {
    const QString path = dir_.filePath(name + QStringLiteral(".bmp"));
    // Four grey levels in a 2 x 2 bitmap, with its world file beside it under the same name.
    EXPECT_TRUE(projecttest::WriteBmp(path, 2, 2, {0, 80, 160, 255}, false));
    EXPECT_TRUE(
        projecttest::WriteWorldFile(dir_.filePath(name + QStringLiteral(".bpw")), 10.0, 5.0, 15.0));
    return AddLayerFromFile(*doc_, ui_, path);
}

engine::MapLayer& SymbologyTest::Vector(const LayerRecord& record) const {
    return *dynamic_cast<engine::MapLayer*>(record.layer);
}

QStringList SymbologyTest::ManagerLegend(const LayerRecord& record) const {
    QStringList texts;
    const int row = manager_->RowOf(&record);
    // A layer's legend rows are the rows after its own, up to the next layer row or the end of the
    // model.
    for (int r = row + 1; r < manager_->rowCount() && !manager_->IsLayerRow(r); ++r) {
        texts << manager_->index(r, LayerManagerModel::NameColumn).data().toString().trimmed();
    }
    return texts;
}

QImage SymbologyTest::ManagerPicture(const LayerRecord& record, int row) const {
    const int at = doc_->Images().IndexOf(LegendImageKey(record.id, row));
    // A picture that is missing gives a null QImage, which tests can compare against.
    return at >= 0 ? doc_->Images().Image(at) : QImage();
}

void SymbologyTest::SaveAndReopen() {
    const QString path = dir_.filePath(QStringLiteral("saved.pjk"));
    ASSERT_TRUE(SaveProject(*doc_, path));
    CloseProject(*doc_);
    bool cancelled = false;
    ASSERT_TRUE(OpenProject(*doc_, ui_, path, &cancelled, nullptr));
    // Opening must succeed without being cancelled, and the cancel flag is checked as well.
    ASSERT_FALSE(cancelled);
}

QImage SymbologyTest::MapPicture() {
    QImage image(map_->size(), QImage::Format_RGB32);
    // The map is set not to draw its background, so the image is filled white first and undrawn
    // areas always compare equal.
    image.fill(Qt::white);
    QPainter painter(&image);
    map_->OutputMap(painter, QRectF(QPointF(0, 0), QSizeF(map_->size())));
    return image;
}

std::vector<Row> Squares(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Row> rows;
    int x = 0;
    for (const auto& [name, value] : values) {
        const std::string x0 = std::to_string(x);
        const std::string x1 = std::to_string(x + 10);
        // Squares start at x = 0 and step by 20, leaving a gap of 10 between them; the second
        // spans x 20..30. The ring closes on its first point.
        rows.push_back(
            {"POLYGON ((" + x0 + " 0, " + x0 + " 10, " + x1 + " 10, " + x1 + " 0, " + x0 + " 0))",
             name, value});
        x += 20;
    }
    return rows;
}

std::vector<Row> Points(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Row> rows;
    int x = 0;
    for (const auto& [name, value] : values) {
        // Points lie on y = 5, 10 apart in x: 0, 10, 20 and so on.
        rows.push_back({"POINT (" + std::to_string(x) + " 5)", name, value});
        x += 10;
    }
    return rows;
}

}  // namespace symbologytest
