/*
 * Builds a fresh world for each test: session and settings are reset, then a 400 × 400 map with
 * background drawing off is made, followed by the document, controller, selection model, feature
 * search and selection drawing. Each of these is built from ones made before it. Every status text
 * that the search sends is gathered in statusTexts. Layers are written into the temporary folder
 * and added as visible, queryable records.
 */
#include "SelectionFixture.h"

#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"

namespace korvalen {

void SelectionTest::SetUp() {
    // Both are reset so that no state from one test reaches the next.
    Session() = SessionState();
    AppSettings() = Settings();
    map = std::make_unique<engine::Map>();
    map->SetBackgroundDrawing(false);
    map->resize(400, 400);
    document = std::make_unique<ProjectDocument>(map.get());
    controller = std::make_unique<MapController>(map.get(), nullptr);
    selection = std::make_unique<SelectionModel>(*document, ui);
    search = std::make_unique<FeatureSearch>(*selection, *controller, ui);
    drawing = std::make_unique<SelectionDrawing>(*selection, *controller);
    QObject::connect(search.get(), &FeatureSearch::statusMessage,
                     [this](const QString& text, const QString&) { statusTexts << text; });
}

// Objects are released in the reverse order of SetUp, so each one goes before the objects it was
// built from.
void SelectionTest::TearDown() {
    drawing.reset();
    search.reset();
    selection.reset();
    controller.reset();
    document.reset();
    map.reset();
}

LayerRecord* SelectionTest::AddVector(const std::string& name,
                                      const std::vector<testlayers::Feature>& features) {
    auto layer = testlayers::MakeLayer(dir.path().toStdString(), name, features);
    // If the layer could not be written, the test is marked failed but keeps running, and the
    // caller receives nullptr.
    if (!layer->Valid()) {
        ADD_FAILURE() << "layer " << name << " not written";
        return nullptr;
    }
    // The file name is read here because the layer is moved into the document on the next line.
    const QString file = QString::fromStdString(layer->File());
    LayerRecord* record = document->AddLayer(std::move(layer));
    record->file = file;
    record->visible = true;
    record->queryable = true;
    return record;
}

void SelectionTest::Show(const engine::Rectangle& extent) {
    map->SetExtent(extent);
    map->Refresh();
}

engine::Recordset SelectionTest::RowsOf(const LayerRecord& record,
                                        const std::vector<std::uint32_t>& rows) const {
    return SelectionModel::VectorOf(&record)->RecordsAt(rows);
}

std::vector<testlayers::Feature> Named(const std::vector<std::string>& wkts) {
    std::vector<testlayers::Feature> features;
    for (std::size_t i = 0; i < wkts.size(); ++i) {
        // Feature i is named "f" followed by i and has the value i. For example, the third WKT
        // becomes {wkt, "f2", 2.0}.
        features.push_back({wkts[i], "f" + std::to_string(i), static_cast<double>(i)});
    }
    return features;
}

}  // namespace korvalen
