#pragma once

#include <QString>
#include <QStringList>

#include "foundation/KeyedCollection.h"

namespace korvalen {

// The recent-projects list: full paths, position 1 the most recent, no path
// twice, never more than MaxMRUs entries, each an existing file when added.
// Loaded from and saved with the settings (Settings::RecentProjects). Each
// path is its own key; paths are compared exactly, since letter case names
// different files here.
class clsMRU {
public:
    int MaxMRUs() const { return max_; }
    // Values of 0 or less are ignored; a smaller maximum drops entries from the end.
    void SetMaxMRUs(int value);
    int Count() const { return entries_.Count(); }
    // The path at 1-based `lIndex`, or "" outside 1 … Count.
    QString Item(int lIndex) const;
    // Puts an existing file's full path on top (moving it up when listed).
    // False for an empty path or one where no file exists.
    bool Add(const QString& sArxiu);
    // False when lIndex is outside 1 … Count.
    bool Remove(int lIndex);
    void Clear() { entries_.Clear(); }
    // Every path, the most recent first.
    QStringList Paths() const;

    // The caption of a recent entry: the path relative to the program's
    // folder `base` when it lies inside it, else the full path.
    static QString MenuCaption(const QString& base, const QString& path);

private:
    engine::KeyedCollection<QString> entries_{engine::KeyCompare::Binary};
    int max_ = 4;
};

// The recent-projects list of the process.
clsMRU& RecentProjects();

}  // namespace korvalen
