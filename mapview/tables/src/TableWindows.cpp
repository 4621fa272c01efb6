/*
 * Keeps at most one frmTaulaV window per layer id in `windows_`, opens or raises it through the
 * command "table", and keeps those windows in step with the document and the selection. `windows_`
 * holds QPointer entries, walked by position from 1 to Count and looked up by layer id. An entry
 * becomes null when its window is deleted elsewhere, so every walk skips null entries. Layer
 * removal and project close unload the windows and drop their entries.
 */
#include "mapview/tables/TableWindows.h"

#include "foundation/CommandRegistry.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/frmTaulaV.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

TableWindows::TableWindows(ProjectDocument& document, SelectionModel& selection, QWidget* window)
    : document_(document), selection_(selection), window_(window) {
    connect(&selection_, &SelectionModel::selectionChanged, this, &TableWindows::SelectionChanged);
    connect(&document_, &ProjectDocument::layerRemoving, this, &TableWindows::LayerGoing);
    connect(&document_, &ProjectDocument::projectClosed, this, &TableWindows::UnloadAll);
    // Only the window of the changed layer is retitled; a null record is ignored.
    connect(&document_, &ProjectDocument::layerChanged, this, [this](LayerRecord* record) {
        if (frmTaulaV* table = record != nullptr ? Window(record->id) : nullptr) {
            table->Retranslate();  // the caption carries the display name
        }
    });
}

// Windows still alive are deleted here; entries already null give nullptr, and deleting nullptr
// does nothing.
TableWindows::~TableWindows() {
    for (int i = 1; i <= windows_.Count(); ++i) {
        delete windows_.Value(i).data();
    }
}

frmTaulaV* TableWindows::Window(const QString& id) const {
    return windows_.Value(id).data();
}

void TableWindows::OpenTable() {
    LayerRecord* record = document_.ActiveLayer();
    // Only an active layer for which VectorOf gives a vector layer gets a table, so a missing
    // active layer also returns here.
    if (SelectionModel::VectorOf(record) == nullptr) {
        return;
    }
    if (frmTaulaV* open = Window(record->id)) {
        // A minimised window would stay an icon and could not take the focus.
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    windows_.Remove(record->id);  // a window deleted from outside leaves an empty entry
    auto* table = new frmTaulaV(*record, document_, selection_, window_);
    windows_.Add(QPointer<frmTaulaV>(table), record->id);
    table->MostrarTaula();
}

// Each live window refreshes its marks; the flag is true for windows of another layer than the
// selection's, though Seleccionar ignores it.
void TableWindows::SelectionChanged() {
    const LayerRecord* layer = selection_.Layer();
    for (int i = 1; i <= windows_.Count(); ++i) {
        if (frmTaulaV* table = windows_.Value(i).data()) {
            table->Seleccionar(table->Record() != layer);
        }
    }
}

// The entry is removed even when its window is already gone, so no null entry for this id remains.
void TableWindows::LayerGoing(LayerRecord* record) {
    if (record == nullptr) {
        return;
    }
    if (frmTaulaV* table = Window(record->id)) {
        table->Unload();
    }
    windows_.Remove(record->id);
}

// Unload only schedules deletion, so the windows go on the next event loop; the entries are
// cleared at once.
void TableWindows::UnloadAll() {
    for (int i = 1; i <= windows_.Count(); ++i) {
        if (frmTaulaV* table = windows_.Value(i).data()) {
            table->Unload();
        }
    }
    windows_.Clear();
}

void TableWindows::Retranslate() {
    for (int i = 1; i <= windows_.Count(); ++i) {
        if (frmTaulaV* table = windows_.Value(i).data()) {
            table->Retranslate();
        }
    }
}

// The command captures `tables` by reference, so it must not run after `tables` is destroyed.
void RegisterTableCommands(CommandRegistry& registry, TableWindows& tables) {
    registry.Register(QStringLiteral("table"), [&tables] { tables.OpenTable(); });
}

}  // namespace korvalen
