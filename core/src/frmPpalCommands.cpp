// The command dispatcher: every menu entry, popup entry and toolbar button
// runs its key through RunCommand, which compares it with the known keys in a
// fixed order.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QToolButton>

#include "core/Icons.h"
#include "core/ShellServices.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "core/frmPres.h"
#include "engine/Map.h"
#include "foundation/FormUtils.h"
#include "foundation/Messages.h"
#include "foundation/PathUtils.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/SystemUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/clsZooms.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Runs an entry point of another subsystem, or tells the user that the
// command is not available while that subsystem is missing.
template <class Function, class... Args>
bool CallService(const Function& function, Args&&... args) {
    if (!function) {
        return false;
    }
    function(std::forward<Args>(args)...);
    return true;
}

bool IsRecentKey(const QString& key) {
    return key.size() == 4 && key.startsWith(QLatin1String("mru")) && key[3].isDigit();
}

bool IsSelectionModeKey(const QString& key) {
    return key >= QLatin1String("selmode0") && key <= QLatin1String("selmode3");
}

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
    if (RunProjectCommand(key) || RunLayerCommand(key) || RunViewCommand(key) ||
        RunSelectionCommand(key) || RunToolsCommand(key)) {
        return;
    }
    NotAvailable();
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

// The keys from "new" to "import71", in their order.
bool frmPpal::RunProjectCommand(const QString& key) {
    if (key == QLatin1String("new")) {
        if (ConfirmCloseProject()) {
            CloseCurrentProject();
            AskProjectName();
            AddLayersDialog(*document_, *interaction_);
        }
    } else if (key == QLatin1String("open")) {
        OpenProject(*document_, *interaction_, QString());
    } else if (key == QLatin1String("close")) {
        if (ConfirmCloseProject()) {
            CloseCurrentProject();
        }
    } else if (key == QLatin1String("save") || key == QLatin1String("saveas")) {
        // Writing project files belongs to the project-file subsystem.
        if (!CallService(Services().SaveProject, key == QLatin1String("saveas"))) {
            NotAvailable();
        }
    } else if (key == QLatin1String("zjk")) {
        ZjkCommand();
    } else if (key == QLatin1String("print")) {
        // Printer choice and print layout belong to the print subsystem.
        if (!CallService(Services().Print)) {
            NotAvailable();
        }
    } else if (IsRecentKey(key)) {
        RunRecentProject(key[3].digitValue());
    } else if (key == QLatin1String("saveBMP")) {
        SaveBmpCommand();
    } else if (key == QLatin1String("saveEMF")) {
        SaveEmfCommand();
    } else if (key == QLatin1String("copyBMP")) {
        CopyCommand(static_cast<int>(engine::ExportType::BitmapClipboard));
    } else if (key == QLatin1String("copyEMF")) {
        CopyCommand(static_cast<int>(engine::ExportType::MetafileClipboard));
    } else if (key == QLatin1String("import71")) {
        Import71Command();
    } else {
        return false;
    }
    return true;
}

