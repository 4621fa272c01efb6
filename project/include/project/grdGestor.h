#pragma once

#include <QPoint>
#include <QString>
#include <QTableWidget>

class QFrame;

namespace korvalen {

// The layer manager panel: the main map's layers, top layer first, each
// followed by its legend rows (shown only when the layer is unfolded). The
// active layer is bold. Clicking the picture column switches a layer's
// visibility; clicking a legend row runs "layers" for its layer; dragging a
// layer name onto another row moves the layer to that drawing position, with a
// drop marker line under the target. The right button on a layer name asks for
// the popup menu "gestor" through `LayerMenuRequested`.
//
// Columns are found by key: "render" (layer-kind picture), "name", and the
// hidden "id" and "parent". Legend rows have an empty "id" and their layer's
// name in "parent". Rows are counted from 1 in the public interface, as the
// original grid did (0 = none).
class grdGestor : public QTableWidget {
    Q_OBJECT

public:
    explicit grdGestor(QWidget* parent = nullptr);

    // Column position of a key ("render", "name", "id", "parent"), or -1.
    static int Column(const QString& key);
    // Number of rows; texts of a cell by row (from 1) and column key.
    int Rows() const { return rowCount(); }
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

    // Refills the rows from the map and the registry (Rebuild of the registry).
    void Refill();
    // Bold for the row of `newId`, regular for the row of `oldId`.
    void MarkActive(const QString& oldId, const QString& newId);
    // Shows or hides the legend rows of a layer.
    void ShowLegendRows(const QString& id, bool shown);
    // Swaps a layer row's picture between its shown and hidden form.
    void FlipIcon(const QString& id);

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
    void LayerMenuRequested(const QString& layerId, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PlaceDropMarker(const QPoint& viewportPos);
    void EndDrag();

    QFrame* lnDrag_ = nullptr;
    int dragSource_ = 0;
    int pressRow_ = 0;
    QString pressColumn_;
};

}  // namespace korvalen
