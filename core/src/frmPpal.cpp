// The main window: its controls, the Load and Unload steps, the layout, the
// status bar and the entry points other code calls.
#include "core/frmPpal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "core/Icons.h"
#include "core/clsMRU.h"
#include "core/clsSplitter.h"
#include "engine/Map.h"
#include "foundation/AppShell.h"
#include "foundation/FormUtils.h"
#include "foundation/Messages.h"
#include "foundation/PathUtils.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/SystemUtils.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "foundation/WidgetInteraction.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/MapViewQueries.h"
#include "mapview/Scale.h"
#include "mapview/clsZooms.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "mapview/info/InfoWindow.h"
#include "mapview/selection/FeatureSearch.h"
#include "mapview/selection/SelectionDrawing.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableWindows.h"
#include "mapview/tips/TipCommands.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"
#include "project/grdGestor.h"
#include "project/properties/PropertiesCommands.h"
#include "symbology/LabelCommands.h"
#include "symbology/RenderingCommands.h"

namespace korvalen {

namespace {

// Height of the overview map; the minimum window height is also built on it.
constexpr int kOverviewHeight = 2500;  // twips

// At 15 twips per pixel (96 dpi), 60 twips round to 4 pixels.
int ToPixels(int twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

QRect ToPixels(const TwipsRect& r, double tpp) {
    return QRect(ToPixels(r.left, tpp), ToPixels(r.top, tpp), ToPixels(r.width, tpp),
                 ToPixels(r.height, tpp));
}

// A command-line path against the program's folder. A relative path that
// names no file there but one in the current folder (a path typed in a
// terminal) gives that file rather than a file that does not exist.
QString ResolveArgument(const QString& path, const QString& programFolder) {
    const QString resolved = ResolvePath(programFolder, path);
    if (!FileExists(resolved)) {
        const QString here = ResolvePath(QDir::currentPath(), path);
        if (here != resolved && FileExists(here)) {
            return here;
        }
    }
    return resolved;
}
}  // namespace

// Text 5 carries the project name and text 3 does not; both get " LT" added.
QString MainCaption(const QString& projectName, bool named) {
    const QString title = named ? GetText(5, VersionMajor(), VersionMinor(), projectName)
                                : GetText(3, VersionMajor(), VersionMinor());
    return title + QStringLiteral(" LT");
}

// Without a double quote, the whole trimmed argument string is the path, spaces included. With
// one, leading quotes are skipped and the path ends at the next quote: "\"maps/p.prj\" x" gives
// "maps/p.prj". Empty input, or nothing between the quotes, gives an empty string.
QString ParseCommandLine(const QString& arguments, const QString& programFolder) {
    if (arguments.isEmpty()) {
        return QString();
    }
    // The shell has already taken the quotes of a quoted path away, so a file
    // whose name holds a double quote arrives whole; it is taken as it stands
    // before the quote rule would cut its name short.
    if (const QString whole = arguments.trimmed(); whole.contains(QLatin1Char('"'))) {
        const QString named = ResolveArgument(whole, programFolder);
        if (FileExists(named)) {
            return named;
        }
    }
    qsizetype start = 0;
    // Any number of leading quotes is skipped, not only one.
    while (start < arguments.size() && arguments[start] == QLatin1Char('"')) {
        ++start;
    }
    qsizetype end = arguments.indexOf(QLatin1Char('"'), start);
    if (end < 0) {
        end = arguments.size();
    }
    const QString path = arguments.mid(start, end - start).trimmed();
    if (path.isEmpty()) {
        return QString();
    }
    return ResolveArgument(path, programFolder);
}

frmPpal::frmPpal(QWidget* parent)
    : QMainWindow(parent), interaction_(std::make_unique<WidgetInteraction>(this)) {
    setObjectName(QStringLiteral("frmPpal"));
    setProperty("VALMORA_KORVALEN_APLICACIO", 1);
    // The controls must exist first, because every later step places, wires or reads them.
    BuildControls();
    // Load steps, in their order; each stands on its own.
    TranslateForm(this);
    const QImage logo = PictureImage(22, 0);
    if (!logo.isNull()) {
        picLogo_->setPixmap(QPixmap::fromImage(logo));
        // With no logo image the label keeps its size, and the sizes below are built on that.
        picLogo_->resize(logo.size());
    }
    const double tpp = TwipsPerPixel();
    picLogoCont_->resize(picLogoCont_->width(), picLogo_->height() + ToPixels(60, tpp));
    // The bar's start position in twips is the logo's width plus 120, but never under 2200. A
    // 100-pixel logo at 15 twips per pixel gives 1620, so 2200 is used.
    splitLeft_ = std::max(static_cast<int>(std::lround(picLogo_->width() * tpp)) + 120, 2200);
    cSplitV_ = std::make_unique<clsSplitter>();
    cSplitV_->Initialise(picSplitV_, client_);
    cSplitV_->SetOrientation(2);
    cSplitV_->SetBorderSize(ToPixels(60, tpp));
    // SplitComplete reports pixels. They are turned into twips and kept between 60 and width minus
    // 120, the same bounds ComputeLayout applies. The layout is then redone.
    connect(cSplitV_.get(), &clsSplitter::SplitComplete, this, [this](int position) {
        // The bar never rests closer than the border to the window's edges.
        const int width = static_cast<int>(std::lround(client_->width() * TwipsPerPixel()));
        const int left = static_cast<int>(std::lround(position * TwipsPerPixel()));
        splitLeft_ = std::max(60, std::min(left, width - 120));
        ModificarTamany();
    });
    BuildBars();
    BuildStatusBar();
    WireMaps();
    WireProject();
    WireSelection();
    RegisterCommands();
    // Project commands stay off until a project is open; several other checks below read the
    // "save" entry to tell whether one is open.
    EnableProjectCommands(false);
    tools_->SetTool(ToolArrow);
    if (QAction* import = MenuItem(QStringLiteral("import71"))) {
        import->setEnabled(FileExists(AppSettings().Import71));
    }
    UpdateCaption();
    mapa_->SetBackColor(AppSettings().ColorFonsMapa);
    mapa_->SetScrollBars(AppSettings().BarresDesplacament);
    // The stored colour keeps red in its lowest byte, green in the next and blue in the third; the
    // shifts unpack them in that order.
    picFons_->setStyleSheet(
        QStringLiteral("background: %1;")
            .arg(QColor(static_cast<int>(AppSettings().ColorFonsMapa & 0xFF),
                        static_cast<int>((AppSettings().ColorFonsMapa >> 8) & 0xFF),
                        static_cast<int>((AppSettings().ColorFonsMapa >> 16) & 0xFF))
                     .name()));
    mapVista_->resize(mapVista_->width(), ToPixels(kOverviewHeight, tpp));
    checkedSelectionMode_ = QStringLiteral("selmode1");
    SessionState& session = Session();
    SetButtonPressed(QStringLiteral("tip"), false);
    session.LayerManagerOn = true;
    SetButtonPressed(QStringLiteral("showlayers"), true);
    ExtendedComboUI(this);
    picLogo_->setCursor(Qt::PointingHandCursor);
    picLogo_->installEventFilter(this);
    // An application-wide filter sees key presses of every child control; the destructor removes
    // it.
    qApp->installEventFilter(this);
    resize(1024, 720);
    // The layout runs once the initial size is set, and the minimum size is taken from where the
    // map then lies.
    ModificarTamany();
    UpdateMinimumSize();
}

frmPpal::~frmPpal() {
    // The filter is removed before any member is released, so no event reaches a window that is
    // partly taken apart.
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
    ReleaseProject();
    tables_.reset();
    info_.reset();
    selectionDrawing_.reset();
    featureSearch_.reset();
    selection_.reset();
    tools_.reset();
}

clsZooms& frmPpal::Zooms() const {
    return tools_->Zooms();
}

// 1440 twips make an inch, so 96 dpi gives 15. A non-positive dpi falls back to 15.
double frmPpal::TwipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

void frmPpal::BuildControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("picClient"));
    setCentralWidget(client_);
    rbPpal_ = new QWidget(client_);
    rbPpal_->setObjectName(QStringLiteral("rbPpal"));
    picFons_ = new QFrame(client_);
    picFons_->setObjectName(QStringLiteral("picFons"));
    mapa_ = new engine::Map(client_);
    mapa_->setObjectName(QStringLiteral("Mapa"));
    mapa_->setAcceptDrops(true);
    picVista_ = new QFrame(client_);
    picVista_->setObjectName(QStringLiteral("picVista"));
    mapVista_ = new engine::Map(client_);
    mapVista_->setObjectName(QStringLiteral("mapVista"));
    mapVista_->SetBackgroundDrawing(false);
    picLogoCont_ = new QFrame(client_);
    picLogoCont_->setObjectName(QStringLiteral("picLogoCont"));
    picLogo_ = new QLabel(picLogoCont_);
    picLogo_->setObjectName(QStringLiteral("picLogo"));
    picSplitV_ = new QFrame(client_);
    picSplitV_->setObjectName(QStringLiteral("picSplitV"));
    picSplitV_->setFrameShape(QFrame::NoFrame);
    picSplitV_->setAutoFillBackground(true);
    stBar_ = new QStatusBar(client_);
    stBar_->setObjectName(QStringLiteral("stBar"));
    stBar_->setSizeGripEnabled(false);
    pbPpal_ = new QProgressBar(client_);
    pbPpal_->setObjectName(QStringLiteral("pbPpal"));
    pbPpal_->setTextVisible(false);
    pbPpal_->hide();
    btnCancel_ = new QPushButton(client_);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setProperty("Tag", QStringLiteral("52"));
    btnCancel_->hide();
    // The cancel button only raises the request flag, and only while an operation is busy; the
    // operation itself has to check it.
    connect(btnCancel_, &QPushButton::clicked, this, [] {
        if (Session().Busy) {
            Session().CancelRequested = true;
        }
    });
    // All controls are children of client_ and are placed by hand in ModificarTamany, not by a
    // layout.
    grdGestor_ = CreateLayerManager(client_);
}

