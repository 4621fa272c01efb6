#pragma once

#include <QByteArrayView>
#include <QString>

namespace korvalen {

// Replaces a file's contents all at once: the bytes go to a new file beside it,
// which is flushed to disk and then renamed over the file. Any failure (disk
// full, file-size limit, short write, no permission) leaves the previous file
// exactly as it was and answers false. A symbolic link is followed, so the file
// it points to is replaced; an existing file keeps its permissions.
//
// Written by hand because QSaveFile reported success for a write the file-size
// limit had cut short.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes);

}  // namespace korvalen
