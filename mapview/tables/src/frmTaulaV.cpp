/*
 * Shows the records of one layer in a read-only grid over a TableModel, and turns left clicks on
 * the grid into changes of the shared SelectionModel. The view keeps no selection of its own:
 * PressRow writes the selection, then asks the model to repaint the marks. Rows arrive through
 * fetchMore as the view needs them. The load button instead pulls the whole table in steps of
 * kLoadStep, running the event queue between steps so that Escape can stop it. Closing the window
 * only hides it; Unload detaches the model and deletes the window later. Column 0 stays hidden and
 * is sorted by the order button.
 */
#include "mapview/tables/frmTaulaV.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/MapLayer.h"
#include "foundation/Icons.h"
#include "foundation/Texts.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Rows made known between two looks at the event queue while the whole table loads.
constexpr int kLoadStep = 65536;

// One toolbar action: `key` is the action's object name and its lookup key in Button, `text` the
// id of its text and tooltip, also kept as property "Tag", and `picture` the icon key.
struct TableButton {
    const char* key;
    int text;
    const char* picture;
};
// The order here is the order of the toolbar.
constexpr TableButton kButtons[] = {
    {"order", 1032, "select"},
    {"load", 1034, "down"},
    {"actualitzar", 1037, "actualitzar"},
};

}  // namespace

frmTaulaV::frmTaulaV(LayerRecord& record, ProjectDocument& document, SelectionModel& selection,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), selection_(selection) {
    setObjectName(QStringLiteral("frmTaulaV"));
    // The window must survive a user close: closeEvent only hides it, and only Unload deletes it,
    // so OpenTable can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    model_ = new TableModel(record, selection, this);

    grdDades_ = new QTableView(this);
    grdDades_->setObjectName(QStringLiteral("grdDades"));
    grdDades_->setModel(model_);
    // Rows are marked by the selection itself: the view keeps no selection of its own.
    grdDades_->setSelectionMode(QAbstractItemView::NoSelection);
    grdDades_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDades_->setSortingEnabled(false);
    grdDades_->verticalHeader()->setVisible(false);
    grdDades_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height from the font means rows are never measured one by one.
    grdDades_->verticalHeader()->setDefaultSectionSize(grdDades_->fontMetrics().height() + 6);
    grdDades_->horizontalHeader()->setSectionsClickable(true);
    grdDades_->horizontalHeader()->setHighlightSections(false);
    grdDades_->horizontalHeader()->setResizeContentsPrecision(0);  // the rows in view
    grdDades_->setStyleSheet(QStringLiteral("QTableView { background: white; color: black; }"));
    // Clicks on the cells reach eventFilter before the view sees them.
    grdDades_->viewport()->installEventFilter(this);
    connect(grdDades_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The current cell would stay on a grid row that now shows another feature.
        grdDades_->setCurrentIndex(QModelIndex());
        model_->SortByClick(column);
    });

    BuildToolbar();
    BuildStatusBar();
    // The bar shows only while LoadWholeTable runs; its range is the model's Total.
    pbCarregant_ = new QProgressBar(this);
    pbCarregant_->setObjectName(QStringLiteral("pbCarregant"));
    pbCarregant_->setTextVisible(false);
    pbCarregant_->setMaximumHeight(8);
    pbCarregant_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlbTaula_);
    layout->addWidget(grdDades_, 1);
    layout->addWidget(pbCarregant_);
    layout->addWidget(sbTaula_);

    connect(model_, &TableModel::rowsKnown, this, &frmTaulaV::ShowStatus);
    connect(model_, &TableModel::fullyLoaded, this, [this] { SetHelp(1035); });
    // After a reset, column 0 is hidden again and the shift anchor is forgotten, since its row
    // number belonged to the old order.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        grdDades_->setColumnHidden(0, true);
        anchor_ = -1;
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Escape only raises stop_; the load loop reads it between steps, after processEvents has
    // delivered the key.
    connect(escape, &QShortcut::activated, this, [this] { stop_ = true; });
    grdDades_->setColumnHidden(0, true);
    resize(640, 400);
    Retranslate();
}

frmTaulaV::~frmTaulaV() = default;