void frmPpal::BuildStatusBar() {
    coordPanel_ = new QLabel(stBar_);
    coordPanel_->setObjectName(QStringLiteral("coord"));
    coordPanel_->setMinimumWidth(210);
    helpIcon_ = new QLabel(stBar_);
    helpIcon_->setObjectName(QStringLiteral("helpIcon"));
    helpPanel_ = new QLabel(stBar_);
    helpPanel_->setObjectName(QStringLiteral("help"));
    helpPanel_->setMinimumWidth(450);
    // These two labels hold 64 and 80 pixels at the bar's right end. The real progress bar and
    // cancel button are children of client_ that PlaceStatusControls puts over the bar.
    auto* progress = new QLabel(stBar_);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setMinimumWidth(64);
    auto* cancel = new QLabel(stBar_);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setMinimumWidth(80);
    stBar_->addWidget(coordPanel_);
    stBar_->addWidget(helpIcon_);
    stBar_->addWidget(helpPanel_, 1);
    stBar_->addPermanentWidget(progress);
    stBar_->addPermanentWidget(cancel);
    ShowStatusMessage(QString(), QStringLiteral("info"));
    stBar_->installEventFilter(this);
}

void frmPpal::UpdateCaption() {
    // The caption counts as named when either the path or the name is set.
    const bool named = !document_->Path().isEmpty() || !document_->Name().isEmpty();
    setWindowTitle(MainCaption(document_->Name(), named));
}

