#include "project/Project.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

#include "core/Messages.h"
#include "core/PathUtils.h"
#include "core/SessionState.h"
#include "core/Settings.h"
#include "core/Texts.h"
#include "core/clsINI.h"
#include "core/clsParser.h"
#include "engine/FiniteCoordinates.h"
#include "engine/Map.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"
#include "project/LayerSettings.h"
#include "project/ProjectHooks.h"

namespace korvalen {

namespace {

int projectVersion = ProjectFileVersion;

// Files larger than this are not project files; reading them whole is refused.
constexpr qint64 MaxProjectBytes = 64LL * 1024 * 1024;

const QString Header = QStringLiteral("Projecte");

QString LayerSection(int i) {
    return QStringLiteral("Capa") + QString::number(i);
}

// The leading digits of a text as a number; nothing when there are none.
std::optional<int> LeadingVersion(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && end < 9 && text[end].isDigit()) {
        ++end;
    }
    if (end == 0) {
        return std::nullopt;
    }
    return text.left(end).toInt();
}

// One more than the highest layer section the file holds, so a huge
// "NumCapes" does not make the loader walk empty sections for ever.
int SectionLimit(const clsINI& ini) {
    int limit = 0;
    for (const QString& section : ini.Sections()) {
        if (section.startsWith(QLatin1String("capa"), Qt::CaseInsensitive)) {
            bool ok = false;
            const int i = section.mid(4).toInt(&ok);
            if (ok && i >= 0 && i < 1000000) {
                limit = std::max(limit, i + 1);
            }
        }
    }
    return limit;
}

// An ECW path in the Windows program's absolute forms (a network share, a
// drive letter) names no file here: it is written back as it was read, not
// turned into a path relative to the project.
QString StoredEcwPath(const QString& folder, const QString& path) {
    if (path.startsWith(QLatin1String("//")) || path.contains(QLatin1Char(':'))) {
        return path;
    }
    return RelativePath(folder, path);
}

void ReadEcwEntries(clsINI& ini, const QString& folder) {
    ini.Section(Header);
    for (int n = 1;; ++n) {
        const QString value = ini.GetValue(QStringLiteral("ECWFile") + QString::number(n), "");
        if (value.isEmpty()) {
            break;
        }
        clsParser p;
        p.Cadena(value);
        EcwEntry entry;
        entry.path = ResolvePath(folder, p.Item(1));
        entry.progressive = p.Item(2);
        entry.visible = p.Item(3);
        entry.underLayer = p.Item(4);
        ProjectEcwEntries().push_back(entry);
    }
}

// Deletes an unpacked folder; never the root or the home folder, whatever
// the list holds.
void DeleteUnpackedFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || real == QLatin1String("/") ||
        real == QFileInfo(QDir::homePath()).canonicalFilePath() || !QFileInfo(real).isDir()) {
        return;
    }
    QDir(real).removeRecursively();
}

bool InUnpackedFolder(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    for (const QString& folder : std::as_const(UnpackedFolders())) {
        const QString root = QFileInfo(folder).absoluteFilePath();
        if (!root.isEmpty() && file.startsWith(AddSeparator(root))) {
            return true;
        }
    }
    return false;
}

void Cursor(bool busy) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace

int ProjectVersion() {
    return projectVersion;
}

void SetProjectVersion(int version) {
    projectVersion = version;
}

QStringList& UnpackedFolders() {
    static QStringList folders;
    return folders;
}

QVector<EcwEntry>& ProjectEcwEntries() {
    static QVector<EcwEntry> entries;
    return entries;
}