// The keys from "add" to "table".
bool frmPpal::RunLayerCommand(const QString& key) {
    LayerRecord* activeLayer = document_->ActiveLayer();
    const QString active = document_->ActiveId();
    const ShellServices& services = Services();
    if (key == QLatin1String("add")) {
        AddLayersDialog(*document_, *interaction_);
    } else if (key == QLatin1String("remove")) {
        RemoveActiveLayer(*document_, *interaction_);
    } else if (key == QLatin1String("ecw")) {
        if (!CallService(services.EcwManager)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("properties")) {
        if (!active.isEmpty() && !CallService(services.LayerProperties, active)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("layers")) {
        if (!active.isEmpty() && !CallService(services.RenderingDialog, active)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("labels")) {
        if (ActiveLayerIsVector() && !CallService(services.LabelsDialog, active)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("visible")) {
        if (activeLayer != nullptr) {
            document_->SwitchVisibility(*activeLayer);
        }
    } else if (key == QLatin1String("expand")) {
        if (activeLayer != nullptr) {
            document_->ToggleExpanded(*activeLayer);
        }
    } else if (key == QLatin1String("expandall")) {
        document_->SetAllExpanded(true);
    } else if (key == QLatin1String("expandnone")) {
        document_->SetAllExpanded(false);
    } else if (key == QLatin1String("table")) {
        if (ActiveLayerIsVector() && !CallService(services.ShowTable, active)) {
            NotAvailable();
        }
    } else {
        return false;
    }
    return true;
}

// The keys from "arrow" to "name".
bool frmPpal::RunViewCommand(const QString& key) {
    static const QStringList tools{QStringLiteral("arrow"), QStringLiteral("zoomin"),
                                   QStringLiteral("zoomout"), QStringLiteral("pan")};
    if (const qsizetype code = tools.indexOf(key); code >= 0) {
        tools_->SetTool(static_cast<int>(code));
        SetButtonPressed(key, true);
        mapa_->SetMousePointer(ToolPointer(static_cast<int>(code)));
    } else if (key == QLatin1String("panto")) {
        tools_->PanToSelection();
    } else if (key == QLatin1String("zoomextension")) {
        tools_->ZoomFullExtent();
    } else if (key == QLatin1String("zoomactive")) {
        tools_->ZoomActiveLayer(document_->ActiveId());
    } else if (key == QLatin1String("zoomselection")) {
        tools_->ZoomSelection();
    } else if (key == QLatin1String("zoomprevious")) {
        cZooms_->ZoomPrevious();
        tools_->UpdateScale();
    } else if (key == QLatin1String("zoomnext")) {
        cZooms_->ZoomNext();
        tools_->UpdateScale();
    } else if (key == QLatin1String("refresh")) {
        tools_->RefreshMap();
    } else if (key == QLatin1String("name")) {
        AskProjectName();
    } else {
        return false;
    }
    return true;
}

// The keys from "info_menu" to "tip".
bool frmPpal::RunSelectionCommand(const QString& key) {
    const ShellServices& services = Services();
    if (key == QLatin1String("info_menu")) {
        SetButtonPressed(QStringLiteral("info"), !Session().InfoOn);
        RunCommand(QStringLiteral("info"));
    } else if (key == QLatin1String("info")) {
        InfoCommand();
    } else if (key == QLatin1String("select_menu")) {
        SetButtonPressed(QStringLiteral("select"), true);
        RunCommand(QStringLiteral("select"));
    } else if (key == QLatin1String("select")) {
        SelectCommand();
    } else if (SelectionToolCode(key)) {
        SelectionToolCommand(key);
    } else if (key == QLatin1String("selall")) {
        if (document_->ActiveLayer() == nullptr) {
            Notice(GetText(1711));
        } else if (!CallService(services.SelectAll, document_->ActiveId())) {
            NotAvailable();
        }
    } else if (key == QLatin1String("restore")) {
        if (!CallService(services.ClearSelection)) {
            NotAvailable();
        }
    } else if (IsSelectionModeKey(key)) {
        SelectionModeCommand(key);
    } else if (key == QLatin1String("hotlink")) {
        HotlinkCommand();
    } else if (key == QLatin1String("dbase")) {
        DbaseCommand();
    } else if (key == QLatin1String("tip")) {
        TipCommand();
    } else {
        return false;
    }
    return true;
}

// The keys from "rule" to "about".
bool frmPpal::RunToolsCommand(const QString& key) {
    const ShellServices& services = Services();
    if (key == QLatin1String("rule") || key == QLatin1String("area")) {
        const int code = key == QLatin1String("rule") ? ToolRule : ToolArea;
        tools_->SetTool(code);
        SetButtonPressed(key, true);
        mapa_->SetMousePointer(ToolPointer(code));
    } else if (key == QLatin1String("find")) {
        if (!CallService(services.AttributeQuery)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("fullview")) {
        FullViewCommand();
    } else if (key == QLatin1String("showlayers")) {
        ShowLayersCommand();
    } else if (key == QLatin1String("selbylayer")) {
        if (!CallService(services.SpatialQuery)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("sincr")) {
        const int copies = services.OtherCopiesCount ? services.OtherCopiesCount() : 0;
        if (copies == 0) {
            Notice(GetText(1713));
        } else if (!CallService(services.SynchronisationDialog)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("help")) {
        HelpCommand();
    } else if (key == QLatin1String("options")) {
        if (!CallService(services.OptionsDialog)) {
            NotAvailable();
        }
    } else if (key == QLatin1String("quit")) {
        close();
    } else if (key == QLatin1String("about")) {
        if (dialogs_.About) {
            dialogs_.About();
        } else {
            ShowAboutBox(this);
        }
    } else {
        return false;
    }
    return true;
}

void frmPpal::AskProjectName() {
    const QString prompt = GetText(1668);
    const QString title = GetText(1669);
    const QString current = document_->Name();
    const QString answer =
        dialogs_.Input ? dialogs_.Input(prompt, title, current) : InputText(prompt, title, current);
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
    if (!OpenProject(*document_, *interaction_, list.Item(n + 1), &cancelled) && !cancelled &&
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
        Session().SearchMethod = 9;
    } else if (key == QLatin1String("selmode1")) {
        Session().SearchMethod = 6;
    } else if (key == QLatin1String("selmode2")) {
        Session().SearchMethod = 2;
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
    const ShellServices& services = Services();
    if (session.InfoOn) {
        if (!session.SelectionLayer.isEmpty()) {
            CallService(services.ShowInformation);
        }
        if (!ButtonPressed(QStringLiteral("select"))) {
            SetButtonPressed(QStringLiteral("select"), true);
            const QString tool = Button(QStringLiteral("select"))->property("IconKey").toString();
            const bool keep = session.InfoOn;
            tools_->SetSelectionTool(tool.isEmpty() ? QStringLiteral("selpunt") : tool);
            session.InfoOn = keep;
        }
        if (!services.ShowInformation) {
            NotAvailable();  // the information window is not there yet
        }
    } else {
        CallService(services.HideInformation);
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

void frmPpal::TipCommand() {
    SessionState& session = Session();
    session.TipsOn = !session.TipsOn;
    SetButtonPressed(QStringLiteral("tip"), session.TipsOn);
    if (!CallService(Services().MapTips, session.TipsOn)) {
        // Map tips are not there yet: the switch goes back.
        session.TipsOn = false;
        SetButtonPressed(QStringLiteral("tip"), false);
        NotAvailable();
    }
}

void frmPpal::FullViewCommand() {
    SessionState& session = Session();
    const QString active = document_->ActiveId();
    const bool sameLayer = !active.isEmpty() && session.OverviewOn &&
                           active.compare(session.OverviewLayer, Qt::CaseInsensitive) == 0;
    session.OverviewOn = tools_->ShowOverview(sameLayer ? QString() : active);
    document_->Panels().overviewLayer = session.OverviewLayer;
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
    // Packing projects belongs to the compressed-projects subsystem.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool called = CallService(Services().CompressProject, project, archive);
    QApplication::restoreOverrideCursor();
    if (!called) {
        NotAvailable();
    }
}

void frmPpal::SaveBmpCommand() {
    const QString file = SaveFileDialog(GetText(1701), Filter(72, " (*.bmp)|*.bmp"),
                                        PictureFileName(document_->Name(), QStringLiteral("bmp")),
                                        QStringLiteral("bmp"));
    if (file.isEmpty()) {
        return;
    }
    // Bitmaps with their world file belong to the export subsystem.
    if (!CallService(Services().ExportBitmap, file)) {
        NotAvailable();
    }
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

void frmPpal::DbaseCommand() {
    QString file = SaveFileDialog(GetText(1715), Filter(1714, " (*.dbf)|*.dbf"), QString(),
                                  QStringLiteral("dbf"));
    if (file.isEmpty()) {
        return;
    }
    if (!file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
        file += QStringLiteral(".dbf");
    }
    const auto& exportSelection = Services().ExportSelection;
    if (!exportSelection) {
        NotAvailable();
        return;
    }
    if (exportSelection(file)) {
        ShowStatusMessage(GetText(1717), QStringLiteral("info"));
    } else {
        Notice(GetText(1716));
    }
}

void frmPpal::HelpCommand() {
    const QString help =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ajuda.pdf"));
    if (FileExists(help)) {
        ShellOpen(help);
    } else {
        Notice(GetText(1710));
    }
}

void frmPpal::OpenCommandLineProject() {
    const QString path = Session().CommandLinePath;
    if (!path.isEmpty()) {
        OpenProject(*document_, *interaction_, path);
    }
}

}  // namespace korvalen