// --- layout -------------------------------------------------------------

LayoutInput frmPpal::CurrentLayoutInput() const {
    // The result mixes units: the rebar height, scroll bar extent and render column width are in
    // pixels, all the others in twips.
    const double tpp = TwipsPerPixel();
    LayoutInput in;
    in.innerWidth = static_cast<int>(std::lround(client_->width() * tpp));
    in.innerHeight = static_cast<int>(std::lround(client_->height() * tpp));
    in.rebarHeightPx = rbPpal_->sizeHint().height();
    in.twipsPerPixel = tpp;
    in.statusBarHeight = static_cast<int>(std::lround(stBar_->sizeHint().height() * tpp));
    in.splitLeft = splitLeft_;
    in.layerManagerOn = Session().LayerManagerOn;
    // Before tools_ exists, the overview counts as off.
    in.overviewOn = tools_ && tools_->View().OverviewOn;
    in.overviewHeight = static_cast<int>(std::lround(mapVista_->height() * tpp));
    in.logoBoxHeight = static_cast<int>(std::lround(picLogoCont_->height() * tpp));
    in.scrollThumbPx = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const auto* table = qobject_cast<const grdGestor*>(grdGestor_)) {
        const int render = grdGestor::Column(QStringLiteral("render"));
        if (render >= 0) {
            in.renderColumnPx = table->columnWidth(render);
        }
    }
    return in;
}