void frmTaulaV::BuildToolbar() {
    tlbTaula_ = new QToolBar(this);
    tlbTaula_->setObjectName(QStringLiteral("tlbTaula"));
    tlbTaula_->setIconSize(QSize(16, 16));
    for (const TableButton& button : kButtons) {
        QAction* action =
            tlbTaula_->addAction(KeyIcon(QString::fromLatin1(button.picture)), QString());
        action->setObjectName(QString::fromLatin1(button.key));
        action->setProperty("Tag", button.text);
    }
    // The connections follow the loop, because Button finds actions by the object names set there.
    connect(Button(QStringLiteral("order")), &QAction::triggered, this,
            &frmTaulaV::SortBySelection);
    connect(Button(QStringLiteral("load")), &QAction::triggered, this, &frmTaulaV::LoadWholeTable);
    connect(Button(QStringLiteral("actualitzar")), &QAction::triggered, this,
            &frmTaulaV::IniciarTaula);
}

void frmTaulaV::BuildStatusBar() {
    sbTaula_ = new QStatusBar(this);
    sbTaula_->setObjectName(QStringLiteral("sbTaula"));
    sbTaula_->setSizeGripEnabled(true);
    statusPicture_ = new QLabel(sbTaula_);
    statusPicture_->setPixmap(KeyIcon(QStringLiteral("info")).pixmap(16, 16));
    status_ = new QLabel(sbTaula_);
    status_->setObjectName(QStringLiteral("status"));
    help_ = new QLabel(sbTaula_);
    help_->setObjectName(QStringLiteral("help"));
    sbTaula_->addWidget(statusPicture_);
    sbTaula_->addWidget(status_, 1);
    sbTaula_->addWidget(help_, 1);
}