QString ProjectFileFilter(bool forOpening) {
    QString filter = GetText(81) + QStringLiteral(" (*.pjk)");
    if (!forOpening) {
        return filter;
    }
    const bool zip = AppSettings().HabilitarUNZIP;
    const bool rar = AppSettings().HabilitarUNRAR;
    if (zip || rar) {
        QStringList patterns;
        if (zip) {
            patterns << QStringLiteral("*.zjk");
        }
        if (rar) {
            patterns << QStringLiteral("*.rjk");
        }
        filter += QStringLiteral(";;") + GetText(85) + QStringLiteral(" (") +
                  patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filter;
}

QString BackupPath(const QString& projectPath) {
    const QString backup = ChangeExtension(projectPath, QStringLiteral("bak"));
    // A project that is itself called *.bak must not be its own backup: the
    // copy would first delete the only file.
    return backup == projectPath ? projectPath + QStringLiteral(".bak") : backup;
}

bool LoadProject(const QString& path, bool merge) {
    const QString file = path.isEmpty() ? QString() : FindPathIgnoringCase(FullPath(path));
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Notify(GetText(1693, path));
        return false;
    }
    if (QFileInfo(file).size() > MaxProjectBytes) {
        Notify(GetText(1689, path));
        return false;
    }
    clsINI ini(file, Header);
    const QString type = ini.GetValue(QStringLiteral("Tipus"), "");
    if (!type.startsWith(QLatin1String("PJK"))) {
        Notify(GetText(1689, path));
        return false;
    }
    const std::optional<int> version = LeadingVersion(type.mid(3));
    if (!version) {
        return false;
    }
    if (*version >= 20) {
        Notify(GetText(1690, path));
        return false;
    }
    if (*version >= 12) {
        Ask(GetText(1695), GetText(1696), QMessageBox::Ok, QMessageBox::Information);
    } else if (*version < 11) {
        Ask(GetText(1698), GetText(1696), QMessageBox::Ok, QMessageBox::Information);
    }
    SetProjectVersion(*version);
    const int count = std::clamp(ini.GetValue(QStringLiteral("NumCapes"), 0), 0, SectionLimit(ini));
    SessionState& session = Session();
    LayerRegistry& registry = Registry();
    engine::Map* map = registry.Map();
    engine::Rectangle extent = map != nullptr ? map->Extent() : engine::Rectangle();
    if (!merge) {
        // The view may still hold the entries of a project without map layers,
        // which opening does not close first; they are not this project's.
        ProjectEcwEntries().clear();
        session.ProjectName = ini.GetValue(QStringLiteral("Nom"), "");
        session.ProjectTag = ini.GetValue(QStringLiteral("Tag"), "");
        extent.Left = ini.GetValue(QStringLiteral("XMin"), 0.0);
        extent.Right = ini.GetValue(QStringLiteral("XMax"), 0.0);
        extent.Bottom = ini.GetValue(QStringLiteral("YMin"), 0.0);
        extent.Top = ini.GetValue(QStringLiteral("YMax"), 0.0);
        session.LayerManagerOn = ini.GetValue(QStringLiteral("TOC"), true);
        session.OverviewLayer = ini.GetValue(QStringLiteral("QView"), "");
    }
    if (map != nullptr) {
        map->setUpdatesEnabled(false);
    }
    const QString folder = SplitPath(file).first;
    for (int i = count - 1; i >= 0; --i) {
        ini.Section(LayerSection(i));
        QString layerFile = ResolvePath(folder, ini.GetValue(QStringLiteral("Arxiu"), ""));
        int cadType = ini.GetValue(QStringLiteral("TipusCAD"), 1);
        const QString id = AddMapLayer(layerFile, cadType, false);
        if (id.isEmpty()) {
            continue;
        }
        if (!ReadLayerSettings(ini, id, layerFile, *version)) {
            RemoveLayer(id, true);
            Notify(GetText(1697, layerFile));
        }
    }
    ReadEcwEntries(ini, folder);
    SetProjectVersion(ProjectFileVersion);
    if (map != nullptr) {
        if (!merge) {
            // An extent beyond what FiniteCoordinates.h accepts is no extent: the layers' is shown.
            if (extent.Left == 0 || extent.Right <= extent.Left || extent.Top <= extent.Bottom ||
                !engine::IsUsableExtent(extent)) {
                extent = map->FullExtent();
            }
            map->SetExtent(extent);
        }
        map->setUpdatesEnabled(true);
    }
    if (!merge && Hooks().ApplyPanels) {
        Hooks().ApplyPanels();
    }
    registry.Rebuild();
    if (map != nullptr) {
        map->Refresh();
    }
    return true;
}

