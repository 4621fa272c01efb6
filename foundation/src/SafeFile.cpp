/*
 * Replaces a file's contents in one step. The bytes go to a new hidden file in the same folder,
 * are flushed to disk, and then renamed over the target, so the target holds either the old or the
 * new contents. A symbolic link is followed, so the link stays and its target is replaced. An
 * existing target's permission bits are copied to the new file.
 */
#include "foundation/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace korvalen {

namespace {

bool WriteAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Short writes are normal, so the loop moves past what was written and retries on EINTR; a
        // zero return counts as failure so it cannot spin.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Opens a new file beside `target` that no one else has; -1 on failure.
int CreateSibling(const QString& target, QByteArray& name) {
    const QFileInfo info(target);
    // For "/d/a.txt" a name looks like "/d/.a.txt.0000002a.tmp". O_EXCL fails with EEXIST on a
    // taken name, so up to 100 names are tried; any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                 QStringLiteral(".%1.tmp").arg(
                                     QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

bool WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty()) {
        return false;
    }
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink()) {
        target = link.symLinkTarget();
    }
    QByteArray tempName;
    const int fd = CreateSibling(target, tempName);
    if (fd < 0) {
        return false;
    }
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing {};
    bool ok = true;
    // Only a regular file is replaced; a missing target keeps the 0666 creation mode less the
    // umask.
    if (::stat(targetName.constData(), &existing) == 0) {
        ok = S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own error also counts as failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempName.constData(), targetName.constData()) == 0;
    // On any failure the target is left as it was.
    if (!ok) {
        ::unlink(tempName.constData());
    }
    return ok;
}

}  // namespace korvalen
