/*
 * Records a document in the desktop's shared list of recently used files, an XBEL bookmark file in
 * the user's generic data folder. An existing list is streamed token by token through a reader and
 * a writer. The document's old bookmark is dropped while its "added" stamp and this program's use
 * count are carried over, and a fresh bookmark is written just before the root closes. A missing
 * list is created holding only that bookmark. WriteFileAtomically stores the result, and any
 * problem reading or parsing the list returns false without writing.
 */
#include "foundation/RecentDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

#include "foundation/SafeFile.h"

namespace korvalen {

namespace {

// Namespace URIs for the bookmark and mime elements. NewList declares both on the root, and
// WriteBookmark writes elements in them.
const QString kBookmarkNs =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// Lists of this size are no list of recent documents; they are left alone.
constexpr qint64 kMaxListSize = 64LL * 1024 * 1024;

QString Stamp(const QDateTime& time) {
    // Converted to UTC, so every stamp ends in "Z".
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// What is kept of an earlier entry of the same document.
struct EarlierEntry {
    // Empty when there was no earlier entry, in which case WriteBookmark uses the current stamp.
    QString added;
    // The earlier count for this program; 0 makes the new entry's count 1.
    int count = 0;
};

void WriteBookmark(QXmlStreamWriter& out, const QString& href, const QString& file,
                   const EarlierEntry& earlier, const QDateTime& now) {
    const QString stamp = Stamp(now);
    // The executable's file name, used in the exec line and as the name when no application name
    // is set.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) {
        name = program;
    }
    out.writeStartElement(QStringLiteral("bookmark"));
    out.writeAttribute(QStringLiteral("href"), href);
    out.writeAttribute(QStringLiteral("added"), earlier.added.isEmpty() ? stamp : earlier.added);
    out.writeAttribute(QStringLiteral("modified"), stamp);
    out.writeAttribute(QStringLiteral("visited"), stamp);
    out.writeStartElement(QStringLiteral("info"));
    out.writeStartElement(QStringLiteral("metadata"));
    out.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    out.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
    // The mime type is found by QMimeDatabase from the file's name and contents.
    out.writeAttribute(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(file).name());
    out.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
    out.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
    out.writeAttribute(QStringLiteral("name"), name);
    // An executable named "app" gives the exec value "'app %u'".
    out.writeAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(program));
    out.writeAttribute(QStringLiteral("modified"), stamp);
    out.writeAttribute(QStringLiteral("count"), QString::number(earlier.count + 1));
    out.writeEndElement();  // applications
    out.writeEndElement();  // metadata
    out.writeEndElement();  // info
    out.writeEndElement();  // bookmark
}

// Reads a bookmark's subtree, keeping what the new entry takes over from it.
bool SkipBookmark(QXmlStreamReader& in, EarlierEntry& earlier) {
    // Called while the reader sits on the bookmark's start element, which depth 1 stands for. It
    // reads on to the matching end, so no part of the old bookmark is copied.
    earlier.added = in.attributes().value(QStringLiteral("added")).toString();
    const QString name = QCoreApplication::applicationName();
    int depth = 1;
    while (depth > 0 && !in.atEnd()) {
        in.readNext();
        if (in.isStartElement()) {
            ++depth;
            // Matches only the local name "application" and this program's application name. A
            // non-numeric count reads as 0.
            if (in.name() == QStringLiteral("application") &&
                in.attributes().value(QStringLiteral("name")) == name) {
                earlier.count = in.attributes().value(QStringLiteral("count")).toInt();
            }
        } else if (in.isEndElement()) {
            --depth;
        }
    }
    return !in.hasError();
}

// The list copied token by token, with the entry of `href` put last at the end.
std::optional<QByteArray> Rewrite(const QByteArray& list, const QString& href, const QString& file,
                                  const QDateTime& now) {
    // Here depth counts the copied elements that are open, so depth 1 means a direct child of the
    // root. Only such bookmarks are checked against `href`.
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    QXmlStreamReader in(list);
    EarlierEntry earlier;
    int depth = 0;
    bool sawRoot = false;
    while (!in.atEnd()) {
        in.readNext();
        if (in.hasError()) {
            return std::nullopt;
        }
        if (in.isStartElement()) {
            if (depth == 0) {
                if (in.name() != QStringLiteral("xbel")) {
                    return std::nullopt;
                }
                sawRoot = true;
            }
            if (depth == 1 && in.name() == QStringLiteral("bookmark") &&
                in.attributes().value(QStringLiteral("href")) == href) {
                if (!SkipBookmark(in, earlier)) {
                    return std::nullopt;
                }
                // Skips the copy below: SkipBookmark has already consumed the end tag, and depth
                // is left as it was.
                continue;
            }
            ++depth;
        } else if (in.isEndElement()) {
            // The root is about to close, so the new bookmark goes in just before its end tag,
            // with indentation and a newline.
            if (--depth == 0) {
                out.writeCharacters(QStringLiteral("  "));
                WriteBookmark(out, href, file, earlier, now);
                out.writeCharacters(QStringLiteral("\n"));
            }
        }
        // Every other token, including the XML declaration, comments and whitespace, is copied as
        // read.
        out.writeCurrentToken(in);
    }
    // Input with no root element, such as an empty file, also fails here.
    if (in.hasError() || !sawRoot) {
        return std::nullopt;
    }
    return bytes;
}

// Declares the "bookmark" and "mime" prefixes on the root so the bookmark's metadata elements use
// them.
QByteArray NewList(const QString& href, const QString& file, const QDateTime& now) {
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("xbel"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    out.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
    out.writeNamespace(kMimeNs, QStringLiteral("mime"));
    WriteBookmark(out, href, file, EarlierEntry(), now);
    out.writeEndDocument();
    return bytes;
}

}  // namespace

QString RecentDocumentsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("recently-used.xbel"));
}

bool AddToRecentDocuments(const QString& path) {
    // Stamps the entry with the current UTC time.
    return AddToRecentDocuments(path, RecentDocumentsFile(), QDateTime::currentDateTimeUtc());
}

bool AddToRecentDocuments(const QString& path, const QString& listFile, const QDateTime& now) {
    const QFileInfo document(path);
    // The document must exist as a regular file. Links are followed by isFile.
    if (path.isEmpty() || listFile.isEmpty() || !document.isFile()) {
        return false;
    }
    const QString file = document.absoluteFilePath();
    const QString href = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    const QFileInfo info(listFile);
    QByteArray bytes;
    if (info.exists()) {
        QFile list(listFile);
        // An existing list that is not a regular file, is too large or cannot be opened is left
        // untouched.
        if (!info.isFile() || info.size() > kMaxListSize || !list.open(QIODevice::ReadOnly)) {
            return false;
        }
        const auto rewritten = Rewrite(list.readAll(), href, file, now);
        if (!rewritten) {
            return false;
        }
        bytes = *rewritten;
    } else {
        // Creates the list's parent folders when the list is new.
        if (!QDir().mkpath(info.absolutePath())) {
            return false;
        }
        bytes = NewList(href, file, now);
    }
    return WriteFileAtomically(listFile, bytes);
}

}  // namespace korvalen
