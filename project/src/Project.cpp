#include "project/Project.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "engine/FiniteCoordinates.h"
#include "engine/Map.h"
#include "foundation/Messages.h"
#include "foundation/PathUtils.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "foundation/clsINI.h"
#include "foundation/clsParser.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/LayerSettings.h"
#include "project/LayerVisibility.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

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

void ReadEcwEntries(ProjectDocument& document, clsINI& ini, const QString& folder) {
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
        document.EcwEntries().push_back(entry);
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

bool InUnpackedFolder(ProjectDocument& document, const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    for (const QString& folder : std::as_const(document.UnpackedFolders())) {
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

bool LoadProject(ProjectDocument& document, UserInteraction& ui, const QString& path, bool merge) {
    const QString file = path.isEmpty() ? QString() : FindPathIgnoringCase(FullPath(path));
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        ui.Notice(GetText(1693, path));
        return false;
    }
    if (QFileInfo(file).size() > MaxProjectBytes) {
        ui.Notice(GetText(1689, path));
        return false;
    }
    clsINI ini(file, Header);
    const QString type = ini.GetValue(QStringLiteral("Tipus"), "");
    if (!type.startsWith(QLatin1String("PJK"))) {
        ui.Notice(GetText(1689, path));
        return false;
    }
    const std::optional<int> version = LeadingVersion(type.mid(3));
    if (!version) {
        return false;
    }
    if (*version >= 20) {
        ui.Notice(GetText(1690, path));
        return false;
    }
    if (*version >= 12) {
        ui.Ask(GetText(1695), GetText(1696), QMessageBox::Ok, QMessageBox::Information);
    } else if (*version < 11) {
        ui.Ask(GetText(1698), GetText(1696), QMessageBox::Ok, QMessageBox::Information);
    }
    const int count = std::clamp(ini.GetValue(QStringLiteral("NumCapes"), 0), 0, SectionLimit(ini));
    engine::Map* map = document.Map();
    engine::Rectangle extent = map != nullptr ? map->Extent() : engine::Rectangle();
    QString name;
    QString tag;
    if (!merge) {
        // The view may still hold the entries of a project without map layers,
        // which opening does not close first; they are not this project's.
        document.EcwEntries().clear();
        name = ini.GetValue(QStringLiteral("Nom"), "");
        tag = ini.GetValue(QStringLiteral("Tag"), "");
        extent.Left = ini.GetValue(QStringLiteral("XMin"), 0.0);
        extent.Right = ini.GetValue(QStringLiteral("XMax"), 0.0);
        extent.Bottom = ini.GetValue(QStringLiteral("YMin"), 0.0);
        extent.Top = ini.GetValue(QStringLiteral("YMax"), 0.0);
        document.Panels().layerManager = ini.GetValue(QStringLiteral("TOC"), true);
        document.Panels().overviewLayer = ini.GetValue(QStringLiteral("QView"), "");
    }
    if (map != nullptr) {
        map->setUpdatesEnabled(false);
    }
    const QString folder = SplitPath(file).first;
    for (int i = count - 1; i >= 0; --i) {
        ini.Section(LayerSection(i));
        QString layerFile = ResolvePath(folder, ini.GetValue(QStringLiteral("Arxiu"), ""));
        int cadType = ini.GetValue(QStringLiteral("TipusCAD"), 1);
        LayerRecord* record = AddMapLayer(document, ui, layerFile, cadType, false);
        if (record == nullptr) {
            continue;
        }
        if (!ReadLayerSettings(document, ini, *record, layerFile, *version)) {
            RemoveLayer(document, *record, true);
            ui.Notice(GetText(1697, layerFile));
        }
    }
    ReadEcwEntries(document, ini, folder);
    if (map != nullptr) {
        if (!merge) {
            // An extent beyond what FiniteCoordinates.h accepts is no extent: the layers' is shown.
            if (extent.Left == 0 || extent.Right <= extent.Left || extent.Top <= extent.Bottom ||
                !engine::IsUsableExtent(extent)) {
                extent = map->FullExtent();
            }
            map->SetExtent(extent);
        }
        // The scale rule runs before the one drawing of the loaded view, so
        // no layer is drawn outside its scale range.
        document.ApplyScale(ViewScale(*map));
        map->setUpdatesEnabled(true);
    }
    if (!merge) {
        document.SetIdentity(file, name, tag);
    }
    document.EnsureActiveLayer();
    // The layers' legends were read after they joined the list.
    emit document.layersChanged();
    if (map != nullptr) {
        map->Refresh();
    }
    return true;
}

bool OpenProject(ProjectDocument& document, UserInteraction& ui, const QString& requested,
                 bool* cancelled, ProjectArchives* archives) {
    if (cancelled != nullptr) {
        *cancelled = false;
    }
    const auto cancel = [&] {
        if (cancelled != nullptr) {
            *cancelled = true;
        }
        return false;
    };
    bool merge = false;
    if (document.Count() > 0) {
        merge = ui.Ask(GetText(1683), GetText(1684), QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question) == QMessageBox::Yes;
        if (!merge) {
            // Closing drops the view's unsaved changes, so they are offered
            // for saving first; Cancel keeps the view and opens nothing.
            if (!QuerySaveChanges(document, ui)) {
                return cancel();
            }
            CloseProject(document);
        }
    }
    QString path = requested;
    if (path.isEmpty()) {
        path = ui.OpenFile(GetText(1685), ProjectFileFilter(true), QString());
        if (path.isEmpty()) {
            return cancel();
        }
    }
    const QString ext = GetExtension(path).toLower();
    if ((ext == QLatin1String("zjk") && AppSettings().HabilitarUNZIP) ||
        (ext == QLatin1String("rjk") && AppSettings().HabilitarUNRAR)) {
        const QString unpacked = archives != nullptr ? archives->Unpack(path, document) : QString();
        if (unpacked.isEmpty()) {
            ui.Notice(GetText(1699));
            return false;
        }
        path = unpacked;
    }
    Cursor(true);
    emit document.statusMessage(GetText(1722), QStringLiteral("info"));
    const bool loaded = LoadProject(document, ui, path, merge);
    if (loaded) {
        emit document.projectLoaded(FullPath(path), merge);
        if (!merge && document.Map() != nullptr) {
            document.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
        }
        emit document.statusMessage(GetText(1686), QStringLiteral("info"));
    } else {
        // A failed load adds no layer, so a merge that fails leaves the open
        // project as it was instead of closing it with its unsaved changes.
        if (!merge) {
            CloseProject(document);
        }
        emit document.statusMessage(GetText(1687, path), QStringLiteral("alert"));
    }
    Cursor(false);
    return loaded;
}

void CloseProject(ProjectDocument& document) {
    document.ClearLayers();
    if (document.Map() != nullptr) {
        document.Map()->Refresh();
    }
    document.EcwEntries().clear();
    document.SetModified(false);
    document.SetIdentity(QString(), QString(), QString());
    document.Panels().overviewLayer.clear();
    if (document.Map() != nullptr) {
        document.Map()->SetMousePointer(static_cast<int>(engine::MousePointerRole::Arrow));
    }
    emit document.projectClosed();
    for (const QString& folder : std::as_const(document.UnpackedFolders())) {
        DeleteUnpackedFolder(folder);
    }
    document.UnpackedFolders().clear();
}

void NewProject(ProjectDocument& document, UserInteraction& ui) {
    CloseProject(document);
    const QString name = ui.Input(GetText(1668), GetText(1669), document.Name());
    if (name != InputCancelled()) {
        document.SetName(name);
    }
    AddLayersDialog(document, ui);
}

bool SaveProject(ProjectDocument& document, const QString& requested) {
    const QString path = FullPath(NormalizeSeparators(requested));
    engine::Map* map = document.Map();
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
        const engine::Rectangle extent = map->Extent();
        const int count = static_cast<int>(map->Layers().Count());
        set(QStringLiteral("Tipus"), QStringLiteral("PJK") + QString::number(ProjectFileVersion));
        set(QStringLiteral("NumCapes"), count);
        set(QStringLiteral("Nom"), document.Name());
        set(QStringLiteral("Tag"), document.Tag());
        set(QStringLiteral("XMin"), extent.Left);
        set(QStringLiteral("XMax"), extent.Right);
        set(QStringLiteral("YMin"), extent.Bottom);
        set(QStringLiteral("YMax"), extent.Top);
        set(QStringLiteral("TOC"), document.Panels().layerManager);
        set(QStringLiteral("QView"), document.Panels().overviewLayer);
        int n = 0;
        for (const EcwEntry& entry : document.EcwEntries()) {
            clsParser p;
            p.Add(StoredEcwPath(folder, entry.path));
            p.Add(entry.progressive);
            p.Add(entry.visible);
            p.Add(entry.underLayer);
            set(QStringLiteral("ECWFile") + QString::number(++n), p.Cadena());
        }
        for (int i = 0; i < count; ++i) {
            const LayerRecord* record = document.At(i);
            ini.Section(LayerSection(i));
            if (record == nullptr) {
                ok = false;
                continue;
            }
            set(QStringLiteral("Arxiu"), RelativePath(folder, record->file));
            ok = WriteLayerSettings(ini, *record) && ok;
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
        document.SetModified(false);
        document.SetIdentity(path, document.Name(), document.Tag());
    }
    return ok;
}

bool SaveProjectCommand(ProjectDocument& document, UserInteraction& ui, bool saveAs) {
    QString path = document.Path();
    // A project unpacked from an archive lives in a folder that closing
    // deletes, so saving it there would lose the changes: ask where instead.
    if (saveAs || path.isEmpty() || InUnpackedFolder(document, path)) {
        path = ui.SaveFile(GetText(1688), ProjectFileFilter(false), path, QStringLiteral("pjk"));
        if (path.isEmpty()) {
            return false;
        }
        if (GetExtension(SplitPath(path).second).isEmpty()) {
            path += QStringLiteral(".pjk");
        }
    }
    emit document.statusMessage(GetText(1694), QStringLiteral("info"));
    const bool saved = SaveProject(document, path);
    if (saved) {
        emit document.statusMessage(GetText(1691), QStringLiteral("info"));
    } else {
        ui.Notice(GetText(1692));
    }
    return saved;
}

bool QuerySaveChanges(ProjectDocument& document, UserInteraction& ui) {
    if (!document.Modified()) {
        return true;
    }
    switch (ui.Ask(GetText(1680), GetText(1681),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Question)) {
        case QMessageBox::Yes:
            return SaveProjectCommand(document, ui, false);
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

}  // namespace korvalen