bool OpenProject(const QString& requested, bool* cancelled) {
    if (cancelled != nullptr) {
        *cancelled = false;
    }
    const auto cancel = [&] {
        if (cancelled != nullptr) {
            *cancelled = true;
        }
        return false;
    };
    LayerRegistry& registry = Registry();
    bool merge = false;
    if (registry.MapLayerCount() > 0) {
        merge = Ask(GetText(1683), GetText(1684), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question) == QMessageBox::Yes;
        if (!merge) {
            // Closing drops the view's unsaved changes, so they are offered
            // for saving first; Cancel keeps the view and opens nothing.
            if (!QuerySaveChanges()) {
                return cancel();
            }
            CloseProject();
        }
    }
    QString path = requested;
    if (path.isEmpty()) {
        if (Hooks().ChooseProjectFile) {
            path = Hooks().ChooseProjectFile(false);
        } else {
            path = QFileDialog::getOpenFileName(MainWindow(), GetText(1685), QString(),
                                                ProjectFileFilter(true));
        }
        if (path.isEmpty()) {
            return cancel();
        }
    }
    const QString ext = GetExtension(path).toLower();
    if ((ext == QLatin1String("zjk") && AppSettings().HabilitarUNZIP) ||
        (ext == QLatin1String("rjk") && AppSettings().HabilitarUNRAR)) {
        const QString unpacked = Hooks().UnpackArchive ? Hooks().UnpackArchive(path) : QString();
        if (unpacked.isEmpty()) {
            Notify(GetText(1699));
            return false;
        }
        path = unpacked;
    }
    Cursor(true);
    StatusMessage(GetText(1722), QStringLiteral("info"));
    const bool loaded = LoadProject(path, merge);
    if (loaded) {
        if (!merge) {
            Session().ProjectPath = FindPathIgnoringCase(FullPath(path));
        }
        if (Hooks().ProjectChanged) {
            Hooks().ProjectChanged();
        }
        if (Hooks().ProjectLoaded) {
            Hooks().ProjectLoaded(FullPath(path), merge);
        }
        if (Hooks().EnableLayerCommands) {
            Hooks().EnableLayerCommands(registry.MapLayerCount() > 0);
        }
        if (Hooks().UpdateScale) {
            Hooks().UpdateScale();
        } else {
            ApplyScaleVisibility();
        }
        if (!merge) {
            if (Hooks().SelectPointerTool) {
                Hooks().SelectPointerTool();
            }
            if (registry.Map() != nullptr) {
                registry.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
            }
        }
        StatusMessage(GetText(1686), QStringLiteral("info"));
    } else {
        // A failed load adds no layer, so a merge that fails leaves the open
        // project as it was instead of closing it with its unsaved changes.
        if (!merge) {
            CloseProject();
        }
        StatusMessage(GetText(1687, path), QStringLiteral("alert"));
    }
    Cursor(false);
    return loaded;
}

void CloseProject() {
    SessionState& session = Session();
    if (Hooks().ClearSelection) {
        Hooks().ClearSelection();
    }
    LayerRegistry& registry = Registry();
    registry.Clear();
    if (registry.Map() != nullptr) {
        registry.Map()->Layers().Clear();
        registry.Map()->Refresh();
    }
    ProjectEcwEntries().clear();
    session.Modified = false;
    session.ProjectPath.clear();
    session.ProjectName.clear();
    session.ProjectTag.clear();
    if (Hooks().ClearExtentHistory) {
        Hooks().ClearExtentHistory();
    }
    if (Hooks().ProjectChanged) {
        Hooks().ProjectChanged();
    }
    if (Hooks().EnableLayerCommands) {
        Hooks().EnableLayerCommands(false);
    }
    if (Hooks().SelectPointerTool) {
        Hooks().SelectPointerTool();
    }
    session.OverviewLayer.clear();
    session.ActiveLayer.clear();
    session.SelectionLayer.clear();
    session.OverviewOn = false;
    if (Hooks().ApplyPanels) {
        Hooks().ApplyPanels();
    }
    if (registry.Map() != nullptr) {
        registry.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
    }
    registry.Rebuild();
    for (const QString& folder : std::as_const(UnpackedFolders())) {
        DeleteUnpackedFolder(folder);
    }
    UnpackedFolders().clear();
}

void NewProject() {
    CloseProject();
    const QString name =
        Hooks().AskProjectName ? Hooks().AskProjectName() : InputText(GetText(1668), GetText(1669));
    if (name == InputCancelled()) {
        return;
    }
    Session().ProjectName = name;
    if (Hooks().ProjectChanged) {
        Hooks().ProjectChanged();
    }
    AddLayersDialog(MainWindow());
}

