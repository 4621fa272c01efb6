#include "project/grdGestor.h"

#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>

#include "engine/ImageLayer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/ImageList.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"
#include "project/ProjectHooks.h"

namespace korvalen {

namespace {

enum Col { ColRender = 0, ColName = 1, ColId = 2, ColParent = 3 };
constexpr int IconRole = Qt::UserRole + 1;

QTableWidgetItem* NewItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Picture of a layer row: by the kind of layer, the hidden form when its switch is off.
int KindIcon(const engine::Layer& layer, bool visible) {
    int icon = IconRasterOn;
    if (const auto* vector = dynamic_cast<const engine::MapLayer*>(&layer)) {
        switch (static_cast<engine::SymbolKind>(vector->Symbol.SymbolType)) {
            case engine::SymbolKind::Marker:
                icon = IconPointOn;
                break;
            case engine::SymbolKind::Line:
                icon = IconLineOn;
                break;
            default:
                icon = IconPolyOn;
                break;
        }
    }
    return visible ? icon : icon + 1;
}

}  // namespace

grdGestor::grdGestor(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("grdGestor"));
    setColumnCount(4);
    auto* render = new QTableWidgetItem(QString());
    auto* name = new QTableWidgetItem(GetText(351));
    name->setData(Qt::UserRole, 351);
    setHorizontalHeaderItem(ColRender, render);
    setHorizontalHeaderItem(ColName, name);
    setHorizontalHeaderItem(ColId, new QTableWidgetItem(QStringLiteral("id")));
    setHorizontalHeaderItem(ColParent, new QTableWidgetItem(QStringLiteral("parent")));
    setColumnHidden(ColId, true);
    setColumnHidden(ColParent, true);
    setColumnWidth(ColRender, 18);
    horizontalHeader()->setSectionResizeMode(ColRender, QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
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
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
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
    static const QStringList keys = {QStringLiteral("render"), QStringLiteral("name"),
                                     QStringLiteral("id"), QStringLiteral("parent")};
    return static_cast<int>(keys.indexOf(key.toLower()));
}

QString grdGestor::CellText(int row, const QString& column) const {
    const QTableWidgetItem* cell = item(row - 1, Column(column));
    return cell != nullptr ? cell->text() : QString();
}

int grdGestor::CellIcon(int row) const {
    const QTableWidgetItem* cell = item(row - 1, ColRender);
    return cell != nullptr && cell->data(IconRole).isValid() ? cell->data(IconRole).toInt() : -1;
}

bool grdGestor::CellBold(int row) const {
    const QTableWidgetItem* cell = item(row - 1, ColName);
    return cell != nullptr && cell->font().bold();
}

bool grdGestor::RowShown(int row) const {
    return row >= 1 && row <= rowCount() && !isRowHidden(row - 1);
}

int grdGestor::LayerRow(const QString& id) const {
    for (int r = 1; r <= rowCount(); ++r) {
        const QString rowId = CellText(r, QStringLiteral("id"));
        if (!rowId.isEmpty() && rowId.compare(id, Qt::CaseInsensitive) == 0) {
            return r;
        }
    }
    return 0;
}

int grdGestor::LayerRowAtOrAbove(int row) const {
    for (int r = std::min(row, rowCount()); r >= 1; --r) {
        if (!CellText(r, QStringLiteral("id")).isEmpty()) {
            return r;
        }
    }
    return 0;
}

int grdGestor::LayerRowBelow(int row) const {
    for (int r = row + 1; r <= rowCount(); ++r) {
        if (!CellText(r, QStringLiteral("id")).isEmpty()) {
            return r;
        }
    }
    return 0;
}

void grdGestor::Refill() {
    LayerRegistry& registry = Registry();
    engine::Map* map = registry.Map();
    setUpdatesEnabled(false);
    setRowCount(0);
    if (map == nullptr || map->Layers().Count() == 0) {
        setUpdatesEnabled(true);
        return;
    }
    QFont regular = font();
    regular.setBold(false);
    QFont bold = regular;
    bold.setBold(true);
    const ImageList& images = ilsGestor();
    for (std::size_t i = 0; i < map->Layers().Count(); ++i) {
        const engine::Layer* layer = map->Layers().Item(i);
        const QString name = QString::fromStdString(layer->Name);
        const LayerRecord* record = registry.Find(name);
        const int row = rowCount();
        insertRow(row);
        const int icon = KindIcon(*layer, record != nullptr ? record->visible : layer->Visible);
        QTableWidgetItem* renderCell = NewItem(QString());
        renderCell->setIcon(images.Icon(icon));
        renderCell->setData(IconRole, icon);
        setItem(row, ColRender, renderCell);
        QTableWidgetItem* nameCell = NewItem(record != nullptr ? record->displayName : name);
        nameCell->setFont(name.compare(Session().ActiveLayer, Qt::CaseInsensitive) == 0 ? bold
                                                                                        : regular);
        setItem(row, ColName, nameCell);
        setItem(row, ColId, NewItem(name));
        setItem(row, ColParent, NewItem(QString()));
        if (record == nullptr) {
            continue;
        }
        for (int j = 1; j <= record->legend.Count(); ++j) {
            const int legendRow = rowCount();
            insertRow(legendRow);
            setItem(legendRow, ColRender, NewItem(QString()));
            QTableWidgetItem* text = NewItem(record->legend.Value(j) + QLatin1Char(' '));
            text->setFont(regular);
            const int picture = images.IndexOf(LegendImageKey(name, j - 1));
            if (picture >= 0) {
                text->setIcon(images.Icon(picture));
            }
            setItem(legendRow, ColName, text);
            setItem(legendRow, ColId, NewItem(QString()));
            setItem(legendRow, ColParent, NewItem(name));
            setRowHidden(legendRow, !record->expanded);
        }
    }
    setUpdatesEnabled(true);
}

void grdGestor::MarkActive(const QString& oldId, const QString& newId) {
    for (int r = 1; r <= rowCount(); ++r) {
        const QString id = CellText(r, QStringLiteral("id"));
        if (id.isEmpty()) {
            continue;
        }
        QTableWidgetItem* cell = item(r - 1, ColName);
        QFont f = cell->font();
        if (id.compare(newId, Qt::CaseInsensitive) == 0) {
            f.setBold(true);
        } else if (id.compare(oldId, Qt::CaseInsensitive) == 0) {
            f.setBold(false);
        } else {
            continue;
        }
        cell->setFont(f);
    }
}

void grdGestor::ShowLegendRows(const QString& id, bool shown) {
    const auto apply = [&](int r) {
        if (CellText(r, QStringLiteral("parent")).compare(id, Qt::CaseInsensitive) == 0) {
            setRowHidden(r - 1, !shown);
        }
    };
    if (shown) {
        for (int r = rowCount(); r >= 1; --r) {
            apply(r);
        }
    } else {
        for (int r = 1; r <= rowCount(); ++r) {
            apply(r);
        }
    }
}

void grdGestor::FlipIcon(const QString& id) {
    const int row = LayerRow(id);
    if (row == 0) {
        return;
    }
    QTableWidgetItem* cell = item(row - 1, ColRender);
    const int icon = cell->data(IconRole).toInt();
    const int partner = icon % 2 == 0 ? icon + 1 : icon - 1;
    cell->setData(IconRole, partner);
    cell->setIcon(ilsGestor().Icon(partner));
}

void grdGestor::CellChosen(int row, const QString& column) {
    if (row < 1 || row > rowCount()) {
        return;
    }
    const QString id = CellText(row, QStringLiteral("id"));
    if (Column(column) == ColRender) {
        if (!id.isEmpty()) {
            ToggleLayerVisibility(id);
        }
        return;
    }
    if (id.isEmpty()) {
        const int layerRow = LayerRowAtOrAbove(row);
        if (layerRow == 0) {
            return;
        }
        Registry().SetActive(CellText(layerRow, QStringLiteral("id")));
        if (Hooks().RunCommand) {
            Hooks().RunCommand(QStringLiteral("layers"));
        }
    } else if (id.compare(Session().ActiveLayer, Qt::CaseInsensitive) != 0) {
        Registry().SetActive(id);
    }
}

int grdGestor::DropTargetRow(int sourceRow, int rowUnderPointer) const {
    Q_UNUSED(sourceRow);
    return rowUnderPointer >= 1 ? LayerRowAtOrAbove(rowUnderPointer) : 0;
}

bool grdGestor::MoveLayer(int sourceRow, int dropRow) {
    const QString source = CellText(sourceRow, QStringLiteral("id"));
    const int targetRow = DropTargetRow(sourceRow, dropRow);
    if (source.isEmpty() || targetRow == 0) {
        return false;
    }
    LayerRegistry& registry = Registry();
    const int from = registry.MapIndexOf(source);
    const int to = registry.MapIndexOf(CellText(targetRow, QStringLiteral("id")));
    if (from < 0 || to < 0 || from == to || registry.Map() == nullptr) {
        return false;
    }
    registry.Map()->Layers().MoveTo(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    registry.Map()->Refresh();
    MarkModified();
    registry.Rebuild();
    return true;
}

int grdGestor::RowAt(const QPoint& viewportPos) const {
    const int r = rowAt(viewportPos.y());
    return r >= 0 ? r + 1 : 0;
}

void grdGestor::PlaceDropMarker(const QPoint& viewportPos) {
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
    if (dragSource_ > target) {
        y = rowViewportPosition(target - 1);
    } else {
        const int next = LayerRowBelow(target);
        edgeRow = next == 0 ? rowCount() : next - 1;
        while (edgeRow > target && isRowHidden(edgeRow - 1)) {
            --edgeRow;
        }
        y = rowViewportPosition(edgeRow - 1) + rowHeight(edgeRow - 1);
    }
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
    pressColumn_ = col == ColRender ? QStringLiteral("render") : QStringLiteral("name");
    if (row == 0 || col != ColName || CellText(row, QStringLiteral("id")).isEmpty()) {
        event->accept();
        return;
    }
    const QString id = CellText(row, QStringLiteral("id"));
    if (event->button() == Qt::RightButton) {
        pressRow_ = 0;
        Registry().SetActive(id);
        emit LayerMenuRequested(id, event->globalPosition().toPoint());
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
    const int source = dragSource_;
    const int pressed = pressRow_;
    const QString column = pressColumn_;
    EndDrag();
    pressRow_ = 0;
    if (row != 0 && source != 0 && row != source && MoveLayer(source, row)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && row != 0 && row == pressed) {
        CellChosen(row, column);
    }
    event->accept();
}

}  // namespace korvalen
