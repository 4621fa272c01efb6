#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "foundation/clsDock.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class QTableWidget;

namespace engine {
class MapLayer;
}

namespace korvalen {

class InfoIdModel;
class SelectionModel;
class UserInteraction;
struct LayerRecord;

// The information window: on the left (`grdId`) one row per selected feature, labelled by the
// display field the user picks from the list's right-button menu and sorted on it; on the
// right (`grdDades`) the visible fields of the feature picked in the list, by alias, with the
// values that name a web address or an existing document shown as links that open on a
// click. The feature picked is the selection's current element, which the selection drawing
// shows in its own colour.
//
// A tool window of the main window, kept inside the main window's box. Filling the list lets
// pending events run every few hundred features, so Esc or the close button stop a long
// fill; the rows listed so far stay. The window may be deleted (deleteLater) from inside such
// a pass: the fill notices and returns without touching it again. The close button only hides
// the window and tells `closedByUser`; the owner decides when to unload it.
class frmInfo : public QWidget {
    Q_OBJECT

public:
    frmInfo(SelectionModel& selection, UserInteraction& ui, QWidget* mainWindow);
    ~frmInfo() override;

    // Fills the window with the current selection and shows it: the caption with the
    // selection layer's name, the field menu, the list by the display field and the first
    // row's data.
    void MostraInfoSeleccio();
    // Lists the selection again labelled by field `field` ("FeatureID", and any field the
    // layer lacks, labels by FeatureId); the first row's data is shown and the check mark of
    // the field menu moves to the field. False when the fill was cancelled or overtaken.
    bool FillList(const QString& field);
    // Shows the data of the list row `listRow` and makes its feature the current element; a
    // row whose feature is no longer selected clears the current element and the data.
    void ShowListRow(int listRow);
    // Empties both grids (the selection was cleared); a fill in progress stops.
    void ClearGrids();
    // Stops any fill in progress and hides the window, before it is let go.
    void Abandon();
    // The texts in the current language.
    void Retranslate();

    // The field whose values label the list ("" before the first fill).
    const QString& DisplayField() const { return displayField_; }
    bool CancelRequested() const { return cancel_; }
    QTableView* IdList() const { return grdId_; }
    const InfoIdModel& IdModel() const { return *model_; }
    QTableWidget* DataGrid() const { return grdDades_; }
    QMenu* FieldMenu() const { return fieldMenu_; }
    QSplitter* Splitter() const { return splitter_; }
    // The link of a data-grid cell, "" for a cell that is no link.
    QString LinkAt(int row, int column) const;

signals:
    // The user closed the window with its close button: it is hidden and the information tool
    // is off.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The vector layer of the features listed, while the selection is still on it; else nullptr.
    const engine::MapLayer* ShownLayer() const;
    // The height of a row of either grid.
    int RowHeight() const;
    void BuildFieldMenu();
    void MarkDisplayField(const QString& field);
    void UpdateCaption();
    void UpdateDockBox();
    void PlaceBesideMainWindow();
    void ShowFeature(std::optional<std::uint32_t> row);
    void AddDataRow(const QString& alias, const QString& value, const QString& link);
    void OpenLinkAt(int row, int column);
    // Lets pending events run; false when the fill of `generation` must stop (the window went,
    // another fill began, or the grids were emptied).
    bool KeepFilling(int generation);

    SelectionModel& selection_;
    UserInteraction& ui_;
    QWidget* mainWindow_ = nullptr;  // the parent, which outlives the window
    LayerRecord* record_ = nullptr;
    QString layerName_;
    QString displayField_;
    bool cancel_ = false;
    bool filling_ = false;
    int generation_ = 0;
    bool placed_ = false;
    clsDock dock_;

    QLabel* label1_ = nullptr;
    QLabel* lblDades_ = nullptr;
    QTableView* grdId_ = nullptr;
    InfoIdModel* model_ = nullptr;
    QTableWidget* grdDades_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QMenu* fieldMenu_ = nullptr;
    QAction* fieldHeading_ = nullptr;
};

}  // namespace korvalen