bool SaveProject(const QString& requested) {
    const QString path = FullPath(NormalizeSeparators(requested));
    LayerRegistry& registry = Registry();
    engine::Map* map = registry.Map();
    if (path.isEmpty() || map == nullptr) {
        return false;
    }
    const QString folder = SplitPath(path).first;
    // A project reached through a symbolic link is replaced where it lies.
    const QFileInfo link(path);
    const QString target = link.isSymLink() ? link.symLinkTarget() : path;
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    bool ok = true;
    {
        clsINI ini(temp, Header);
        ini.AutoFlush(false);
        const auto set = [&](const QString& key, const auto& value) {
            ok = ini.SetValue(key, value) && ok;
        };
        const SessionState& session = Session();
        const engine::Rectangle extent = map->Extent();
        const int count = static_cast<int>(map->Layers().Count());
        set(QStringLiteral("Tipus"), QStringLiteral("PJK") + QString::number(ProjectFileVersion));
        set(QStringLiteral("NumCapes"), count);
        set(QStringLiteral("Nom"), session.ProjectName);
        set(QStringLiteral("Tag"), session.ProjectTag);
        set(QStringLiteral("XMin"), extent.Left);
        set(QStringLiteral("XMax"), extent.Right);
        set(QStringLiteral("YMin"), extent.Bottom);
        set(QStringLiteral("YMax"), extent.Top);
        set(QStringLiteral("TOC"), session.LayerManagerOn);
        set(QStringLiteral("QView"), session.OverviewLayer);
        int n = 0;
        for (const EcwEntry& entry : ProjectEcwEntries()) {
            clsParser p;
            p.Add(StoredEcwPath(folder, entry.path));
            p.Add(entry.progressive);
            p.Add(entry.visible);
            p.Add(entry.underLayer);
            set(QStringLiteral("ECWFile") + QString::number(++n), p.Cadena());
        }
        for (int i = 0; i < count; ++i) {
            const QString id = QString::fromStdString(map->Layers().Item(std::size_t(i))->Name);
            const LayerRecord* record = registry.Find(id);
            ini.Section(LayerSection(i));
            if (record == nullptr) {
                ok = false;
                continue;
            }
            set(QStringLiteral("Arxiu"), RelativePath(folder, record->file));
            ok = WriteLayerSettings(ini, id) && ok;
        }
        ok = ok && ini.Flush();
    }
    if (ok && AppSettings().CopiaSeguretat && QFileInfo::exists(target)) {
        const QString backup = BackupPath(path);
        QFile::remove(backup);
        ok = QFile::copy(target, backup);
    }
    // rename() replaces the old file in one step, so it is either whole or untouched.
    ok = ok && std::rename(QFile::encodeName(temp).constData(),
                           QFile::encodeName(target).constData()) == 0;
    QFile::remove(temp);
    if (ok) {
        Session().ProjectPath = path;
        Session().Modified = false;
    }
    return ok;
}

bool SaveProjectCommand(bool saveAs) {
    QString path = Session().ProjectPath;
    // A project unpacked from an archive lives in a folder that closing
    // deletes, so saving it there would lose the changes: ask where instead.
    if (saveAs || path.isEmpty() || InUnpackedFolder(path)) {
        if (Hooks().ChooseProjectFile) {
            path = Hooks().ChooseProjectFile(true);
        } else {
            path = QFileDialog::getSaveFileName(MainWindow(), GetText(1688), path,
                                                ProjectFileFilter(false));
        }
        if (path.isEmpty()) {
            return false;
        }
        if (GetExtension(SplitPath(path).second).isEmpty()) {
            path += QStringLiteral(".pjk");
        }
    }
    StatusMessage(GetText(1694), QStringLiteral("info"));
    const bool saved = SaveProject(path);
    if (saved) {
        StatusMessage(GetText(1691), QStringLiteral("info"));
        if (Hooks().ProjectChanged) {
            Hooks().ProjectChanged();
        }
    } else {
        Notify(GetText(1692));
    }
    return saved;
}

bool QuerySaveChanges() {
    if (!Session().Modified) {
        return true;
    }
    switch (Ask(GetText(1680), GetText(1681),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question)) {
        case QMessageBox::Yes:
            return SaveProjectCommand(false);
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

}  // namespace korvalen
