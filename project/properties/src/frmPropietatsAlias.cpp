/*
 * Builds and runs the field grid of the layer properties dialog, where each field of a vector
 * layer's table gets a row with a visibility mark, a hyperlink mark, its name and an editable
 * alias. BuildAlias makes the grid once and wires its clicks; FillAliasGrid then loads the rows
 * from the table of `record_`'s layer and the record's field settings, and ApplyFields writes the
 * grid back into the record. Marks are kept in `kMarkRole`, so they work even with no icons;
 * CellClicked toggles them and HeaderClicked sorts by a column while keeping `sort_` in step with
 * the grid. FillAliasGrid needs `record_` to point at a record whose layer is a MapLayer.
 */
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/MapLayer.h"
#include "foundation/SystemUtils.h"
#include "project/ProjectDocument.h"
#include "project/properties/frmPropietats.h"

namespace korvalen {

namespace {

// The mark a cell shows ("accept", "cancel", "lightning" or none) is kept in
// the cell's data; the picture is the main window's icon of that name.
constexpr int kMarkRole = Qt::UserRole + 1;

// No picture where the program's icons are not linked in (the dialog alone).
QIcon MarkIcon(const QString& key) {
    // For example the key "accept" looks for ":/icons/accept.svg".
    const QString path = QStringLiteral(":/icons/%1.svg").arg(key);
    // An empty key gives an empty icon, which is how SetMark clears a cell's picture.
    return !key.isEmpty() && QFile::exists(path) ? QIcon(path) : QIcon();
}

QString MarkOf(const QTableWidgetItem* item) {
    // A missing cell reads as no mark, so it compares unequal to every mark name.
    return item != nullptr ? item->data(kMarkRole).toString() : QString();
}

// While an alias is typed, Enter ends the edit rather than pressing Apply.
class AliasDelegate : public QStyledItemDelegate {
public:
    // The button is not owned here; it must exist for as long as the delegate can open editors.
    AliasDelegate(QPushButton* apply, QObject* parent)
        : QStyledItemDelegate(parent), apply_(apply) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // With Apply no longer the default button while the editor is open, Enter commits the edit
        // instead of triggering Apply.
        apply_->setDefault(false);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Apply is made the default again once the editor goes, so a later Enter presses it.
        apply_->setDefault(true);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    QPushButton* apply_;
};

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable these cells ignore the edit triggers; only alias cells are created
    // editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

QWidget* frmPropietats::BuildAlias() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picContainer1"));
    auto* layout = new QVBoxLayout(page);
    // Starts with no rows and four columns; FillAliasGrid sets the row count.
    grdAlias_ = new QTableWidget(0, 4, page);
    grdAlias_->setObjectName(QStringLiteral("grdAlias"));
    auto* visible = new QTableWidgetItem;
    visible->setIcon(MarkIcon(QStringLiteral("accept")));
    auto* hotlink = new QTableWidgetItem;
    hotlink->setIcon(MarkIcon(QStringLiteral("lightning")));
    auto* name = new QTableWidgetItem;
    name->setData(Qt::UserRole, 1450);
    auto* alias = new QTableWidgetItem;
    alias->setData(Qt::UserRole, 1451);
    grdAlias_->setHorizontalHeaderItem(ColVisible, visible);
    grdAlias_->setHorizontalHeaderItem(ColHotlink, hotlink);
    grdAlias_->setHorizontalHeaderItem(ColName, name);
    grdAlias_->setHorizontalHeaderItem(ColAlias, alias);
    grdAlias_->setColumnWidth(ColVisible, 27);
    grdAlias_->setColumnWidth(ColHotlink, 27);
    grdAlias_->setColumnWidth(ColName, 110);
    grdAlias_->setColumnWidth(ColAlias, 163);
    // The alias column widens to fill any space beyond the fixed widths.
    grdAlias_->horizontalHeader()->setStretchLastSection(true);
    grdAlias_->verticalHeader()->hide();
    grdAlias_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing over an alias replaces it; Enter, a double click or F2 edit it in place.
    grdAlias_->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grdAlias_);
    // The mark cells are not editable, so a click on them only toggles their mark in CellClicked.
    connect(grdAlias_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { CellClicked(row, column); });
    connect(grdAlias_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { HeaderClicked(column); });
    // `btnAceptar_` must already exist when BuildAlias runs, since the delegate uses it on the
    // first edit.
    grdAlias_->setItemDelegate(new AliasDelegate(btnAceptar_, grdAlias_));
    return page;
}

void frmPropietats::SetMark(QTableWidgetItem* item, const QString& key) {
    // The key goes into the cell's data as well as the icon, so MarkOf still works when MarkIcon
    // finds no picture.
    item->setData(kMarkRole, key);
    item->setIcon(MarkIcon(key));
}