void frmPpal::ModificarTamany() {
    if (isMinimized() || client_ == nullptr) {
        return;
    }
    const int barHeight = rbPpal_->sizeHint().height();
    rbPpal_->setGeometry(0, 0, client_->width(), barHeight);
    const int statusHeight = stBar_->sizeHint().height();
    // The status bar is placed before the layout, because PlaceStatusControls reads its position
    // and width.
    stBar_->setGeometry(0, client_->height() - statusHeight, client_->width(), statusHeight);
    // The limited position is only shown: the bar goes back to where the user
    // left it once the window is wide enough again.
    const LayoutResult layout = ComputeLayout(CurrentLayoutInput());
    ApplyLayout(layout);
    PlaceStatusControls();
    if (tools_) {
        tools_->UpdateScale();
    }
}

// Visibility comes first, then geometry. The grid, splitter and logo box show or hide together
// with the layer manager.
void frmPpal::ApplyLayout(const LayoutResult& layout) {
    const double tpp = TwipsPerPixel();
    grdGestor_->setVisible(layout.layerManagerVisible);
    picSplitV_->setVisible(layout.layerManagerVisible);
    picLogoCont_->setVisible(layout.layerManagerVisible);
    mapVista_->setVisible(layout.overviewVisible);
    picVista_->setVisible(layout.overviewVisible);
    grdGestor_->setGeometry(ToPixels(layout.grid, tpp));
    if (auto* table = qobject_cast<grdGestor*>(grdGestor_)) {
        const int name = grdGestor::Column(QStringLiteral("name"));
        if (name >= 0) {
            table->setColumnWidth(name, layout.nameColumnPx);
        }
    }
    picSplitV_->setGeometry(ToPixels(layout.split, tpp));
    picVista_->setGeometry(ToPixels(layout.vistaBox, tpp));
    const QRect vista = ToPixels(layout.vista, tpp);
    // The overview map keeps its own height; the layout sets only its position and width. The logo
    // box does the same.
    mapVista_->setGeometry(vista.x(), vista.y(), vista.width(), mapVista_->height());
    const QRect logoBox = ToPixels(layout.logoBox, tpp);
    picLogoCont_->setGeometry(logoBox.x(), logoBox.y(), logoBox.width(), picLogoCont_->height());
    // Centres the logo in its box, at 0 when the logo is larger than the box.
    picLogo_->move(std::max(0, (picLogoCont_->width() - picLogo_->width()) / 2),
                   std::max(0, (picLogoCont_->height() - picLogo_->height()) / 2));
    mapa_->setGeometry(ToPixels(layout.map, tpp));
    // The background frame takes the map's rectangle and is lowered behind it.
    picFons_->setGeometry(ToPixels(layout.map, tpp));
    picVista_->lower();
    picFons_->lower();
    SetEdge(picFons_, true);
}

void frmPpal::PlaceStatusControls() {
    const double tpp = TwipsPerPixel();
    const int top = static_cast<int>(std::lround(stBar_->y() * tpp));
    const int width = static_cast<int>(std::lround(stBar_->width() * tpp));
    const int cancelWidth = static_cast<int>(std::lround(btnCancel_->sizeHint().width() * tpp));
    const StatusPlacement place = ComputeStatusPlacement(top, width, cancelWidth);
    pbPpal_->setGeometry(ToPixels(place.progress, tpp));
    btnCancel_->setGeometry(ToPixels(place.cancel, tpp));
    pbPpal_->raise();
    btnCancel_->raise();
}

