#pragma once

#include <QPoint>
#include <QString>
#include <QTableView>

class QFrame;

namespace korvalen {

class LayerManagerModel;
class ProjectDocument;
struct LayerRecord;

// The layer manager panel: a view of LayerManagerModel over the project
// document. Clicking the picture column switches a layer's visibility;
// clicking a layer name makes it active; clicking a legend row makes its
// layer active and asks for its rendering dialog (`LegendRowChosen`);
// dragging a layer name onto another row moves the layer to that drawing
// position, with a drop marker line under the target. The right button on a
// layer name makes it active and asks for the popup menu "gestor"
// (`LayerMenuRequested`).
//
// Rows are counted from 1 in the public interface, as the original grid did
// (0 = none); column keys are "render" and "name", and the row texts "id"
// (empty on legend rows) and "parent" (the layer of a legend row) are read
// from the model.
class grdGestor : public QTableView {
    Q_OBJECT

public:
    explicit grdGestor(ProjectDocument& document, QWidget* parent = nullptr);

    LayerManagerModel& Model() const { return *model_; }

    // Column position of a key ("render", "name"), or -1.
    static int Column(const QString& key);
    int Rows() const;
    // "name", "id" or "parent" of a row (from 1).
    QString CellText(int row, const QString& column) const;
    // Picture position of the "render" cell (-1 for none).
    int CellIcon(int row) const;
    bool CellBold(int row) const;
    bool RowShown(int row) const;
    // The row holding a layer (by id, without regard to case), or 0.
    int LayerRow(const QString& id) const;
    // Nearest layer row at or above `row`, or 0; next layer row below, or 0.
    int LayerRowAtOrAbove(int row) const;
    int LayerRowBelow(int row) const;

    // What a click on a cell does (row from 1; column key).
    void CellChosen(int row, const QString& column);
    // The target row a drag from `sourceRow` dropped or hovering over
    // `rowUnderPointer` points at, or 0 when the pointer is over no row.
    int DropTargetRow(int sourceRow, int rowUnderPointer) const;
    // Moves the layer of `sourceRow` to the drawing position of the layer at
    // or above `dropRow`. False when nothing moved.
    bool MoveLayer(int sourceRow, int dropRow);
    // Row under a point of the viewport (pixels), or 0.
    int RowAt(const QPoint& viewportPos) const;
    // The drop marker line (hidden outside a drag).
    QFrame* DropMarker() const { return lnDrag_; }
    int DragSourceRow() const { return dragSource_; }

signals:
    // Right button on a layer name: the shell prepares the "gestor" menu for
    // this layer (already made active) and shows it at `globalPos`.
    void LayerMenuRequested(LayerRecord* record, const QPoint& globalPos);
    // A legend row was clicked: its layer is active, and the shell opens the
    // rendering dialog ("layers").
    void LegendRowChosen(LayerRecord* record);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsLayerRow(int row) const;
    void ApplyFolding();
    void ApplyFolding(const LayerRecord* record);
    void PlaceDropMarker(const QPoint& viewportPos);
    void EndDrag();

    ProjectDocument& document_;
    LayerManagerModel* model_ = nullptr;
    QFrame* lnDrag_ = nullptr;
    int dragSource_ = 0;
    int pressRow_ = 0;
    QString pressColumn_;
};

}  // namespace korvalen