void frmPropietats::FillAliasGrid() {
    LayerRecord& record = *record_;
    const auto* layer = dynamic_cast<const engine::MapLayer*>(record.layer);
    const engine::TableDesc table = layer->TableDesc();
    // Sorting is off while filling because, with sorting on, setItem can move rows while the loop
    // is still filling them by index.
    grdAlias_->setSortingEnabled(false);
    grdAlias_->setRowCount(table.FieldCount());
    for (int i = 0; i < table.FieldCount(); ++i) {
        const QString name = QString::fromStdString(table.FieldName(i));
        // A null field means the record does not list this table field yet; it is then shown as
        // visible, with its name as alias.
        clsField* field = record.fields.Item(name);
        auto* visible = ReadOnlyItem(QString());
        SetMark(visible, field == nullptr || field->Visible ? QStringLiteral("accept")
                                                            : QStringLiteral("cancel"));
        auto* hotlink = ReadOnlyItem(QString());
        // Only the row whose name equals `hotField` gets the lightning mark; the other rows get
        // none.
        SetMark(hotlink, name == record.hotField ? QStringLiteral("lightning") : QString());
        grdAlias_->setItem(i, ColVisible, visible);
        grdAlias_->setItem(i, ColHotlink, hotlink);
        grdAlias_->setItem(i, ColName, ReadOnlyItem(name));
        grdAlias_->setItem(i, ColAlias,
                           new QTableWidgetItem(field != nullptr ? field->Alias() : name));
    }
    // The stored sort state is put back on the grid first; HeaderClicked then sorts by name and
    // stores the grid's sort into `sort_`.
    SetLastGridSort(grdAlias_, sort_);
    HeaderClicked(ColName);
}

void frmPropietats::CellClicked(int row, int column) {
    QTableWidgetItem* item = grdAlias_->item(row, column);
    if (item == nullptr) {
        return;
    }
    if (column == ColVisible) {
        // Any mark other than "accept", including none, turns into "accept".
        SetMark(item, MarkOf(item) == QStringLiteral("accept") ? QStringLiteral("cancel")
                                                               : QStringLiteral("accept"));
    } else if (column == ColHotlink) {
        // The old mark is read before every row is cleared, so clicking the marked row leaves no
        // row marked, while clicking row 5 when row 3 is marked moves the mark to row 5.
        const bool marked = MarkOf(item) == QStringLiteral("lightning");
        // At most one field holds the hyperlinks.
        for (int r = 0; r < grdAlias_->rowCount(); ++r) {
            if (QTableWidgetItem* other = grdAlias_->item(r, ColHotlink)) {
                SetMark(other, QString());
            }
        }
        if (!marked) {
            SetMark(item, QStringLiteral("lightning"));
        }
    }
}

void frmPropietats::HeaderClicked(int column) {
    const SortDirection direction = SortGridByColumn(grdAlias_, column);
    sort_ = LastGridSort(grdAlias_);
    QTableWidgetItem* header = grdAlias_->horizontalHeaderItem(column);
    // Only columns from ColName on get a direction arrow; the mark column headers keep their own
    // pictures.
    if (column >= ColName && header != nullptr) {
        header->setIcon(MarkIcon(direction == SortDirection::Ascending
                                     ? QStringLiteral("orderasc")
                                     : QStringLiteral("orderdes")));
    }
    // Clears the arrow of the other text column; a click on a mark column clears both arrows.
    for (const int other : {ColName, ColAlias}) {
        if (other != column && grdAlias_->horizontalHeaderItem(other) != nullptr) {
            grdAlias_->horizontalHeaderItem(other)->setIcon(QIcon());
        }
    }
}

void frmPropietats::ApplyFields() {
    LayerRecord& record = *record_;
    // Fields the record did not list yet take their settings from the grid too.
    SyncFields(record);
    for (int row = 0; row < grdAlias_->rowCount(); ++row) {
        const QTableWidgetItem* name = grdAlias_->item(row, ColName);
        if (name == nullptr) {
            continue;
        }
        // Rows with no matching field in the record keep no alias or visibility, but can still
        // name the hyperlink field below.
        if (clsField* field = record.fields.Item(name->text())) {
            const QTableWidgetItem* alias = grdAlias_->item(row, ColAlias);
            field->Alias(alias != nullptr ? alias->text() : QString());
            // A missing visibility cell or any mark other than "accept" makes the field hidden.
            field->Visible = MarkOf(grdAlias_->item(row, ColVisible)) == QStringLiteral("accept");
        }
        // Any non-empty hotlink mark names this row's field as the one that holds the hyperlinks.
        if (!MarkOf(grdAlias_->item(row, ColHotlink)).isEmpty()) {
            record.hotField = name->text();
        }
    }
    SyncFields(record);
}

}  // namespace korvalen
