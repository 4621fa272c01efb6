// Benchmark of the attribute and spatial queries on the benchmark layers, run as the program
// runs them: layers in a project document over a map control, results into the selection
// model (not run by ctest):
//   queries_bench [--scale 0.1] [--data DIR]

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchData.h"
#include "JoinBench.h"
#include "engine/Map.h"
#include "foundation/Progress.h"
#include "foundation/ScriptedInteraction.h"
#include "mapview/queries/QueryExpression.h"
#include "mapview/queries/SpatialQuery.h"
#include "mapview/queries/frmBuscarMO.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace {

// Nobody presses Cancel.
class QuietProgress : public korvalen::Progress {
public:
    // The callbacks do nothing and cancellation is never requested, so spatial queries run to the
    // end without output.
    void BeginProgress(int) override {}
    void StepProgress(int, const QString&) override {}
    bool CancelRequested() const override { return false; }
    void EndProgress() override {}
};

// Choosing a field in the attribute query dialog lists each of its values once, sorted; the
// floor is reading the field's column alone.
void MeasureValueList(korvalen::ProjectDocument& document, korvalen::SelectionModel& selection,
                      korvalen::ScriptedInteraction& ui, const korvalen::LayerRecord& layer) {
    korvalen::frmBuscarMO dialog(document, selection, ui);
    dialog.Buscar();  // fills the layer list; the scripted interaction does not block
    // The layer is found by its display name, which main sets to the layer's id.
    const int index = dialog.cboCapa->findText(layer.displayName);
    dialog.cboCapa->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to run the dialog's handler for the chosen layer.
    emit dialog.cboCapa->activated(index);  // as the user's choice
    // show and processEvents let the dialog lay out and handle pending events before anything is
    // timed.
    dialog.show();
    QApplication::processEvents();
    const auto* vector = static_cast<const engine::MapLayer*>(layer.layer);
    // Falls back to field 0 when the layer has no IVAL field.
    const std::size_t field = vector->FieldIndex("IVAL").value_or(0);
    // The floor, best of three, reads the field's text for every row with nothing sorted or shown.
    // The summed length is checked so that the reads are used, and an all-empty column prints a
    // note on each run.
    const double floor = bench::Best(3, [&] {
        std::size_t length = 0;
        for (std::uint32_t row = 0; row < vector->FeatureCount(); ++row) {
            length += engine::ValueText(vector->Attribute(row, field)).size();
        }
        if (length == 0) {
            std::printf("(no values)\n");
        }
    });
    // Without IVAL in the dialog's field list there is nothing to time, so the function reports
    // that and returns.
    const QList<QListWidgetItem*> items =
        dialog.lstCamps->findItems(QStringLiteral("IVAL"), Qt::MatchExactly);
    if (items.isEmpty()) {
        std::printf("Attribute query dialog: no field IVAL listed\n");
        return;
    }
    // Timed once: selecting the field item and processing the events it queues, which covers
    // filling and showing the value list whose count is printed.
    const double chosen = bench::Seconds([&] {
        dialog.lstCamps->setCurrentItem(items.front());
        QApplication::processEvents();
    });
    std::printf(
        "Attribute query dialog, choosing IVAL: %d values listed and shown in %.3f s (reading "
        "the column alone: %.3f s, ratio %.1f)\n",
        dialog.lstValors->count(), chosen, floor, chosen / floor);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "queries_bench", options)) {
        return 2;
    }
    // Set before QApplication is built, so Qt uses the offscreen platform and no display is
    // needed; any value already in the environment is overridden.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    engine::Map map;
    map.SetBackgroundDrawing(false);
    korvalen::ProjectDocument document(&map);
    korvalen::ScriptedInteraction ui;
    korvalen::SelectionModel selection(document, ui);

    // Opens a benchmark layer, generating it when it is missing, and adds it to the document,
    // which takes ownership. An empty path means EnsureLayer could not write the file, and either
    // failure prints a message and gives nullptr. The record is made visible and named by its id.
    const auto open = [&](bench::DataLayer which) -> korvalen::LayerRecord* {
        const std::string path = bench::EnsureLayer(options.folder, which, options.scale);
        auto layer = std::make_unique<engine::MapLayer>(path);
        if (path.empty() || !layer->Valid()) {
            std::fprintf(stderr, "queries_bench: cannot open the layer %s\n", path.c_str());
            return nullptr;
        }
        korvalen::LayerRecord* record = document.AddLayer(std::move(layer));
        if (record != nullptr) {
            record->visible = true;
            record->displayName = record->id;
        }
        return record;
    };
    korvalen::LayerRecord* points = open(bench::DataLayer::Points);
    korvalen::LayerRecord* polygons = open(bench::DataLayer::Polygons);
    korvalen::LayerRecord* lines = open(bench::DataLayer::Lines);
    // Exits with 1 when any of the three layers failed, leaving 2 for bad options.
    if (points == nullptr || polygons == nullptr || lines == nullptr) {
        return 1;
    }
    const auto vector = [](const korvalen::LayerRecord* r) {
        return static_cast<const engine::MapLayer*>(r->layer);
    };
    std::printf("Layers: %zu points, %zu polygons, %zu lines\n", vector(points)->FeatureCount(),
                vector(polygons)->FeatureCount(), vector(lines)->FeatureCount());

    // The attribute query of the dialog: a whole-number field against a number typed.
    const QString expression =
        korvalen::QueryExpression(QStringLiteral("IVAL"), engine::FieldType::Long,
                                  QStringLiteral("<"), QStringLiteral("100000"));
    // Each of the three runs clears the selection and starts a new one, so runs do not accumulate;
    // the count printed is that of the last run.
    const double attribute = bench::Best(3, [&] {
        selection.Clear();
        selection.SelectByExpression(*points, expression, false, korvalen::CombineMode::New);
    });
    std::printf("Attribute query %s on the points: %.3f s, %d selected (goal: under 0.3 s)\n",
                expression.toStdString().c_str(), attribute, selection.Count());
    MeasureValueList(document, selection, ui, *points);

    QuietProgress progress;
    // A spatial query request takes layer records, so the engine layers that CompareJoin passes
    // are mapped back to the records that hold them.
    const auto recordOf = [&](const engine::MapLayer& layer) { return document.RecordOf(&layer); };
    const queriesbench::SpatialQuery query = [&](const engine::MapLayer& destination,
                                                 const engine::MapLayer& origin,
                                                 const engine::JoinRelation& relation) {
        selection.Clear();
        // A relation with a distance becomes the distance relation with that distance; otherwise
        // its method is passed with a distance of 0.
        const korvalen::SpatialQueryRequest request{
            recordOf(destination), recordOf(origin),
            relation.distance ? korvalen::kDistanceRelation : relation.method,
            relation.distance.value_or(0.0)};
        korvalen::RunSpatialQuery(request, selection, progress);
        // The answer is the selection's count after the run, and the selection was cleared at the
        // start, so it counts only this query's features.
        return static_cast<std::size_t>(selection.Count());
    };
    std::printf(
        "Spatial queries, every origin feature, into the selection (goal: under 5 s, "
        "ratio under 1.5):\n");
    // No distance is given, so the query passes the method and the plain GEOS join tests
    // intersection.
    queriesbench::CompareJoin("polygons that intersect with the lines", *vector(polygons),
                              *vector(lines), {6, {}}, query);
    queriesbench::CompareJoin("polygons that intersect with the points", *vector(polygons),
                              *vector(points), {6, {}}, query);
    // A distance of 500 makes the query use the distance relation, and the plain join grows each
    // line's search box by 500 on every side and tests the points within 500 of the line.
    queriesbench::CompareJoin("points within 500 m of the lines", *vector(points), *vector(lines),
                              {0, 500.0}, query);
    return 0;
}
