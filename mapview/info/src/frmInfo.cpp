/*
 * Builds and drives the information window: a splitter holding the feature list, an InfoIdModel in
 * a table view, and a grid with the picked feature's fields. MostraInfoSeleccio records the
 * selection's layer, shows and places the window, rebuilds the field menu and calls FillList.
 * FillList reads each selected feature's label, sorts and installs the entries, and shows the
 * first row through ShowListRow and ShowFeature, which also set the selection's current element.
 * generation_ counts passes: each new fill, ClearGrids and Abandon bump it, and KeepFilling
 * compares it after processEvents so that an older pass stops. ShownLayer guards each read of the
 * layer against a selection that has moved to another layer.
 */
#include "mapview/info/frmInfo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/MapLayer.h"
#include "foundation/FormUtils.h"
#include "foundation/Icons.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "mapview/info/InfoIdModel.h"
#include "mapview/info/InfoLinks.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Features listed between two chances for pending events to run: often enough for Esc to
// answer at once, seldom enough to cost nothing beside reading the values.
constexpr std::size_t kEventsEvery = 256;
// Neither grid may become narrower than this beside the splitter.
constexpr int kPaneMinimumTwips = 1000;
// The window's own minimum size, converted to pixels at the logical DPI in the constructor.
constexpr int kMinimumWidthTwips = 1500;
constexpr int kMinimumHeightTwips = 1000;
// A link's text colour.
const QColor kLinkColour(0, 0, 255);

// The name displayField_ takes when the list is labelled by feature id, including when a requested
// field is absent.
const QString kFeatureIdField = QStringLiteral("FeatureID");

// A grid with a white background, as the list and the data grid have.
void MakeWhite(QAbstractItemView* grid) {
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    grid->setPalette(palette);
    // Besides the colours, the grid is made read-only, and one whole row is selected at a time.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Stacks a label over a grid that takes all the spare height, with no margins so that both panes
// line up with the splitter.
QWidget* Pane(QWidget* parent, QLabel* label, QWidget* grid) {
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(grid, 1);
    return pane;
}

}  // namespace

// With Qt::Tool and the main window as parent, the window stays above the main window and is owned
// by it. The size is set before the texts and caption, and the dock is attached last.
frmInfo::frmInfo(SelectionModel& selection, UserInteraction& ui, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), selection_(selection), ui_(ui), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmInfo"));
    BuildControls();
    const int dpi = logicalDpiX();
    setMinimumSize(TwipsToPixels(kMinimumWidthTwips, dpi), TwipsToPixels(kMinimumHeightTwips, dpi));
    resize(460, 300);
    TranslateForm(this);
    UpdateCaption();
    dock_.Attach(this);
    // When the listed layer is about to be removed, both grids empty and record_ is cleared, so no
    // later read reaches that layer.
    connect(&selection.Document(), &ProjectDocument::layerRemoving, this,
            [this](LayerRecord* record) {
                if (record == record_) {
                    ClearGrids();
                }
            });
}

frmInfo::~frmInfo() {
    // Pairs with the Attach made in the constructor.
    dock_.Detach();
}

int frmInfo::RowHeight() const {
    // The font height plus 6 pixels: a 16-pixel font gives rows 22 pixels high in both grids.
    return fontMetrics().height() + 6;
}

