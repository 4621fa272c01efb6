#pragma once

#include <QObject>
#include <QPointer>

#include "foundation/KeyedCollection.h"

class QWidget;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class SelectionModel;
class frmTaulaV;
struct LayerRecord;

// The attribute table windows as the main window keeps them: at most one per layer, keyed by
// the layer's name, shown again (with the rows it had loaded) by the next "table" command for
// the layer. The windows follow the selection, and go when their layer is removed or the
// project closes. The document, selection and window must outlive the owner.
class TableWindows : public QObject {
    Q_OBJECT

public:
    TableWindows(ProjectDocument& document, SelectionModel& selection, QWidget* window);
    ~TableWindows() override;

    // "table": the window of the active layer when it is a vector layer; nothing otherwise.
    void OpenTable();
    // The window of the layer named `id`, nullptr when none.
    frmTaulaV* Window(const QString& id) const;
    int Count() const { return windows_.Count(); }

public slots:
    void Retranslate();

private:
    void SelectionChanged();
    void LayerGoing(LayerRecord* record);
    void UnloadAll();

    ProjectDocument& document_;
    SelectionModel& selection_;
    QWidget* window_ = nullptr;
    engine::KeyedCollection<QPointer<frmTaulaV>> windows_;
};

// Registers "table" (the attribute table of the active vector layer).
void RegisterTableCommands(CommandRegistry& registry, TableWindows& tables);

}  // namespace korvalen