void frmPpal::UpdateMinimumSize() {
    const double tpp = TwipsPerPixel();
    const int mapTop = static_cast<int>(std::lround(mapa_->y() * tpp));
    // With the map 510 twips down, the minimum is 510 + 2500 + 1000 = 4010 twips, about 267 pixels
    // at 15 twips per pixel; the width floor is 1000 twips.
    minHeightTwips_ = mapTop + kOverviewHeight + 1000;
    setMinimumSize(ToPixels(1000, tpp), ToPixels(minHeightTwips_, tpp));
}

void frmPpal::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ModificarTamany();
}

void frmPpal::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ModificarTamany does nothing while minimized, so a restore needs to lay the window out again
    // here.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        ModificarTamany();
    }
}

// Only visible maps are drawn. The event passes before and after let pending layout and paint work
// run first.
void frmPpal::FinishDrawing() {
    QApplication::processEvents();
    for (engine::Map* map : {mapa_, mapVista_}) {
        if (map->isVisible()) {
            map->Picture();  // waits for a drawing in progress, or draws now
        }
    }
    QApplication::processEvents();
}

// --- status bar -----------------------------------------------------------

void frmPpal::ShowStatusMessage(const QString& text, const QString& imageKey) {
    statusImageKey_ = imageKey;
    // An empty key clears the icon.
    const QIcon icon = imageKey.isEmpty() ? QIcon() : KeyIcon(imageKey);
    helpIcon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
    helpPanel_->setText(text);
}

QString frmPpal::StatusMessage() const {
    return helpPanel_->text();
}

QString frmPpal::CoordinatesText() const {
    return coordPanel_->text();
}

void frmPpal::ShowSelectionMessage() {
    ShowSelectionMessage(0, QString());
}

// A count above 0 shows text 57 with the layer's display name and no icon; otherwise text 64 with
// the info icon. Export is enabled only when something is selected.
void frmPpal::ShowSelectionMessage(int count, const QString& layer) {
    if (count > 0) {
        ShowStatusMessage(GetText(57, count, LayerDisplayName(layer)), QString());
    } else {
        ShowStatusMessage(GetText(64), QStringLiteral("info"));
    }
    EnableSelectionExport(count > 0);
}

// Each call flips the shown state, so calls must come in pairs: BeginProgress shows the bar and
// EndProgress hides it. min and max are used only by the call that shows it, and a max below min
// is raised to min.
void frmPpal::ShowProgress(int min, int max) {
    progressShown_ = !progressShown_;
    if (progressShown_) {
        pbPpal_->setRange(min, std::max(min, max));
        pbPpal_->setValue(min);
    }
    pbPpal_->setVisible(progressShown_);
    btnCancel_->setVisible(progressShown_);
    PlaceStatusControls();
    mapa_->setFocus();
    QApplication::processEvents();
}

void frmPpal::BeginProgress(int maximum) {
    SetBusy(true);
    ShowProgress(0, maximum);
}

void frmPpal::StepProgress(int value, const QString& message) {
    SetProgress(value);
    ShowStatusMessage(message, QStringLiteral("info"));
}

bool frmPpal::CancelRequested() const {
    return Session().CancelRequested;
}

void frmPpal::EndProgress() {
    ShowProgress(0, 0);
    SetBusy(false);
    // The panel goes back to the selection's count, which an operation that leaves the
    // selection as it was would not bring back itself.
    const LayerRecord* layer = selection_->Layer();
    ShowSelectionMessage(selection_->Count(), layer != nullptr ? layer->id : QString());
}

void frmPpal::SetProgress(int value) {
    // Values outside the current range are clamped, never rejected.
    pbPpal_->setValue(std::clamp(value, pbPpal_->minimum(), pbPpal_->maximum()));
}

