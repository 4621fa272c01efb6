#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTableView;
class QToolBar;

namespace korvalen {

class ProjectDocument;
class SelectionModel;
class TableModel;
struct LayerRecord;

// The attribute table window of one vector layer: a toolbar ("order", "load", "actualitzar"),
// the grid of the layer's records loaded as the user scrolls, and the panels "status" (rows
// known of the total) and "help".
//
// A row's selected state is the map selection itself: clicks on rows change the selection
// (a click, Shift+click for a range from the anchor row, Ctrl+click to toggle one row) and a
// selection changed elsewhere shows in the rows at once. The close button only hides the
// window; the owner deletes it with Unload.
class frmTaulaV : public QWidget {
    Q_OBJECT

public:
    frmTaulaV(LayerRecord& record, ProjectDocument& document, SelectionModel& selection,
              QWidget* parent);
    ~frmTaulaV() override;

    // Shows the window for its layer and starts the table.
    void MostrarTaula();
    // Starts the table again from the first record ("actualitzar").
    void IniciarTaula();
    // The selection changed: with fClear it is not this layer's (no row is marked), otherwise
    // the rows of selected features are marked. Nothing while the window changes the selection
    // itself.
    void Seleccionar(bool fClear);
    // "load": makes every row known, letting events through so Esc can stop it.
    void LoadWholeTable();
    // "order": selected rows first, then the first cell.
    void SortBySelection();
    // A press on row `row` of the grid with the keys held.
    void PressRow(int row, Qt::KeyboardModifiers keys);
    // Lets go of the layer and goes away once control returns to the event loop.
    void Unload();
    void Retranslate();

    LayerRecord* Record() const;
    TableModel& Model() const { return *model_; }
    QTableView& Grid() const { return *grdDades_; }
    QString StatusText() const;
    QString HelpText() const;
    QAction* Button(const QString& key) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildStatusBar();
    void ShowStatus(int rows, int total);
    void SetHelp(int textId);

    ProjectDocument& document_;
    SelectionModel& selection_;
    TableModel* model_ = nullptr;
    QToolBar* tlbTaula_ = nullptr;
    QTableView* grdDades_ = nullptr;
    QStatusBar* sbTaula_ = nullptr;
    QLabel* statusPicture_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* help_ = nullptr;
    QProgressBar* pbCarregant_ = nullptr;
    int helpText_ = 0;
    // The anchor of a Shift range, as a grid row; -1 when none.
    int anchor_ = -1;
    bool stop_ = false;
    bool loading_ = false;
    bool suppress_ = false;
    bool unloading_ = false;
};

}  // namespace korvalen
