// The desktop's recently-used list is checked with GLib's own reader of that
// file, the one the desktop's file choosers use.
#include "foundation/RecentDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <glib.h>

#include <memory>

#include "QtPrinters.h"

using namespace korvalen;

namespace {

// Lets unique_ptr free each GBookmarkFile on every return path.
struct BookmarkFileFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using BookmarkFile = std::unique_ptr<GBookmarkFile, BookmarkFileFree>;

// The list as GLib reads it; null when GLib refuses it.
BookmarkFile LoadWithGlib(const QString& path) {
    BookmarkFile file(g_bookmark_file_new());
    GError* error = nullptr;
    // On failure this adds a non-fatal failure with GLib's message and returns null, so callers
    // must still ASSERT on the result.
    if (!g_bookmark_file_load_from_file(file.get(), QFile::encodeName(path).constData(), &error)) {
        ADD_FAILURE() << "GLib cannot read the list: " << (error ? error->message : "");
        g_clear_error(&error);
        return nullptr;
    }
    return file;
}

// Entries are keyed by file URI. Full encoding makes names with spaces, '#', an apostrophe or
// accented letters match the stored href.
QByteArray Uri(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8();
}

// Times in the list, as GLib reads them (seconds since 1970).
gint64 Modified(GBookmarkFile* file, const QString& path) {
    // The time belongs to the bookmark file.
    GDateTime* time = g_bookmark_file_get_modified_date_time(file, Uri(path).constData(), nullptr);
    // -1 when there is no such entry or no time.
    return time != nullptr ? g_date_time_to_unix(time) : -1;
}

// The number of times this application registered the entry. It stays 0 when the entry or
// application is missing, because errors are ignored.
unsigned Count(GBookmarkFile* file, const QString& path) {
    const QByteArray app = QCoreApplication::applicationName().toUtf8();
    guint count = 0;
    g_bookmark_file_get_application_info(file, Uri(path).constData(), app.constData(), nullptr,
                                         &count, nullptr, nullptr);
    return count;
}

class RecentDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The list lives inside the temporary folder, not the user's real one. Its "share" folder
        // does not exist yet, so the first add must create it.
        list_ = dir_.filePath("share/recently-used.xbel");
    }
    QString MakeDocument(const QString& name) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes a small project header so the document exists and is not empty.
        file.write("[Projecte]\r\n");
        return path;
    }
    QByteArray ListBytes() const {
        QFile file(list_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
    QString list_;
    // Fixed UTC times make the expected seconds exact, and later_ comes after first_.
    const QDateTime first_ = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    const QDateTime later_ = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
};

TEST_F(RecentDocuments, FirstDocumentCreatesAListTheDesktopReads) {
    // The name holds an apostrophe, an accented letter, a space and '#', to test URI encoding.
    const QString project = MakeDocument("Mapes d'àrea/vall #1.pjk");
    ASSERT_TRUE(AddToRecentDocuments(project, list_, first_));
    const auto glib = LoadWithGlib(list_);
    ASSERT_TRUE(glib);
    EXPECT_EQ(g_bookmark_file_get_size(glib.get()), 1);
    EXPECT_TRUE(g_bookmark_file_has_item(glib.get(), Uri(project).constData()));
    EXPECT_EQ(Modified(glib.get(), project), first_.toSecsSinceEpoch());
    EXPECT_EQ(Count(glib.get(), project), 1u);
}

TEST_F(RecentDocuments, SameDocumentAgainIsMovedOnAndOthersAreKept) {
    const QString a = MakeDocument("a.pjk");
    const QString b = MakeDocument("b.pjk");
    // An entry of another program, as GLib writes it.
    {
        BookmarkFile other(g_bookmark_file_new());
        g_bookmark_file_add_application(other.get(), "file:///etc/hostname", "gedit", "gedit %u");
        g_bookmark_file_set_title(other.get(), "file:///etc/hostname", "Hostname <&>");
        QDir().mkpath(QFileInfo(list_).path());
        ASSERT_TRUE(g_bookmark_file_to_file(other.get(), QFile::encodeName(list_), nullptr));
    }
    ASSERT_TRUE(AddToRecentDocuments(a, list_, first_));
    ASSERT_TRUE(AddToRecentDocuments(b, list_, first_));
    ASSERT_TRUE(AddToRecentDocuments(a, list_, later_));

    const auto glib = LoadWithGlib(list_);
    ASSERT_TRUE(glib);
    EXPECT_EQ(g_bookmark_file_get_size(glib.get()), 3);
    gchar* title = g_bookmark_file_get_title(glib.get(), "file:///etc/hostname", nullptr);
    EXPECT_STREQ(title, "Hostname <&>");
    g_free(title);
    EXPECT_TRUE(
        g_bookmark_file_has_application(glib.get(), "file:///etc/hostname", "gedit", nullptr));
    EXPECT_EQ(Modified(glib.get(), a), later_.toSecsSinceEpoch());
    // Adding a again raises its count to 2 and moves its modified time on, while its added time
    // stays the first one.
    EXPECT_EQ(Count(glib.get(), a), 2u);
    EXPECT_EQ(Count(glib.get(), b), 1u);
    GDateTime* added = g_bookmark_file_get_added_date_time(glib.get(), Uri(a).constData(), nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(g_date_time_to_unix(added), first_.toSecsSinceEpoch());  // first use kept
    // Counting raw hrefs shows that a was updated in place, not listed twice.
    EXPECT_EQ(ListBytes().count("href=\"" + Uri(a) + "\""), 1);
}

TEST_F(RecentDocuments, RefusesWhatItMustNotListOrCannotRead) {
    const QString project = MakeDocument("a.pjk");
    struct Case {
        const char* what;
        QByteArray list;  // empty: no list file
        QString document;
    };
    const Case cases[] = {
        {"missing document", {}, dir_.filePath("none.pjk")},
        {"folder", {}, dir_.path()},
        {"empty path", {}, QString()},
        {"damaged list", "<xbel version=\"1.0\"><bookmark href=", project},
        {"other kind of XML", "<?xml version=\"1.0\"?><html><body/></html>", project},
        {"no XML at all", "MRU1=/tmp/a.pjk\n", project},
    };
    for (const Case& c : cases) {
        // Each case starts from its own list, or from none when its bytes are empty.
        QFile::remove(list_);
        if (!c.list.isEmpty()) {
            QDir().mkpath(QFileInfo(list_).path());
            QFile file(list_);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.list);
        }
        // Missing documents, folders, an empty path, and lists that are damaged, not XBEL or not
        // XML are all refused.
        EXPECT_FALSE(AddToRecentDocuments(c.document, list_, first_)) << c.what;
        // A list that is there stays exactly as it was; none is made otherwise.
        EXPECT_EQ(ListBytes(), c.list) << c.what;
        EXPECT_EQ(QFile::exists(list_), !c.list.isEmpty()) << c.what;
    }
}

}  // namespace