// Actions made by addAction are direct children of the toolbar; an unknown key gives nullptr.
QAction* frmTaulaV::Button(const QString& key) const {
    return tlbTaula_->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

LayerRecord* frmTaulaV::Record() const {
    return model_->Record();
}

QString frmTaulaV::StatusText() const {
    return status_->text();
}

QString frmTaulaV::HelpText() const {
    return help_->text();
}

// The current help id is shown again, so a language change keeps the help line and only changes
// its wording.
void frmTaulaV::Retranslate() {
    for (const TableButton& button : kButtons) {
        if (QAction* action = Button(QString::fromLatin1(button.key))) {
            action->setToolTip(GetText(button.text));
            action->setText(GetText(button.text));
        }
    }
    const LayerRecord* record = Record();
    setWindowTitle(GetText(1030, record != nullptr ? record->displayName : QString()));
    ShowStatus(model_->rowCount(), static_cast<int>(model_->Total()));
    SetHelp(helpText_);
}

void frmTaulaV::ShowStatus(int rows, int total) {
    status_->setText(GetText(1033, rows, total));
}

// Id 0 means no help and empties the label; the id is kept so that Retranslate can redraw it.
void frmTaulaV::SetHelp(int textId) {
    helpText_ = textId;
    help_->setText(textId != 0 ? GetText(textId) : QString());
}

void frmTaulaV::MostrarTaula() {
    Retranslate();
    show();
    raise();
    activateWindow();
    IniciarTaula();
}

// Raising stop_ ends a whole-table load still running in LoadWholeTable before the model restarts.
void frmTaulaV::IniciarTaula() {
    stop_ = true;
    SetHelp(0);
    model_->Restart();
    grdDades_->scrollToTop();
    // The first screenful is asked for by the view as soon as it lays itself out.
    if (model_->canFetchMore(QModelIndex())) {
        model_->fetchMore(QModelIndex());
    } else if (model_->FullyLoaded()) {
        SetHelp(1035);  // no records: the view never asks for a row
    }
    // Widths from the rows in view, so that neither short codes nor long names get 100 pixels,
    // with room for the sort picture in the header.
    grdDades_->resizeColumnsToContents();
    // For example, a 16-pixel small icon adds 24 pixels to each visible column; column 0 is hidden
    // and left out.
    const int room = grdDades_->style()->pixelMetric(QStyle::PM_SmallIconSize) + 8;
    for (int column = 1; column < model_->columnCount(); ++column) {
        grdDades_->setColumnWidth(column, grdDades_->columnWidth(column) + room);
    }
}

// PressRow raises suppress_ while it changes the selection, so the marks are redrawn once at its
// end and not on every Clear or Combine.
void frmTaulaV::Seleccionar(bool fClear) {
    Q_UNUSED(fClear);  // the marks are read from the selection whichever layer it holds
    if (!suppress_) {
        model_->SelectionMarksChanged();
    }
}

// `loading_` stops a second run started from within processEvents. `alive` catches a window
// deleted during processEvents, after which no member may be touched.
void frmTaulaV::LoadWholeTable() {
    if (loading_ || Record() == nullptr) {
        return;
    }
    QPointer<frmTaulaV> alive(this);
    loading_ = true;
    stop_ = false;
    SetHelp(1036);
    // Each step makes up to 65536 rows known; 200000 rows take four steps, the last one with 3392
    // rows.
    pbCarregant_->setRange(0, static_cast<int>(model_->Total()));
    pbCarregant_->show();
    // Painting is off so the grid is not redrawn after every step.
    grdDades_->setUpdatesEnabled(false);
    while (!model_->FullyLoaded() && !stop_) {
        model_->FetchRows(kLoadStep);
        pbCarregant_->setValue(model_->rowCount());
        QApplication::processEvents();
        if (!alive || unloading_) {
            return;
        }
    }
    grdDades_->setUpdatesEnabled(true);
    pbCarregant_->hide();
    loading_ = false;
    stop_ = false;
    // A load stopped early by Escape leaves the help line empty.
    SetHelp(model_->FullyLoaded() ? 1035 : 0);
}

// Sorting by column 0 takes the same path as a header click; the first row is then shown at column
// 1, the first visible column.
void frmTaulaV::SortBySelection() {
    model_->SortByClick(0);
    if (model_->rowCount() > 0) {
        const QModelIndex first = model_->index(0, 1);
        grdDades_->setCurrentIndex(first);
        grdDades_->scrollTo(first);
    }
}

// A Ctrl click flips one feature with Xor and moves the anchor. Any other click clears the
// selection and selects from the anchor to the row with Or. A plain click has anchor equal to row,
// so it selects one feature.
void frmTaulaV::PressRow(int row, Qt::KeyboardModifiers keys) {
    LayerRecord* record = Record();
    const engine::MapLayer* layer = SelectionModel::VectorOf(record);
    if (layer == nullptr || row < 0 || row >= model_->rowCount()) {
        return;
    }
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    // When Shift is held, Ctrl is ignored.
    const bool ctrl = !shift && keys.testFlag(Qt::ControlModifier);
    suppress_ = true;
    if (ctrl) {
        anchor_ = row;
        selection_.Combine(*record, layer->RecordsAt({model_->LayerRow(row)}), CombineMode::Xor);
    } else {
        selection_.Clear();
        // An anchor out of range, for instance after the rows shrank, starts the range at the
        // clicked row.
        if (!shift || anchor_ < 0 || anchor_ >= model_->rowCount()) {
            anchor_ = row;
        }
        std::vector<std::uint32_t> rows;
        const int first = std::min(anchor_, row);
        const int last = std::max(anchor_, row);
        rows.reserve(static_cast<std::size_t>(last - first + 1));
        // The range in the order it was walked, from the anchor towards the row.
        for (int i = anchor_;; i += anchor_ <= row ? 1 : -1) {
            rows.push_back(model_->LayerRow(i));
            if (i == row) {
                break;
            }
        }
        selection_.Combine(*record, layer->RecordsAt(std::move(rows)), CombineMode::Or);
    }
    if (!selection_.Empty()) {
        document_.SetActiveLayer(record);
    }
    suppress_ = false;
    // After a shift click the anchor stays where it was, so the next shift click extends from the
    // same row.
    if (!shift) {
        anchor_ = row;
    }
    model_->SelectionMarksChanged();
}

// Every left press on the grid is consumed, even off the cells, so the view never changes the
// current cell or selection by itself; other buttons pass through.
bool frmTaulaV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdDades_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex cell = grdDades_->indexAt(mouse->position().toPoint());
            if (cell.isValid()) {
                grdDades_->setCurrentIndex(cell);
                PressRow(cell.row(), mouse->modifiers());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// `unloading_` lets closeEvent close for real and makes a running load loop return at once; the
// model is detached before the window goes.
void frmTaulaV::Unload() {
    unloading_ = true;
    stop_ = true;
    model_->Detach();
    hide();
    deleteLater();
}

// A user close hides the window and stops any load, leaving it registered so OpenTable can raise
// it again.
void frmTaulaV::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        QWidget::closeEvent(event);
        return;
    }
    stop_ = true;
    event->ignore();
    hide();
}

}  // namespace korvalen