void frmPpal::SetBusy(bool flag) {
    // The spatial query needs a project as well; leaving the busy state must
    // not enable it while no project is open.
    if (QAction* item = MenuItem(QStringLiteral("selbylayer"))) {
        const QAction* save = MenuItem(QStringLiteral("save"));
        item->setEnabled(!flag && (save == nullptr || save->isEnabled()));
    }
    // Both entering and leaving the busy state clear any earlier cancel request.
    Session().CancelRequested = false;
    Session().Busy = flag;
    if (!flag && closeWhenIdle_) {
        // Closed while busy: the close runs once the operation has returned.
        closeWhenIdle_ = false;
        // The zero-delay timer lets the close run after the busy operation has returned to the
        // event loop.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void frmPpal::OnZoomsRefresh() {
    // Previous is enabled unless the zoom history is at its first entry, next unless it is at its
    // last.
    const bool previous = !Zooms().IsFirst();
    const bool next = !Zooms().IsLast();
    for (const auto& [key, enabled] : {std::pair{QStringLiteral("zoomprevious"), previous},
                                       std::pair{QStringLiteral("zoomnext"), next}}) {
        if (QAction* button = Button(key)) {
            button->setEnabled(enabled);
        }
        if (QAction* item = MenuItem(key)) {
            // Without a project the menu entries stay off.
            const QAction* save = MenuItem(QStringLiteral("save"));
            item->setEnabled(enabled && (save == nullptr || save->isEnabled()));
        }
    }
}

// --- events -----------------------------------------------------------------

bool frmPpal::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only child controls of this window are handled here; keys sent to the window itself
        // reach keyPressEvent.
        if (widget != nullptr && widget->window() == this && widget != this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Escape asks a busy operation to stop, and the key still goes on to its control.
            if (key->key() == Qt::Key_Escape && Session().Busy) {
                Session().CancelRequested = true;
            }
            // Keypad keys reach the map tools first, and a key the tools take goes no further.
            if (tools_ && (key->modifiers() & Qt::KeypadModifier) && tools_->HandleKey(*key)) {
                return true;
            }
        }
    }
    if (type == QEvent::KeyRelease && cboEscala_ != nullptr &&
        (watched == cboEscala_ || watched == cboEscala_->lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the scale box applies the typed scale; an empty box is ignored.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !cboEscala_->currentText().isEmpty()) {
            ScaleBoxChosen(cboEscala_->currentText());
        }
    }
    if (watched == picLogo_ && type == QEvent::MouseButtonRelease) {
        // A click on the logo opens text 15 through the shell, and the release is consumed.
        ShellOpen(GetText(15));
        return true;
    }
    if (watched == stBar_ && type == QEvent::Resize) {
        PlaceStatusControls();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPpal::keyPressEvent(QKeyEvent* event) {
    if (tools_ && tools_->HandleKey(*event)) {
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmPpal::ScaleBoxChosen(const QString& text) {
    // ParseScale's result is passed on as a double.
    tools_->ZoomToScale(static_cast<double>(ParseScale(text)));
}

void frmPpal::closeEvent(QCloseEvent* event) {
    if (Session().Busy) {
        // A long operation is running inside this event (it lets window
        // messages run): closing the project under it would pull its layers
        // away. It is asked to stop, and the window closes once it has.
        Session().CancelRequested = true;
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // QueryUnload: the other copies hear "ADEU" on every close request.
    emit TellCopies(QStringLiteral("ADEU"));
    // closing_ makes sure the user is asked only once, even when close arrives again.
    if (!closing_ && !ConfirmCloseProject()) {
        // The window stays: the copies that dropped it hear of it again.
        emit TellCopies(QStringLiteral("HOLA"));
        event->ignore();
        return;
    }
    closing_ = true;
    // Unload.
    CloseCurrentProject();
    // The recent list is copied into the settings before they are written.
    AppSettings().RecentProjects = RecentProjects().Paths();
    WriteSettings();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Other visible top-level windows are closed only after the project is closed and the
        // settings are saved.
        if (window != this && window->isVisible()) {
            window->close();
        }
    }
    event->accept();
}

}  // namespace korvalen
