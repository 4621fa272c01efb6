/*
 * A table view of the layer manager over a LayerManagerModel: each layer row is followed by its
 * legend rows. Public methods take rows counted from 1, with 0 meaning none, and subtract 1 for
 * the model. Legend rows of a folded layer are hidden, and the view re-applies this on a model
 * reset and when one layer folds. A press on a layer's name starts a drag or, with the right
 * button, asks for the layer menu. Moving the pointer draws the drop line. A release moves the
 * layer in the document or, on the pressed row, acts as a click on the cell.
 */
#include "project/grdGestor.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

#include "engine/Map.h"
#include "project/LayerManagerModel.h"
#include "project/ProjectDocument.h"

namespace korvalen {

grdGestor::grdGestor(ProjectDocument& document, QWidget* parent)
    : QTableView(parent), document_(document) {
    setObjectName(QStringLiteral("grdGestor"));
    model_ = new LayerManagerModel(document, this);
    setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ApplyFolding(); });
    connect(model_, &LayerManagerModel::foldingChanged, this,
            [this](LayerRecord* record) { ApplyFolding(record); });
    // The render column stays 18 px wide to hold the 16 px icon; only the name column stretches.
    setColumnWidth(LayerManagerModel::RenderColumn, 18);
    horizontalHeader()->setSectionResizeMode(LayerManagerModel::RenderColumn, QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(LayerManagerModel::NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    // A sunken panel on the colour of the menu bar, like the bars around it.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette panel = palette();
    panel.setColor(QPalette::Base, panel.color(QPalette::Window));
    setPalette(panel);
    // No selection or editing: clicks are handled by the mouse event overrides.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
    // lnDrag_ is the drop line, a black bar on the viewport that PlaceDropMarker places.
    lnDrag_ = new QFrame(viewport());
    lnDrag_->setObjectName(QStringLiteral("lnDrag"));
    lnDrag_->setFrameShape(QFrame::NoFrame);
    lnDrag_->setAutoFillBackground(true);
    QPalette palette = lnDrag_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    lnDrag_->setPalette(palette);
    lnDrag_->hide();
}

int grdGestor::Column(const QString& key) {
    static const QStringList keys = {QStringLiteral("render"), QStringLiteral("name")};
    // The position in this list is used as the model column number; an unknown key gives −1.
    return static_cast<int>(keys.indexOf(key.toLower()));
}

int grdGestor::Rows() const {
    return model_->rowCount();
}

bool grdGestor::IsLayerRow(int row) const {
    return model_->IsLayerRow(row - 1);
}

QString grdGestor::CellText(int row, const QString& column) const {
    const LayerRecord* record = model_->LayerAt(row - 1);
    if (record == nullptr) {
        return QString();
    }
    const QString key = column.toLower();
    // "id" and "parent" are not model columns: "id" answers the record's id on a layer row,
    // "parent" on a legend row, and each is empty on the other kind of row.
    if (key == QLatin1String("id")) {
        return IsLayerRow(row) ? record->id : QString();
    }
    if (key == QLatin1String("parent")) {
        return IsLayerRow(row) ? QString() : record->id;
    }
    const int col = Column(key);
    return col < 0 ? QString() : model_->index(row - 1, col).data().toString();
}

int grdGestor::CellIcon(int row) const {
    const QVariant icon = model_->index(row - 1, LayerManagerModel::RenderColumn)
                              .data(LayerManagerModel::IconIndexRole);
    // −1 when the model gives no icon for the row.
    return icon.isValid() ? icon.toInt() : -1;
}

bool grdGestor::CellBold(int row) const {
    return model_->index(row - 1, LayerManagerModel::NameColumn)
        .data(Qt::FontRole)
        .value<QFont>()
        .bold();
}

bool grdGestor::RowShown(int row) const {
    return row >= 1 && row <= Rows() && !isRowHidden(row - 1);
}

int grdGestor::LayerRow(const QString& id) const {
    const int row = model_->RowOf(document_.FindLayer(id));
    // 0 when no layer has the id, since RowOf is then negative.
    return row >= 0 ? row + 1 : 0;
}

int grdGestor::LayerRowAtOrAbove(int row) const {
    // Starts at the lower of row and Rows(), so a row past the end searches up from the last row;
    // 0 when no layer row is found.
    for (int r = std::min(row, Rows()); r >= 1; --r) {
        if (IsLayerRow(r)) {
            return r;
        }
    }
    return 0;
}

int grdGestor::LayerRowBelow(int row) const {
    for (int r = row + 1; r <= Rows(); ++r) {
        if (IsLayerRow(r)) {
            return r;
        }
    }
    return 0;
}

void grdGestor::ApplyFolding() {
    for (int r = 1; r <= Rows(); ++r) {
        // Layer rows are always shown; a legend row is shown only when its record is expanded.
        setRowHidden(r - 1, !IsLayerRow(r) && !model_->LayerAt(r - 1)->expanded);
    }
}

void grdGestor::ApplyFolding(const LayerRecord* record) {
    for (int r = 1; r <= Rows(); ++r) {
        if (!IsLayerRow(r) && model_->LayerAt(r - 1) == record) {
            setRowHidden(r - 1, !record->expanded);
        }
    }
}

void grdGestor::CellChosen(int row, const QString& column) {
    LayerRecord* record = model_->LayerAt(row - 1);
    if (record == nullptr) {
        return;
    }
    // A click on the render cell switches visibility only on a layer row; on a legend row it does
    // nothing.
    if (Column(column) == LayerManagerModel::RenderColumn) {
        if (IsLayerRow(row)) {
            document_.SwitchVisibility(*record);
        }
        return;
    }
    // A legend row click always emits LegendRowChosen; a layer row click only changes the active
    // layer when it differs.
    if (!IsLayerRow(row)) {
        document_.SetActiveLayer(record);
        emit LegendRowChosen(record);
    } else if (document_.ActiveLayer() != record) {
        document_.SetActiveLayer(record);
    }
}

int grdGestor::DropTargetRow(int sourceRow, int rowUnderPointer) const {
    Q_UNUSED(sourceRow);
    // The target is the nearest layer row at or above the pointer. With layer A on row 1, its
    // legend on rows 2–3 and layer B on row 4, a drop on row 3 targets row 1.
    return rowUnderPointer >= 1 ? LayerRowAtOrAbove(rowUnderPointer) : 0;
}

bool grdGestor::MoveLayer(int sourceRow, int dropRow) {
    const int targetRow = DropTargetRow(sourceRow, dropRow);
    // Only layer rows can be moved.
    if (!IsLayerRow(sourceRow) || targetRow == 0) {
        return false;
    }
    // Rows become document positions; the document decides whether the move is taken.
    const int from = document_.PositionOf(model_->LayerAt(sourceRow - 1));
    const int to = document_.PositionOf(model_->LayerAt(targetRow - 1));
    if (!document_.MoveLayer(from, to)) {
        return false;
    }
    // The map is refreshed and the document marked modified only after a move that succeeded.
    if (document_.Map() != nullptr) {
        document_.Map()->Refresh();
    }
    document_.SetModified(true);
    return true;
}

int grdGestor::RowAt(const QPoint& viewportPos) const {
    const int r = rowAt(viewportPos.y());
    return r >= 0 ? r + 1 : 0;
}
void grdGestor::PlaceDropMarker(const QPoint& viewportPos) {
    // x is fixed at 10, so only the pointer's height matters.
    const int under = RowAt(QPoint(10, viewportPos.y()));
    if (under == 0 || dragSource_ == 0) {
        viewport()->setCursor(Qt::ForbiddenCursor);
        lnDrag_->hide();
        return;
    }
    viewport()->unsetCursor();
    const int target = DropTargetRow(dragSource_, under);
    // The layer takes the target's place: above the target when it comes from
    // below, under the target's legend when it comes from above.
    int edgeRow = target;
    int y = 0;
    // From below, the line goes at the top of the target row. From above, it goes under the
    // target's last visible legend row. For example, source row 1 and target layer row 4 with
    // legend rows 5–6 and the next layer on row 7 give edgeRow 6, or edgeRow 4 when rows 5–6 are
    // hidden.
    if (dragSource_ > target) {
        y = rowViewportPosition(target - 1);
    } else {
        const int next = LayerRowBelow(target);
        edgeRow = next == 0 ? Rows() : next - 1;
        while (edgeRow > target && isRowHidden(edgeRow - 1)) {
            --edgeRow;
        }
        y = rowViewportPosition(edgeRow - 1) + rowHeight(edgeRow - 1);
    }
    // A 2 px line ending at y, kept inside the top of the viewport.
    lnDrag_->setGeometry(0, std::max(0, y - 2), viewport()->width(), 2);
    lnDrag_->show();
    lnDrag_->raise();
}

void grdGestor::EndDrag() {
    dragSource_ = 0;
    lnDrag_->hide();
    viewport()->unsetCursor();
}

void grdGestor::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos);
    const int col = columnAt(pos.x());
    pressRow_ = row;
    // Every column other than the render column is recorded as "name".
    pressColumn_ =
        col == LayerManagerModel::RenderColumn ? QStringLiteral("render") : QStringLiteral("name");
    // Presses outside a layer's name cell are only recorded, for the click test on release.
    if (row == 0 || col != LayerManagerModel::NameColumn || !IsLayerRow(row)) {
        event->accept();
        return;
    }
    LayerRecord* record = model_->LayerAt(row - 1);
    if (event->button() == Qt::RightButton) {
        // Clearing pressRow_ keeps the matching release from also counting as a click.
        pressRow_ = 0;
        document_.SetActiveLayer(record);
        emit LayerMenuRequested(record, event->globalPosition().toPoint());
    } else {
        dragSource_ = row;
        PlaceDropMarker(pos);
    }
    event->accept();
}

void grdGestor::mouseMoveEvent(QMouseEvent* event) {
    if (dragSource_ != 0) {
        PlaceDropMarker(event->position().toPoint());
    }
    event->accept();
}

void grdGestor::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos);
    // Kept before EndDrag and the reset below clear them.
    const int source = dragSource_;
    const int pressed = pressRow_;
    const QString column = pressColumn_;
    EndDrag();
    pressRow_ = 0;
    // A drop on another row that moves the layer ends the gesture; a refused move falls through to
    // the click test.
    if (row != 0 && source != 0 && row != source && MoveLayer(source, row)) {
        event->accept();
        return;
    }
    // A click is a left-button release on the row pressed, using the column taken at press time.
    if (event->button() == Qt::LeftButton && row != 0 && row == pressed) {
        CellChosen(row, column);
    }
    event->accept();
}

}  // namespace korvalen
