/*
 * Keeps the recent projects as a list with 1-based entries, newest at position 1, and at most max_
 * long.
 */
#include "core/clsMRU.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/PathUtils.h"

namespace korvalen {

// A zero or negative maximum is ignored. A smaller maximum drops entries from the end.
void clsMRU::SetMaxMRUs(int value) {
    if (value <= 0) {
        return;
    }
    max_ = value;
    while (Count() > max_) {
        entries_.RemoveAt(Count());
    }
}

QString clsMRU::Item(int lIndex) const {
    if (lIndex < 1 || lIndex > Count()) {
        return QString();
    }
    return entries_.Value(lIndex);
}

// Only existing files are listed, under their full resolved path. A path already listed moves to
// the front instead of appearing twice, and the oldest entries go when the list grows past the
// maximum.
bool clsMRU::Add(const QString& sArxiu) {
    if (sArxiu.isEmpty()) {
        return false;
    }
    const QFileInfo info(sArxiu);
    if (!info.isFile()) {
        return false;
    }
    const QString full = ResolveUNC(FullPath(sArxiu));
    if (const int listed = entries_.IndexOf(full); listed > 0) {
        entries_.RemoveAt(listed);
    }
    entries_.Add(full, full, Count() > 0 ? 1 : 0);
    while (Count() > max_) {
        entries_.RemoveAt(Count());
    }
    return true;
}

QStringList clsMRU::Paths() const {
    QStringList paths;
    for (const QString& path : entries_) {
        paths << path;
    }
    return paths;
}

bool clsMRU::Remove(int lIndex) {
    if (lIndex < 1 || lIndex > Count()) {
        return false;
    }
    return entries_.RemoveAt(lIndex);
}

// Strips the base folder when the path lies inside it. For example, base "/d/maps" and path
// "/d/maps/a/p.prj" give "a/p.prj". The added '/' keeps "/d/mapsx/p.prj" whole.
QString clsMRU::MenuCaption(const QString& base, const QString& path) {
    // Paths are case-sensitive here: the caption keeps the real letter case
    // (lower case would name another file).
    const QString folder = QDir::cleanPath(base);
    const QString full = QDir::cleanPath(path);
    if (full.startsWith(folder + QLatin1Char('/'))) {
        return full.mid(folder.size() + 1);
    }
    return full;
}

clsMRU& RecentProjects() {
    static clsMRU list;
    return list;
}

}  // namespace korvalen
