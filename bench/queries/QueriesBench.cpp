// Benchmark of the attribute and spatial queries on the benchmark layers, run as the program
// runs them: layers in a project document over a map control, results into the selection
// model (not run by ctest):
//   queries_bench [--scale 0.1] [--data DIR]

#include <QApplication>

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
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace {

// Nobody presses Cancel.
class QuietProgress : public korvalen::Progress {
public:
    void BeginProgress(int) override {}
    void StepProgress(int, const QString&) override {}
    bool CancelRequested() const override { return false; }
    void EndProgress() override {}
};

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "queries_bench", options)) {
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    engine::Map map;
    map.SetBackgroundDrawing(false);
    korvalen::ProjectDocument document(&map);
    korvalen::ScriptedInteraction ui;
    korvalen::SelectionModel selection(document, ui);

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
    const double attribute = bench::Best(3, [&] {
        selection.Clear();
        selection.SelectByExpression(*points, expression, false, korvalen::CombineMode::New);
    });
    std::printf("Attribute query %s on the points: %.3f s, %d selected (goal: under 0.3 s)\n",
                expression.toStdString().c_str(), attribute, selection.Count());

    QuietProgress progress;
    const auto recordOf = [&](const engine::MapLayer& layer) { return document.RecordOf(&layer); };
    const queriesbench::SpatialQuery query = [&](const engine::MapLayer& destination,
                                                 const engine::MapLayer& origin,
                                                 const engine::JoinRelation& relation) {
        selection.Clear();
        const korvalen::SpatialQueryRequest request{
            recordOf(destination), recordOf(origin),
            relation.distance ? korvalen::kDistanceRelation : relation.method,
            relation.distance.value_or(0.0)};
        korvalen::RunSpatialQuery(request, selection, progress);
        return static_cast<std::size_t>(selection.Count());
    };
    std::printf(
        "Spatial queries, every origin feature, into the selection (goal: under 5 s, "
        "ratio under 1.5):\n");
    queriesbench::CompareJoin("polygons that intersect with the lines", *vector(polygons),
                              *vector(lines), {6, {}}, query);
    queriesbench::CompareJoin("polygons that intersect with the points", *vector(polygons),
                              *vector(points), {6, {}}, query);
    queriesbench::CompareJoin("points within 500 m of the lines", *vector(points), *vector(lines),
                              {0, 500.0}, query);
    return 0;
}
