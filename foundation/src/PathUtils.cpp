/*
 * Converts between stored paths, which may use either separator or carry a drive colon, and paths
 * on the local file system, which is treated as rooted at "/". Stored paths are normalised to "/"
 * and made absolute against a base folder. When the exact spelling does not exist, they are
 * matched one component at a time against folder listings without regard to letter case.
 * RelativePath goes the other way, producing ".." forms from a base folder. Existence checks count
 * a symbolic link even when its target is missing. DeleteFiles removes the entries that match a
 * wildcard in one folder.
 */
#include "foundation/PathUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korvalen {

namespace {

bool IsSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

qsizetype LastSeparator(const QString& path) {
    // Returns -1 when the path has neither separator.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// The position of the last "." of the file-name part, −1 without one.
qsizetype ExtensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the last separator: "a.b/c" gives -1, and "c.tar.gz" gives the dot
    // before "gz".
    return dot > LastSeparator(path) ? dot : -1;
}

bool HasDriveColon(const QString& path) {
    // A colon anywhere counts, not only after a drive letter.
    return path.contains(u':');
}

bool ExistsNoFollow(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a link with a missing target only counts through isSymLink().
    return info.exists() || info.isSymLink();
}

// Entry of `folder` whose name equals `name` without regard to case; "" if none.
QString MatchInFolder(const QString& folder, const QString& name) {
    // Hidden and system entries are included. Of several names that differ only in case, the first
    // in name order is taken.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return QString();
}

QString JoinPart(const QString& folder, const QString& part) {
    // Avoids "//" when the folder is the root "/".
    return folder.endsWith(u'/') ? folder + part : folder + u'/' + part;
}

}  // namespace

QString NormalizeSeparators(const QString& path) {
    QString result = path;
    return result.replace(u'\\', u'/');
}

bool IsAbsoluteStored(const QString& path) {
    // Absolute means a leading '/', a leading "\\\\" share prefix, or any colon.
    return path.startsWith(u'/') || path.startsWith(QStringLiteral("\\\\")) || HasDriveColon(path);
}

std::pair<QString, QString> SplitPath(const QString& path) {
    const qsizetype sep = LastSeparator(path);
    if (sep < 0) {
        return {QString(), path};
    }
    // "a/b/c.txt" gives ("a/b/", "c.txt"); the folder part keeps its separator. A bare name gives
    // an empty folder.
    return {path.left(sep + 1), path.mid(sep + 1)};
}

QString ChangeExtension(const QString& path, const QString& ext) {
    const qsizetype dot = ExtensionDot(path);
    // ChangeExtension("x.txt", "dat") gives "x.dat". With no dot in the file name, `ext` is
    // appended exactly as given.
    return dot < 0 ? path + ext : path.left(dot + 1) + ext;
}

QString GetExtension(const QString& path) {
    const qsizetype dot = ExtensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString AddSeparator(const QString& path) {
    // Either separator counts as already present. An empty path stays empty.
    if (path.isEmpty() || IsSeparator(path.back())) {
        return path;
    }
    return path + u'/';
}

QString FullPath(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    // A relative path is taken against the current working directory, and "." and ".." parts are
    // resolved.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString ShortPath(const QString& path) {
    return FileExists(path) ? FullPath(path) : QString();
}

QString ResolveUNC(const QString& path) {
    return path;
}

QString FindPathIgnoringCase(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    // A path that exists as given is returned unchanged, even if it is relative.
    if (ExistsNoFollow(path)) {
        return path;
    }
    const QString full = FullPath(path);
    const QStringList parts = full.split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString& part : parts) {
        QString next = JoinPart(current, part);
        if (!ExistsNoFollow(next)) {
            const QString match = MatchInFolder(current, part);
            if (match.isEmpty()) {
                // Gives up with an empty string at the first component that has no match in any
                // letter case.
                return QString();
            }
            next = JoinPart(current, match);
        }
        current = next;
    }
    return current;
}

// Works like FindPathIgnoringCase, but always returns an absolute path, and when a component has
// no match it keeps the unmatched rest as given instead of failing. For example, "/data/Missing/x"
// stays as it is when "Missing" is absent.
QString LongPath(const QString& path) {
    const QString full = FullPath(NormalizeSeparators(path));
    if (full.isEmpty() || ExistsNoFollow(full)) {
        return full;
    }
    const QStringList parts = full.split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString next = JoinPart(current, parts[i]);
        if (!ExistsNoFollow(next)) {
            const QString match = MatchInFolder(current, parts[i]);
            if (match.isEmpty()) {
                // The rest is kept as given.
                return JoinPart(current, parts.mid(i).join(u'/'));
            }
            next = JoinPart(current, match);
        }
        current = next;
    }
    return current;
}

