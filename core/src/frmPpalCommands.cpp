// The command dispatcher: every menu entry, popup entry and toolbar button
// runs its key through RunCommand, which compares it with the known keys in a
// fixed order.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "core/Icons.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "core/frmPres.h"
#include "engine/Map.h"
#include "foundation/CommandRegistry.h"
#include "foundation/FormUtils.h"
#include "foundation/Messages.h"
#include "foundation/PathUtils.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/SystemUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "mapview/MapCommands.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/clsZooms.h"
#include "mapview/info/InfoWindow.h"
#include "mapview/queries/QueryCommands.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableWindows.h"
#include "mapview/tips/TipCommands.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/Project.h"
#include "project/ProjectCommands.h"
#include "project/ProjectDocument.h"
#include "project/properties/PropertiesCommands.h"
#include "symbology/LabelCommands.h"
#include "symbology/RenderingCommands.h"

namespace korvalen {

namespace {

// The file name offered for a picture of the map: the project's name with
// the extension. An unnamed project offers none rather than a bare ".bmp",
// which would be a hidden file here, and a "/" in the name would make the
// dialog look for a folder.
QString PictureFileName(const QString& projectName, const QString& extension) {
    QString name = projectName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name.isEmpty() ? QString() : name + QLatin1Char('.') + extension;
}

QString Filter(int textId, const char* patterns) {
    // Stored filters read "caption (*.x)|*.x"; the dialog takes "caption (*.x)".
    const QString text = GetText(textId) + QString::fromLatin1(patterns);
    return text.section(QLatin1Char('|'), 0, 0);
}

}  // namespace

void frmPpal::RunCommand(const QString& key) {
    if (!commands_.Run(key)) {
        NotAvailable();
    }
}

void frmPpal::RunPopupCommand(const QString& popup, const QString& key) {
    if (popup == kMapPopup) {
        if (key == QLatin1String("arrow")) {
            tools_->PopupToolClick(ToolArrow);
            return;
        }
        if (key == QLatin1String("zoomin")) {
            tools_->PopupZoomIn();
            return;
        }
        if (key == QLatin1String("zoomout")) {
            tools_->PopupToolClick(ToolZoomOut);
            return;
        }
        if (key == QLatin1String("info") || key == QLatin1String("hotlink")) {
            SetButtonPressed(key, !ButtonPressed(key));
        }
    }
    RunCommand(key);
}

void frmPpal::RegisterCommands() {
    RegisterProjectCommands();
    RegisterViewCommands();
    RegisterSelectionCommands();
    RegisterToolsCommands();
    RegisterUnbuiltCommands();
    rendering_ = std::make_unique<RenderingCommands>(*document_, interaction_, commands_, this);
    RegisterRenderingCommands(commands_, *rendering_);
    connect(this, &frmPpal::Retranslated, rendering_.get(), &RenderingCommands::Retranslate);
    labels_ = std::make_unique<LabelCommands>(*document_, interaction_, this);
    RegisterLabelCommands(commands_, *labels_);
    connect(this, &frmPpal::Retranslated, labels_.get(), &LabelCommands::Retranslate);
    properties_ = std::make_unique<PropertiesCommands>(*document_, interaction_, commands_, this);
    RegisterPropertiesCommands(commands_, *properties_);
    connect(this, &frmPpal::Retranslated, properties_.get(), &PropertiesCommands::Retranslate);
    RegisterQueryCommands(commands_, *document_, *selection_, interaction_, *this, this);
    tables_ = std::make_unique<TableWindows>(*document_, *selection_, this);
    RegisterTableCommands(commands_, *tables_);
    connect(this, &frmPpal::Retranslated, tables_.get(), &TableWindows::Retranslate);
    tips_ = std::make_unique<TipCommands>(*document_, *mapa_, interaction_, this);
    RegisterTipCommands(commands_, *tips_);
    connect(this, &frmPpal::Retranslated, tips_.get(), &TipCommands::Retranslate);
    connect(tips_.get(), &TipCommands::buttonPressedChanged, this, &frmPpal::SetButtonPressed);
    info_ = std::make_unique<InfoWindow>(*selection_, *tools_, interaction_, this);
    connect(this, &frmPpal::Retranslated, info_.get(), &InfoWindow::Retranslate);
    connect(info_.get(), &InfoWindow::statusMessage, this,
            [this](const QString& text, const QString& key) { ShowStatusMessage(text, key); });
    connect(info_.get(), &InfoWindow::closedByUser, this, [this] {
        SetButtonPressed(QStringLiteral("info"), false);
        activateWindow();
        mapa_->setFocus();
    });
}

// The keys from "new" to "import71" that are not the project's own: the
// recent projects, picture export and import.
void frmPpal::RegisterProjectCommands() {
    korvalen::RegisterProjectCommands(commands_, *document_, interaction_);
    CommandRegistry& c = commands_;
    c.Register(QStringLiteral("zjk"), [this] { ZjkCommand(); });
    for (int n = 0; n <= 9; ++n) {
        c.Register(QStringLiteral("mru%1").arg(n), [this, n] { RunRecentProject(n); });
    }
    c.Register(QStringLiteral("saveBMP"), [this] { SaveBmpCommand(); });
    c.Register(QStringLiteral("saveEMF"), [this] { SaveEmfCommand(); });
    c.Register(QStringLiteral("copyBMP"),
               [this] { CopyCommand(static_cast<int>(engine::ExportType::BitmapClipboard)); });
    c.Register(QStringLiteral("copyEMF"),
               [this] { CopyCommand(static_cast<int>(engine::ExportType::MetafileClipboard)); });
    c.Register(QStringLiteral("import71"), [this] { Import71Command(); });
}

// The keys from "arrow" to "name": the map view registers its own; "name"
// is the window's question.
void frmPpal::RegisterViewCommands() {
    RegisterMapCommands(commands_, *tools_, *document_);
    commands_.Register(QStringLiteral("name"), [this] { AskProjectName(); });
}

// The keys from "info_menu" to "hotlink"; the map tips register "tip" themselves.
void frmPpal::RegisterSelectionCommands() {
    CommandRegistry& c = commands_;
    c.Register(QStringLiteral("info_menu"), [this] {
        SetButtonPressed(QStringLiteral("info"), !Session().InfoOn);
        RunCommand(QStringLiteral("info"));
    });
    c.Register(QStringLiteral("info"), [this] { InfoCommand(); });
    c.Register(QStringLiteral("select_menu"), [this] {
        SetButtonPressed(QStringLiteral("select"), true);
        RunCommand(QStringLiteral("select"));
    });
    c.Register(QStringLiteral("select"), [this] { SelectCommand(); });
    for (const char* key : {"selpunt", "selcirc", "selrect", "selpoly", "selline"}) {
        const QString name = QString::fromLatin1(key);
        c.Register(name, [this, name] { SelectionToolCommand(name); });
    }
    // The menu has no "selmode3"; the key is known all the same and leaves
    // the mode as it is.
    for (int n = 0; n <= 3; ++n) {
        const QString key = QStringLiteral("selmode%1").arg(n);
        c.Register(key, [this, key] { SelectionModeCommand(key); });
    }
    c.Register(QStringLiteral("hotlink"), [this] { HotlinkCommand(); });
}

// The keys from "rule" to "about".
void frmPpal::RegisterToolsCommands() {
    CommandRegistry& c = commands_;
    c.Register(QStringLiteral("fullview"), [this] { FullViewCommand(); });
    c.Register(QStringLiteral("showlayers"), [this] { ShowLayersCommand(); });
    c.Register(QStringLiteral("sincr"), [this] {
        // The list of other copies is empty while copies cannot find each other.
        Notice(GetText(1713));
    });
    c.Register(QStringLiteral("help"), [this] { HelpCommand(); });
    c.Register(QStringLiteral("quit"), [this] { close(); });
    c.Register(QStringLiteral("about"), [this] { ShowAboutBox(interaction_, this); });
}

// Commands whose feature is not in the program yet. Each one gives the "not
// available" notice, after the checks that the command makes before it
// reaches its feature; a feature registers its own action in its place.
void frmPpal::RegisterUnbuiltCommands() {
    CommandRegistry& c = commands_;
    const auto notAvailable = [this] { NotAvailable(); };
    for (const char* key : {"print", "ecw", "options"}) {
        c.Register(QString::fromLatin1(key), notAvailable);
    }
}

void frmPpal::AskProjectName() {
    const QString prompt = GetText(1668);
    const QString title = GetText(1669);
    const QString current = document_->Name();
    const QString answer = interaction_.Input(prompt, title, current);
    if (answer == InputCancelled()) {
        return;
    }
    // The document's news of the new name greets the other copies.
    document_->SetName(answer);
    setWindowTitle(MainCaption(answer, true));
}

void frmPpal::RunRecentProject(int n) {
    clsMRU& list = RecentProjects();
    // An entry past the end gives an empty path, and the open-project
    // operation asks for the file. An opening the user cancelled keeps the
    // entry.
    bool cancelled = false;
    if (!OpenProject(*document_, interaction_, list.Item(n + 1), &cancelled) && !cancelled &&
        list.Remove(n + 1)) {
        RefreshRecentMenu();
    }
}

void frmPpal::SelectionModeCommand(const QString& key) {
    QAction* entry = MenuItem(key);
    if (entry == nullptr) {
        return;  // no entry (such as "selmode3"): the mode stays as it is
    }
    if (QAction* previous = MenuItem(checkedSelectionMode_)) {
        previous->setIcon(QIcon());
    }
    entry->setIcon(KeyIcon(QStringLiteral("accept")));
    checkedSelectionMode_ = key;
    if (key == QLatin1String("selmode0")) {
        tools_->View().SearchMethod = 9;
    } else if (key == QLatin1String("selmode1")) {
        tools_->View().SearchMethod = 6;
    } else if (key == QLatin1String("selmode2")) {
        tools_->View().SearchMethod = 2;
    }
}

void frmPpal::SelectionToolCommand(const QString& key) {
    const QIcon icon = KeyIcon(key);
    if (QAction* button = Button(QStringLiteral("select"))) {
        button->setIcon(icon);
        button->setProperty("IconKey", key);
    }
    if (QAction* entry = PopupItem(kMapPopup, QStringLiteral("select_menu"))) {
        entry->setIcon(icon);
    }
    SetButtonPressed(QStringLiteral("select"), true);
    tools_->SetSelectionTool(key);
}

void frmPpal::SelectCommand() {
    if (ButtonPressed(QStringLiteral("select"))) {
        const QAction* button = Button(QStringLiteral("select"));
        const QString tool = button->property("IconKey").toString();
        tools_->SetSelectionTool(tool.isEmpty() ? QStringLiteral("selpunt") : tool);
        return;
    }
    tools_->SetTool(ToolArrow);
    mapa_->SetMousePointer(ToolPointer(ToolArrow));
    SetButtonPressed(QStringLiteral("arrow"), true);
}

void frmPpal::InfoCommand() {
    SessionState& session = Session();
    session.InfoOn = ButtonPressed(QStringLiteral("info"));
    if (!session.InfoOn) {
        info_->Hide();
        return;
    }
    if (selection_->Layer() != nullptr) {
        info_->MostraInfoSeleccio();
    }
    if (!ButtonPressed(QStringLiteral("select"))) {
        SetButtonPressed(QStringLiteral("select"), true);
        const QString tool = Button(QStringLiteral("select"))->property("IconKey").toString();
        const bool keep = session.InfoOn;
        tools_->SetSelectionTool(tool.isEmpty() ? QStringLiteral("selpunt") : tool);
        session.InfoOn = keep;
    }
}

void frmPpal::HotlinkCommand() {
    if (ButtonPressed(QStringLiteral("hotlink"))) {
        tools_->SetTool(ToolHotlink);
        mapa_->SetMousePointer(ToolPointer(ToolHotlink));
        SetButtonPressed(QStringLiteral("hotlink"), true);
        return;
    }
    SetButtonPressed(QStringLiteral("arrow"), true);
    RunCommand(QStringLiteral("arrow"));
}

void frmPpal::FullViewCommand() {
    const QString active = document_->ActiveId();
    ViewState& view = tools_->View();
    const bool sameLayer = !active.isEmpty() && view.OverviewOn &&
                           active.compare(tools_->OverviewLayer(), Qt::CaseInsensitive) == 0;
    view.OverviewOn = tools_->ShowOverview(sameLayer ? QString() : active);
    document_->Panels().overviewLayer = tools_->OverviewLayer();
    ModificarTamany();
}

void frmPpal::ShowLayersCommand() {
    SessionState& session = Session();
    session.LayerManagerOn = !session.LayerManagerOn;
    document_->Panels().layerManager = session.LayerManagerOn;
    SetButtonPressed(QStringLiteral("showlayers"), session.LayerManagerOn);
    ModificarTamany();
}

void frmPpal::ZjkCommand() {
    QApplication::beep();
    Ask(GetText(62), GetText(63), QMessageBox::Ok, QMessageBox::Information);
    const QString project = OpenFileDialog(GetText(81), Filter(81, " (*.pjk)|*.pjk"),
                                           QDir::currentPath() + QStringLiteral("/*.pjk"));
    if (project.isEmpty()) {
        return;
    }
    const QString archive =
        SaveFileDialog(GetText(85), Filter(85, " (*.zjk)|*.zjk"),
                       ChangeExtension(project, QStringLiteral("zjk")), QStringLiteral("zjk"));
    if (archive.isEmpty()) {
        return;
    }
    // Packing projects belongs to the compressed projects, which are not
    // there yet.
    NotAvailable();
}

void frmPpal::SaveBmpCommand() {
    const QString file = SaveFileDialog(GetText(1701), Filter(72, " (*.bmp)|*.bmp"),
                                        PictureFileName(document_->Name(), QStringLiteral("bmp")),
                                        QStringLiteral("bmp"));
    if (file.isEmpty()) {
        return;
    }
    // Bitmaps with their world file belong to the picture export, which is
    // not there yet.
    NotAvailable();
}

void frmPpal::SaveEmfCommand() {
    // The vector picture is written as SVG, the metafile of this desktop; a
    // name ending in ".emf" would promise a format the file does not have.
    const QString file = SaveFileDialog(GetText(1702), Filter(83, " (*.svg)|*.svg"),
                                        PictureFileName(document_->Name(), QStringLiteral("svg")),
                                        QStringLiteral("svg"));
    if (file.isEmpty()) {
        return;
    }
    // A folder that cannot be written leaves no picture; the user is told
    // rather than left to look for it.
    if (!mapa_->ExportMap(static_cast<int>(engine::ExportType::MetafileFile), file, 1.0)) {
        Notice(GetText(1734, file));
    }
}

void frmPpal::CopyCommand(int exportType) {
    mapa_->ExportMap(exportType, QStringLiteral("True"), 1.0);
}

void frmPpal::Import71Command() {
    const QString program = AppSettings().Import71;
    if (program.isEmpty() || !FileExists(program)) {
        Notice(GetText(1703));
        return;
    }
    const QString e00 = OpenFileDialog(GetText(1704), Filter(1084, " (*.e00)|*.e00"),
                                       QDir::currentPath() + QStringLiteral("/*.e00"));
    if (e00.isEmpty()) {
        return;
    }
    const QString output = SaveFileDialog(GetText(1705), QString(), QString());
    if (output.isEmpty()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paths go to the program as separate arguments, so names with blanks
    // or quotes reach it whole. Its exit code says nothing reliable; but a
    // program that could not start (or crashed) imported nothing, even when
    // the output chosen for overwriting is still there from before.
    const bool ran = RunAndWait(program, {e00, output, QStringLiteral("/T")}) != -1;
    if (!ran || !FileExists(output)) {
        Notice(GetText(1706, e00));
    }
    QApplication::restoreOverrideCursor();
}

QString frmPpal::HelpFile(const QString& programFolder, int language) {
    static const QStringList codes{QStringLiteral("ca"), QStringLiteral("es"), QStringLiteral("eu"),
                                   QStringLiteral("en")};
    const QDir program(programFolder);
    for (const QString& folder :
         {program.path(), program.filePath(QStringLiteral("../share/korvalen"))}) {
        QStringList candidates;
        if (language >= 0 && language < codes.size()) {
            candidates << codes.at(language) + QStringLiteral("/ajuda.pdf");
        }
        candidates << QStringLiteral("ajuda.pdf");
        for (const QString& candidate : candidates) {
            const QString path = QDir::cleanPath(QDir(folder).filePath(candidate));
            if (QFileInfo(path).isFile()) {
                return path;
            }
        }
    }
    return {};
}

void frmPpal::HelpCommand() {
    const QString help = HelpFile(QCoreApplication::applicationDirPath(), AppSettings().Idioma);
    if (!help.isEmpty()) {
        ShellOpen(help);
    } else {
        Notice(GetText(1710));
    }
}

void frmPpal::OpenCommandLineProject() {
    const QString path = Session().CommandLinePath;
    if (!path.isEmpty()) {
        OpenProject(*document_, interaction_, path);
    }
}

}  // namespace korvalen
