#pragma once

#include <QDateTime>
#include <QString>

namespace korvalen {

// The desktop's list of recently used documents: the XBEL file
// "recently-used.xbel" in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), shared by the desktop's file choosers and other programs.
QString RecentDocumentsFile();

// Adds an existing file to the desktop's list of recently used documents, or
// moves its entry to the present time when it is already listed. Entries of
// other programs are kept as they are. A list that cannot be read as XBEL is
// left untouched; the list is replaced all at once, so a failed write leaves
// it as it was. True when the file is listed afterwards.
bool AddToRecentDocuments(const QString& path);

// The same on a given list file and time.
bool AddToRecentDocuments(const QString& path, const QString& listFile, const QDateTime& now);

}  // namespace korvalen