QString ResolvePath(const QString& base, const QString& path) {
    const QString stored = NormalizeSeparators(path);
    QString resolved;
    if (IsAbsoluteStored(path)) {
        // Tests the path as given; a path with a colon is returned with only its separators
        // normalised.
        if (HasDriveColon(path)) {
            // A drive letter has no meaning here; keep the value for messages.
            return stored;
        }
        resolved = stored;
    } else {
        // Base "/srv/proj" and path "sub\\a.map" give "/srv/proj/sub/a.map".
        resolved = FullPath(AddSeparator(NormalizeSeparators(ResolveUNC(base))) + stored);
    }
    if (!resolved.isEmpty() && !ExistsNoFollow(resolved)) {
        const QString found = FindPathIgnoringCase(resolved);
        if (!found.isEmpty()) {
            return found;
        }
    }
    // When no case-insensitive match exists, the unresolved absolute path is returned so messages
    // can still show it.
    return resolved;
}

// Both paths are made absolute and case-corrected first, and then their components are compared
// exactly. The base is treated as a folder. Base "/srv/proj/maps" and target
// "/srv/proj/data/a.map" share 2 components and need one "..", giving "../data/a.map".
QString RelativePath(const QString& base, const QString& target) {
    if (target.isEmpty()) {
        return QString();
    }
    const QString storedTarget = NormalizeSeparators(target);
    if (HasDriveColon(storedTarget)) {
        return storedTarget;
    }
    const QString t = LongPath(storedTarget);
    // With no base the target is returned absolute.
    if (base.isEmpty()) {
        return t;
    }
    const QString b = LongPath(NormalizeSeparators(base));
    const QStringList baseParts = b.split(u'/', Qt::SkipEmptyParts);
    const QStringList targetParts = t.split(u'/', Qt::SkipEmptyParts);
    // The target's file name is left out of the comparison, so only its folders can be shared with
    // the base.
    const QStringList folderParts = targetParts.mid(0, targetParts.size() - 1);

    const qsizetype limit = std::min(baseParts.size(), folderParts.size());
    qsizetype shared = 0;
    while (shared < limit && baseParts[shared] == folderParts[shared]) {
        ++shared;
    }
    QStringList result;
    for (qsizetype i = shared; i < baseParts.size(); ++i) {
        result << QStringLiteral("..");
    }
    result << targetParts.mid(shared);
    return result.join(u'/');
}

bool FileExists(const QString& path) {
    // An empty path is false outright and is not passed to QFileInfo.
    return !path.isEmpty() && ExistsNoFollow(path);
}

QString TempFolder() {
    const QString temp = QDir::tempPath();
    // Uses the system temporary folder if it is a directory, and otherwise the application's
    // folder. The result always ends with '/'.
    if (!temp.isEmpty() && QFileInfo(temp).isDir()) {
        return AddSeparator(temp);
    }
    return AddSeparator(QCoreApplication::applicationDirPath());
}

bool DeleteFiles(const QString& pattern) {
    const auto [folder, name] = SplitPath(pattern);
    if (folder.isEmpty() || name.isEmpty()) {
        return false;
    }
    const QString cleanFolder = QDir::cleanPath(FullPath(folder));
    if (cleanFolder == QStringLiteral("/") || !QFileInfo(cleanFolder).isDir()) {
        // Refuses the root folder. A missing folder counts as success because there is nothing to
        // delete, while an existing non-folder gives false.
        return cleanFolder != QStringLiteral("/") && !QFileInfo::exists(cleanFolder);
    }
    // "*.*" matches every name, also names without a dot, as on the shell.
    const QString filter = name == QStringLiteral("*.*") ? QStringLiteral("*") : name;
    QDir dir(cleanFolder);
    const QFileInfoList matches = dir.entryInfoList(
        QStringList{filter}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool ok = true;
    for (const QFileInfo& entry : matches) {
        // A symbolic link to a folder is removed as a link, so its target is not emptied.
        if (entry.isDir() && !entry.isSymLink()) {
            // The call comes before `&& ok`, so every entry is still attempted after a failure.
            ok = QDir(entry.absoluteFilePath()).removeRecursively() && ok;
        } else {
            ok = QFile::remove(entry.absoluteFilePath()) && ok;
        }
    }
    return ok;
}

}  // namespace korvalen