void frmInfo::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("picSplit"));
    // Panes never fold away: a drag stops short of either side.
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setProperty("Tag", QStringLiteral("1201"));
    grdId_ = new QTableView(this);
    grdId_->setObjectName(QStringLiteral("grdId"));
    model_ = new InfoIdModel(this);
    grdId_->setModel(model_);
    // The id column exists only in the model; the list shows labels alone.
    grdId_->setColumnHidden(InfoIdModel::IdColumn, true);
    grdId_->horizontalHeader()->hide();
    grdId_->horizontalHeader()->setStretchLastSection(true);
    grdId_->verticalHeader()->hide();
    // Fixed row heights: a list of many thousand rows then never measures its rows.
    grdId_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdId_->verticalHeader()->setDefaultSectionSize(RowHeight());
    grdId_->setWordWrap(false);
    grdId_->setContextMenuPolicy(Qt::CustomContextMenu);
    MakeWhite(grdId_);

    lblDades_ = new QLabel(this);
    lblDades_->setObjectName(QStringLiteral("lblDades"));
    lblDades_->setProperty("Tag", QStringLiteral("1202"));
    // Column 0 holds the field alias and column 1 the value; a link is stored only on column 1
    // items.
    grdDades_ = new QTableWidget(0, 2, this);
    grdDades_->setObjectName(QStringLiteral("grdDades"));
    grdDades_->horizontalHeader()->hide();
    grdDades_->horizontalHeader()->setStretchLastSection(true);
    grdDades_->verticalHeader()->hide();
    grdDades_->verticalHeader()->setDefaultSectionSize(RowHeight());
    grdDades_->setWordWrap(false);
    // Mouse tracking delivers MouseMove events without a pressed button, so eventFilter can show a
    // hand over link cells.
    grdDades_->viewport()->setMouseTracking(true);
    grdDades_->viewport()->installEventFilter(this);
    MakeWhite(grdDades_);

    QWidget* left = Pane(splitter_, label1_, grdId_);
    QWidget* right = Pane(splitter_, lblDades_, grdDades_);
    const int paneMinimum = TwipsToPixels(kPaneMinimumTwips, logicalDpiX());
    left->setMinimumWidth(paneMinimum);
    right->setMinimumWidth(paneMinimum);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    // The data pane takes twice the list's share of extra width. The starting sizes, 150 and 300,
    // keep the same ratio.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 2);
    splitter_->setSizes({150, 300});

    fieldMenu_ = new QMenu(this);
    fieldMenu_->setObjectName(QStringLiteral("mnuCamps"));

    connect(grdId_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { fieldMenu_->popup(grdId_->viewport()->mapToGlobal(at)); });
    connect(grdId_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { ShowListRow(index.row()); });
    // Keyboard moves change the current row and show that feature. filling_ makes this ignore the
    // change FillList itself makes with setCurrentIndex, and FillList then shows row 0 itself.
    connect(grdId_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!filling_ && current.isValid()) {
                    ShowListRow(current.row());
                }
            });
    // Any cell click tries a link, but only value cells that store one open anything; alias cells
    // store none.
    connect(grdDades_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { OpenLinkAt(row, column); });
}

void frmInfo::UpdateCaption() {
    // The caption takes the layer name as its argument; before the first fill that name is empty.
    setWindowTitle(GetText(1200, layerName_));
}

void frmInfo::Retranslate() {
    TranslateForm(this);
    UpdateCaption();
    // fieldHeading_ is null until the first BuildFieldMenu and is replaced each time the menu is
    // rebuilt.
    if (fieldHeading_ != nullptr) {
        fieldHeading_->setText(GetText(1203));
    }
}

void frmInfo::UpdateDockBox() {
    if (mainWindow_ == nullptr) {
        return;
    }
    // For a top-level window, geometry is in screen coordinates without the frame, so the dock's
    // box is the main window's client area.
    const QRect box = mainWindow_->geometry();
    dock_.lLeft = box.x();
    dock_.lTop = box.y();
    dock_.lWidth = box.width();
    dock_.lHeight = box.height();
}

void frmInfo::PlaceBesideMainWindow() {
    // placed_ makes this a one-time placement; later shows keep wherever the user moved the
    // window.
    if (placed_ || mainWindow_ == nullptr) {
        return;
    }
    placed_ = true;
    // Over the right-hand side of the map, below the bars.
    const QRect box = mainWindow_->geometry();
    // For example, a main window at x 0 that is 1200 wide, with this window 460 wide, puts this
    // window at x 724, 16 pixels in from the right edge, and at y 96.
    move(box.x() + box.width() - width() - 16, box.y() + 96);
}

void frmInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateDockBox();
    // frameGeometry includes the title bar, so the whole window is checked against the box. The
    // window moves only when KeepInside returns a different corner.
    const QRect frame = frameGeometry();
    const QRect placed =
        clsDock::KeepInside(frame, QRect(dock_.lLeft, dock_.lTop, dock_.lWidth, dock_.lHeight));
    if (mainWindow_ != nullptr && placed.topLeft() != frame.topLeft()) {
        move(placed.topLeft());
    }
}

void frmInfo::changeEvent(QEvent* event) {
    // Refreshing on activation picks up a main window that moved or resized while this window was
    // inactive.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        UpdateDockBox();
    }
    QWidget::changeEvent(event);
}

void frmInfo::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window comes back as it was when the tool is switched on again.
    cancel_ = true;
    // With InfoOn false, selection changes no longer refill the hidden window. cancel_ makes a
    // fill under way stop at its next check.
    Session().InfoOn = false;
    event->accept();
    emit closedByUser();
}

void frmInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc only sets cancel_. FillList checks it after each feature, then sorts and shows the
        // entries read so far.
        cancel_ = true;
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event) {
    // Only the data grid's viewport is watched. Every event still goes on to the base class, so
    // the grid handles it as usual.
    if (watched == grdDades_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const QModelIndex cell = grdDades_->indexAt(move->position().toPoint());
            if (cell.isValid() && !LinkAt(cell.row(), cell.column()).isEmpty()) {
                grdDades_->viewport()->setCursor(Qt::PointingHandCursor);
            } else {
                grdDades_->viewport()->unsetCursor();
            }
        } else if (event->type() == QEvent::Leave) {
            grdDades_->viewport()->unsetCursor();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmInfo::KeepFilling(int generation) {
    // A QPointer becomes null if the window is deleted while events run, for instance by the
    // deleteLater in InfoWindow::Unload.
    const QPointer<frmInfo> alive(this);
    QCoreApplication::processEvents();
    // After a deletion nothing of the window may be touched: `alive` lives on the stack.
    return alive != nullptr && generation == generation_;
}

void frmInfo::MostraInfoSeleccio() {
    LayerRecord* record = selection_.Layer();
    if (record == nullptr || selection_.Empty()) {
        ClearGrids();
        return;
    }
    // cancel_ is cleared so that an Esc pressed during an earlier fill does not stop this one.
    record_ = record;
    cancel_ = false;
    layerName_ = record->displayName;
    UpdateCaption();
    grdDades_->setRowCount(0);
    // The generation is taken before show, so a ClearGrids, Abandon or new fill during the events
    // below ends this pass.
    const int generation = ++generation_;
    if (!isVisible()) {
        show();
        // Placed once shown: a window system may put a new window where it likes.
        PlaceBesideMainWindow();
    }
    // Lets the show be processed before the menu and the list are built. A false return means the
    // window went or another pass began.
    if (!KeepFilling(generation)) {
        return;
    }
    BuildFieldMenu();
    // displayField_ carries the last field chosen across selections; FillList falls back to
    // FeatureID when the new layer lacks that field.
    FillList(displayField_);
}

void frmInfo::BuildFieldMenu() {
    // The menu is rebuilt for each selection, because the layer and its visible fields may differ.
    fieldMenu_->clear();
    fieldHeading_ = fieldMenu_->addSection(GetText(1203));
    const engine::MapLayer* layer = ShownLayer();
    if (layer == nullptr) {
        return;
    }
    const engine::TableDesc table = layer->TableDesc();
    for (const engine::FieldInfo& info : table.Fields()) {
        const QString name = QString::fromStdString(info.Name);
        clsField* field = record_->fields.Item(name);
        // A field without a record is listed by its raw name; only a record marked not visible
        // leaves a field out.
        if (field != nullptr && !field->Visible) {
            continue;
        }
        QAction* item = fieldMenu_->addAction(field != nullptr ? field->Alias() : name);
        item->setObjectName(name);
        // The field name is stored as data for MarkDisplayField. The heading section has no data,
        // so it is never marked.
        item->setData(name);
        item->setIconVisibleInMenu(true);
        // Choosing a field clears cancel_, so an earlier Esc does not cut the new fill short.
        connect(item, &QAction::triggered, this, [this, name] {
            cancel_ = false;
            FillList(name);
        });
    }
    MarkDisplayField(displayField_);
}

void frmInfo::MarkDisplayField(const QString& field) {
    const QIcon accept = KeyIcon(QStringLiteral("accept"));
    for (QAction* item : fieldMenu_->actions()) {
        const QString name = item->data().toString();
        if (!name.isEmpty()) {
            // Names compare without letter case, so a field "Name" is marked when the display
            // field is "NAME".
            item->setIcon(name.compare(field, Qt::CaseInsensitive) == 0 ? accept : QIcon());
        }
    }
}

const engine::MapLayer* frmInfo::ShownLayer() const {
    // The selection lets go of a layer that goes; the window may still name one the selection
    // left while the tool was off, so it is only read while the selection is on it.
    return record_ != nullptr && record_ == selection_.Layer() ? SelectionModel::VectorOf(record_)
                                                               : nullptr;
}

bool frmInfo::FillList(const QString& requested) {
    const engine::MapLayer* layer = ShownLayer();
    if (layer == nullptr) {
        return false;
    }
    // An empty request, as before the first choice, or a field the layer lacks gives no index, and
    // the list is then labelled by feature id.
    const std::optional<std::size_t> index =
        requested.isEmpty() ? std::nullopt : layer->FieldIndex(requested.toStdString());
    const QString field = index ? requested : kFeatureIdField;
    const int generation = ++generation_;
    // filling_ stops currentRowChanged from showing rows while the model is emptied and refilled.
    filling_ = true;
    model_->Clear();
    grdDades_->setRowCount(0);
    // Updates are switched back on at the end of this fill or by ClearGrids.
    grdId_->setUpdatesEnabled(false);
    // A copy: the selection may change while pending events run.
    const std::vector<std::uint32_t> rows = selection_.RowsView();
    std::vector<InfoIdEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint32_t row = rows[i];
        const std::int64_t id = layer->FeatureIdOf(row);
        entries.push_back(MakeInfoIdEntry(
            index ? layer->Attribute(row, *index) : engine::FieldValue(id), id, row));
        // With kEventsEvery at 256, events run after features 256, 512 and so on, and a selection
        // of 255 features never yields. A false return leaves the list empty, because the entries
        // were not yet installed.
        if ((i + 1) % kEventsEvery == 0 && !KeepFilling(generation)) {
            return false;
        }
        // After a cancel, the entries read so far are still sorted and shown.
        if (cancel_) {
            break;
        }
    }
    SortInfoIdEntries(entries);
    model_->SetEntries(std::move(entries));
    grdId_->resizeColumnToContents(InfoIdModel::ValueColumn);
    grdId_->setUpdatesEnabled(true);
    if (model_->rowCount() > 0) {
        // Row 0 becomes current while filling_ is still true, so the signal is ignored and
        // ShowListRow below shows the row once.
        grdId_->setCurrentIndex(model_->index(0, InfoIdModel::ValueColumn));
    }
    filling_ = false;
    // On an empty list this clears the data grid and the current element.
    ShowListRow(0);
    MarkDisplayField(field);
    // displayField_ is set last, to the name actually used, so a missing field is remembered as
    // FeatureID.
    displayField_ = field;
    return !cancel_;
}

void frmInfo::ShowListRow(int listRow) {
    const InfoIdEntry* entry = model_->Entry(listRow);
    // A row outside the list maps to no feature.
    ShowFeature(entry != nullptr ? std::optional<std::uint32_t>(entry->Row) : std::nullopt);
}

void frmInfo::ShowFeature(std::optional<std::uint32_t> row) {
    grdDades_->setRowCount(0);
    const engine::MapLayer* layer = ShownLayer();
    // The feature must still be selected, because the list holds a copy of the selection taken
    // when it was filled.
    if (!row || layer == nullptr || !selection_.ContainsRow(*row)) {
        selection_.SetCurrentElement(std::nullopt);
        return;
    }
    selection_.SetCurrentElement(*row);
    grdDades_->setUpdatesEnabled(false);
    const QString projectFile = selection_.Document().Path();
    const engine::TableDesc table = layer->TableDesc();
    // The same visibility rule as the field menu, so the grid shows the fields the menu offers.
    for (int i = 0; i < table.FieldCount(); ++i) {
        const QString name = QString::fromStdString(table.FieldName(i));
        clsField* field = record_->fields.Item(name);
        if (field != nullptr && !field->Visible) {
            continue;
        }
        const QString value = QString::fromStdString(
            engine::ValueText(layer->Attribute(*row, static_cast<std::size_t>(i))));
        AddDataRow(field != nullptr ? field->Alias() : name, value,
                   LinkTarget(value, record_->file, projectFile));
    }
    grdDades_->resizeColumnsToContents();
    grdDades_->setUpdatesEnabled(true);
}

void frmInfo::AddDataRow(const QString& alias, const QString& value, const QString& link) {
    // Rows are appended in the layer's field order.
    const int row = grdDades_->rowCount();
    grdDades_->insertRow(row);
    auto* name = new QTableWidgetItem(alias);
    QFont bold = grdDades_->font();
    bold.setBold(true);
    name->setFont(bold);
    // Without ItemIsEditable, the cells stay read-only even apart from the grid's edit triggers.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* cell = new QTableWidgetItem(value);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!link.isEmpty()) {
        cell->setForeground(kLinkColour);
        // The link is kept in UserRole, where LinkAt, the click handler and the hover cursor read
        // it back. A value with no link stores nothing.
        cell->setData(Qt::UserRole, link);
    }
    grdDades_->setItem(row, 0, name);
    grdDades_->setItem(row, 1, cell);
}

QString frmInfo::LinkAt(int row, int column) const {
    // item is null for an empty or out-of-range cell, which gives no link.
    const QTableWidgetItem* item = grdDades_->item(row, column);
    return item != nullptr ? item->data(Qt::UserRole).toString() : QString();
}

void frmInfo::OpenLinkAt(int row, int column) {
    const QString link = LinkAt(row, column);
    if (!link.isEmpty()) {
        ui_.OpenDocument(link);
    }
}

void frmInfo::ClearGrids() {
    // Bumping generation_ ends any fill at its next KeepFilling. Clearing record_ makes ShownLayer
    // null, so later reads find no layer.
    ++generation_;
    filling_ = false;
    record_ = nullptr;
    model_->Clear();
    grdDades_->setRowCount(0);
    // Turns list updates back on in case a fill stopped while they were off.
    grdId_->setUpdatesEnabled(true);
}

void frmInfo::Abandon() {
    // Bumping the generation and setting cancel_ stops a pass under way at its next check.
    // Detaching the dock and hiding then leave nothing on screen before the owner lets the window
    // go.
    ++generation_;
    cancel_ = true;
    filling_ = false;
    dock_.Detach();
    hide();
}

}  // namespace korvalen
