// Benchmark of the attribute table window on the benchmark points (1,000,000 at full scale)
// and polygons (100,000), in a window of 1000 × 700 pixels offscreen:
//
// - from the "table" command to the first rows painted;
// - jumping to the last row: the whole table loaded, the grid scrolled to the end and painted;
// - sorting the whole table by the text column and by a number column, painted;
// - selecting every feature with the table open, until the marked rows are painted;
// - the heap the open table holds per feature beyond the layer (rows all loaded, sorted).

#include <QApplication>
#include <QTableView>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/ScriptedInteraction.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableModel.h"
#include "mapview/tables/TableWindows.h"
#include "mapview/tables/frmTaulaV.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace {

using bench::Seconds;

// Prints one aligned row of figures; when a goal is given, " ok" or " MISSED" follows it according
// to `ok`, and when no goal is given the verdict is left out and `ok` is ignored.
void Report(const char* what, double value, const char* unit, const char* goal = "",
            bool ok = true) {
    std::printf("  %-52s %12.3f %-6s %s%s\n", what, value, unit, goal,
                *goal == '\0' ? "" : (ok ? "  ok" : "  MISSED"));
}

// Linear search over the model's columns for the first one whose key equals `key`; returns -1 when
// no column has it.
int ColumnOf(const korvalen::TableModel& model, const char* key) {
    const auto& columns = model.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].key == QLatin1String(key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Builds a map, document, selection and table windows parented to a shown 1000 × 700 widget, adds
// one layer, then times opening, loading every row, two sorts and select-all, reading the heap
// between stages; returns 1 when the layer or window cannot be had, else 0.
int Run(const char* title, const std::string& path) {
    using namespace korvalen;
    engine::Map map;
    // Background drawing is switched off on the map before any layer is added, so that each
    // measured span covers only the table window's own work.
    map.SetBackgroundDrawing(false);
    ProjectDocument document(&map);
    ScriptedInteraction ui;
    SelectionModel selection(document, ui);
    QWidget main;
    main.resize(1000, 700);
    main.show();
    TableWindows tables(document, selection, &main);

    auto opened = std::make_unique<engine::MapLayer>(path);
    if (!opened->Valid()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    opened->Name = title;
    const std::size_t count = opened->FeatureCount();
    // What the layer reads on the first look at its attributes belongs to the layer.
    (void)opened->Attribute(0, 0);
    (void)opened->FeatureIdOf(0);
    LayerRecord* record = document.AddLayer(std::move(opened));
    record->visible = true;
    record->queryable = true;
    document.SetActiveLayer(record);
    std::printf("\n%s (%s): %zu features\n", title, path.c_str(), count);
    QApplication::processEvents();

    // malloc_trim(0) hands freed heap back to the system before each HeapBytes reading, so the
    // readings compare memory still held rather than memory kept free by the allocator.
    malloc_trim(0);
    const std::size_t heapBefore = bench::HeapBytes();
    frmTaulaV* table = nullptr;
    // The span takes in the window lookup, the resize, the pending events and a synchronous
    // repaint of the grid's viewport, so it ends only when the first rows are painted.
    const double open = Seconds([&] {
        tables.OpenTable();
        table = tables.Window(record->id);
        table->resize(1000, 700);
        QApplication::processEvents();
        table->Grid().viewport()->repaint();
    });
    // OpenTable gave no window for the layer's id.
    if (table == nullptr) {
        std::fprintf(stderr, "no table window\n");
        return 1;
    }
    TableModel& model = table->Model();
    Report("command to first rows shown", open * 1000, "ms", "(< 100 ms)", open < 0.1);
    malloc_trim(0);
    const std::size_t heapOpen = bench::HeapBytes();
    // Shows how many rows the model exposes before LoadWholeTable is called.
    std::printf("  %-52s %12d rows\n", "rows known after opening", model.rowCount());

    const double last = Seconds([&] {
        // The whole table is loaded before scrolling so that the bottom reached is the table's
        // real last row.
        table->LoadWholeTable();
        table->Grid().scrollToBottom();
        QApplication::processEvents();
        table->Grid().viewport()->repaint();
    });
    Report("jump to the last row (whole table loaded)", last * 1000, "ms", "(< 200 ms)",
           last < 0.2);
    malloc_trim(0);
    const std::size_t heapLoaded = bench::HeapBytes();

    const int text = ColumnOf(model, "TXT");
    const int number = ColumnOf(model, "IVAL");
    const double byText = Seconds([&] {
        model.SortByClick(text);
        table->Grid().viewport()->repaint();
    });
    // Sort times are reported in seconds, unlike the other timings, which are in milliseconds.
    Report("sort the whole table by TXT (text)", byText, "s", "(< 1.5 s)", byText < 1.5);
    const double byNumber = Seconds([&] {
        // This sort starts from the order the TXT sort left behind.
        model.SortByClick(number);
        table->Grid().viewport()->repaint();
    });
    Report("sort the whole table by IVAL (number)", byNumber, "s", "(< 0.5 s)", byNumber < 0.5);
    std::printf("  first row after the sorts: IVAL %s, TXT %s\n",
                qPrintable(model.index(0, number).data().toString()),
                qPrintable(model.index(0, text).data().toString()));

    const double selectAll = Seconds([&] {
        selection.SelectAll();
        QApplication::processEvents();
        table->Grid().viewport()->repaint();
    });
    Report("select all with the table open, rows painted", selectAll * 1000, "ms");

    // The selection is cleared before the last heap reading so that the selection's own storage is
    // not counted against the table.
    selection.Clear();
    malloc_trim(0);
    const std::size_t heapAfter = bench::HeapBytes();
    // The total heap growth since before opening, divided by the feature count; for example,
    // 40,000,000 bytes on 1,000,000 features gives 40 B/row, under the goal of 50. It is 0 when
    // the heap did not grow.
    const double perRow = heapAfter > heapBefore ? static_cast<double>(heapAfter - heapBefore) /
                                                       static_cast<double>(count)
                                                 : 0.0;
    // Splits the same growth into stages; a stage that shrank counts as 0, so the stages need not
    // add up to the total.
    const auto perFeature = [count](std::size_t from, std::size_t to) {
        return to > from ? static_cast<double>(to - from) / static_cast<double>(count) : 0.0;
    };
    Report("  of which the window itself (bytes per feature)", perFeature(heapBefore, heapOpen),
           "B/row");
    Report("  of which every row made known to the grid", perFeature(heapOpen, heapLoaded),
           "B/row");
    // heapAfter is read after select-all and clear as well, so this stage includes whatever those
    // leave behind besides the sort.
    Report("  of which the sort's row order", perFeature(heapLoaded, heapAfter), "B/row");
    Report("open table beyond the layer (loaded, sorted)", perRow, "B/row", "(< 50)",
           perRow < 50.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, so the offscreen platform plugin is the one loaded.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "tables_bench", options)) {
        return 2;
    }
    QApplication app(argc, argv);
    const std::string points =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    const std::string polygons =
        bench::EnsureLayer(options.folder, bench::DataLayer::Polygons, options.scale);
    if (points.empty() || polygons.empty()) {
        std::fprintf(stderr, "cannot write the benchmark layers in %s\n", options.folder.c_str());
        return 1;
    }
    std::printf("attribute table window (scale %g)\n", options.scale);
    // Both layers are always run; each failing run adds 1, and any failure makes the exit code 1.
    const int failed = Run("points", points) + Run("polygons", polygons);
    return failed == 0 ? 0 : 1;
}
