/*
 * Unit tests for the path and system helpers: splitting and rewriting path text, resolving stored
 * paths against a base folder, writing relative paths, file-system queries and deletion, running
 * programs, opening documents, and sorting a grid. The text tests check pure string results. The
 * disk tests build real trees under a QTemporaryDir with Touch, so the case-insensitive lookups
 * have real files to match. The ShellOpen test sends file and https URLs to a recording QObject
 * through QDesktopServices handlers and unsets them before that object is destroyed.
 */
#include "foundation/PathUtils.h"
#include "foundation/SystemUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace korvalen;

namespace {

// Creates the parent folders, then a one-byte file. ASSERT_TRUE in a void helper returns only from
// Touch, so the calling test keeps running after a failed open.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(PathText, SplitChangeGetExtensionAddSeparator) {
    using Split = std::pair<QString, QString>;
    // Either separator ends the folder part, and the separator stays with the folder, not the
    // name.
    EXPECT_EQ(SplitPath("maps\\a.pjk"), Split("maps\\", "a.pjk"));
    EXPECT_EQ(SplitPath("/data/x/a.pjk"), Split("/data/x/", "a.pjk"));
    EXPECT_EQ(SplitPath("a.pjk"), Split("", "a.pjk"));
    EXPECT_EQ(SplitPath("dir/"), Split("dir/", ""));

    EXPECT_EQ(ChangeExtension("maps\\a.pjk", "zjk"), "maps\\a.zjk");
    EXPECT_EQ(ChangeExtension("maps/a.pjk", "zjk"), "maps/a.zjk");
    // With no dot, the new extension is appended without adding a dot: "name" plus "zjk" gives
    // "namezjk".
    EXPECT_EQ(ChangeExtension("name", "zjk"), "namezjk");
    // Only the last dot counts: "a.b.c" keeps "a.b." and takes "d".
    EXPECT_EQ(ChangeExtension("a.b.c", "d"), "a.b.d");
    // A dot in a folder name is not an extension.
    EXPECT_EQ(ChangeExtension("v1.2/name", "zjk"), "v1.2/namezjk");

    // The extension keeps its case. It is empty when the name has no dot, when the only dot is in
    // a folder, or when the name ends in a dot.
    EXPECT_EQ(GetExtension("maps/a.PJK"), "PJK");
    EXPECT_EQ(GetExtension("name"), "");
    EXPECT_EQ(GetExtension("v1.2\\name"), "");
    EXPECT_EQ(GetExtension("name."), "");

    // A '/' is added only when the text ends in neither separator, and URL text is treated like
    // any other path.
    EXPECT_EQ(AddSeparator("/data"), "/data/");
    EXPECT_EQ(AddSeparator("/data/"), "/data/");
    EXPECT_EQ(AddSeparator("c:\\data\\"), "c:\\data\\");
    EXPECT_EQ(AddSeparator("http://host/x"), "http://host/x/");
    EXPECT_EQ(AddSeparator(""), "");  // never turns "" into the root
}

// Backslashes become '/' and "." and ".." are collapsed against the base, with or without a
// trailing separator. For example, "/progs/viewer/" with "..\\..\\data\\x.shp" climbs two levels
// to "/data/x.shp". A "\\\\srv" share, a drive letter and a leading '/' are absolute and ignore
// the base.
TEST(ResolvePath, StoredValuesOfBothSystems) {
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/progs/", "maps/a.pjk", "/progs/maps/a.pjk"},
        {"/progs", "maps\\a.pjk", "/progs/maps/a.pjk"},
        {"\\progs\\", "maps\\a.pjk", "/progs/maps/a.pjk"},
        {"/progs/viewer/", "..\\..\\data\\x.shp", "/data/x.shp"},
        {"/progs/", ".\\a\\..\\b.shp", "/progs/b.shp"},
        {"/progs/", "\\\\srv\\sh\\a.pjk", "//srv/sh/a.pjk"},
        {"/progs/", "c:\\data\\x.shp", "c:/data/x.shp"},
        {"/progs/", "/abs/x.shp", "/abs/x.shp"},
        // A single leading "\" is relative to the base, as on the Windows program.
        {"/progs/", "\\data\\x.shp", "/progs/data/x.shp"},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case in the test output.
        EXPECT_EQ(ResolvePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
    }
}

// The disk holds "Data/Roads.shp". Lower-case or upper-case stored paths, relative or absolute,
// come back with the real case from disk.
TEST(ResolvePath, FindsFilesStoredInLowerCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("Data/Roads.shp"));
    QDir().mkpath(dir.filePath("Proj"));
    const QString base = dir.filePath("Proj");
    EXPECT_EQ(ResolvePath(base, "..\\data\\roads.shp"), dir.filePath("Data/Roads.shp"));
    EXPECT_EQ(ResolvePath(base, dir.filePath("DATA/ROADS.SHP")), dir.filePath("Data/Roads.shp"));
    // Not there in any case: the cleaned path as given.
    EXPECT_EQ(ResolvePath(base, "..\\data\\rivers.shp"), dir.filePath("data/rivers.shp"));
    // The result is empty as soon as any part of the path is missing.
    EXPECT_EQ(FindPathIgnoringCase(dir.filePath("data/missing/x")), "");
}

// Results use '/' and take the real case from disk, so "data/X.PJK" is written as
// "../../Data/x.pjk". The base may end with or without a separator.
TEST(RelativePath, WrittenWithSlashesAndRealCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("Data/x.pjk"));
    Touch(dir.filePath("progs/viewer/maps/a.pjk"));
    Touch(dir.filePath("progs/viewer/b.pjk"));
    const QString base = dir.filePath("progs/viewer/");
    EXPECT_EQ(RelativePath(base, dir.filePath("Data/x.pjk")), "../../Data/x.pjk");
    EXPECT_EQ(RelativePath(base, dir.filePath("data/X.PJK")), "../../Data/x.pjk");
    EXPECT_EQ(RelativePath(dir.filePath("progs/viewer"), dir.filePath("progs/viewer/b.pjk")),
              "b.pjk");
    EXPECT_EQ(RelativePath(base, dir.filePath("progs/viewer/maps/a.pjk")), "maps/a.pjk");
    // "progs/other/new.pjk" does not exist, so this result comes from the text alone.
    EXPECT_EQ(RelativePath(base, dir.filePath("progs/other/new.pjk")), "../other/new.pjk");
    // A path on a drive that cannot be related to the base comes back whole, with '/' as its
    // separator.
    EXPECT_EQ(RelativePath(base, "D:\\x.pjk"), "D:/x.pjk");
    EXPECT_EQ(RelativePath(base, ""), "");
    // With an empty base, the target is returned unchanged.
    EXPECT_EQ(RelativePath("", dir.filePath("Data/x.pjk")), dir.filePath("Data/x.pjk"));
    // What RelativePath writes, ResolvePath reads back.
    EXPECT_EQ(ResolvePath(base, RelativePath(base, dir.filePath("Data/x.pjk"))),
              dir.filePath("Data/x.pjk"));
}

// FileExists is true for folders too and false for an empty path. LongPath fixes the case of each
// existing part and keeps a missing tail as given, so "sub/none/x" becomes "Sub/none/x".
TEST(FileSystem, ExistsTempFolderLongPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("Sub/File.txt"));
    EXPECT_TRUE(FileExists(dir.filePath("Sub/File.txt")));
    EXPECT_TRUE(FileExists(dir.filePath("Sub")));
    EXPECT_FALSE(FileExists(dir.filePath("Sub/none.txt")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(TempFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    EXPECT_EQ(LongPath(dir.filePath("sub/file.TXT")), dir.filePath("Sub/File.txt"));
    EXPECT_EQ(LongPath(dir.filePath("sub/none/x")), dir.filePath("Sub/none/x"));
    EXPECT_EQ(ShortPath(dir.filePath("none")), "");
}

// The pattern matches regardless of case, so "*.txt" also removes "B.TXT". It acts only in the
// named folder, so "sub/inner.txt" survives.
TEST(FileSystem, DeleteFilesByPattern) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext", ".hidden", "sub/inner.txt"}) {
        Touch(dir.filePath(name));
    }
    EXPECT_TRUE(DeleteFiles(dir.filePath("*.txt")));
    EXPECT_FALSE(FileExists(dir.filePath("a.txt")));
    EXPECT_FALSE(FileExists(dir.filePath("B.TXT")));
    EXPECT_TRUE(FileExists(dir.filePath("c.dat")));
    EXPECT_TRUE(FileExists(dir.filePath("sub/inner.txt")));

    // Empty text, a bare pattern with no folder, a pattern at the root, and a folder with no
    // pattern are all refused.
    EXPECT_FALSE(DeleteFiles(""));
    EXPECT_FALSE(DeleteFiles("*.*"));
    EXPECT_FALSE(DeleteFiles("/*.*"));
    EXPECT_FALSE(DeleteFiles(dir.filePath("sub/")));

    EXPECT_TRUE(DeleteFiles(dir.filePath("*.*")));
    // The check counts hidden entries and folders, so "*.*" must also have removed "noext",
    // ".hidden" and the "sub" folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // A folder that does not exist still counts as success.
    EXPECT_TRUE(DeleteFiles(dir.filePath("gone/*.*")));
}

TEST(SystemUtils, RunAndWaitAndPause) {
    // The exit code of the program comes back, and the quoted argument reaches sh as one argument.
    // A program that cannot start, or an empty command, gives -1.
    EXPECT_EQ(RunAndWait("sh -c \"exit 3\""), 3);
    EXPECT_EQ(RunAndWait("/nonexistent/program --x"), -1);
    EXPECT_EQ(RunAndWait(""), -1);
    QElapsedTimer timer;
    timer.start();
    Pause(0.05);
    // The check allows 45 ms rather than 50 to absorb timer granularity.
    EXPECT_GE(timer.elapsed(), 45);
    // A negative time is only checked to return rather than hang.
    Pause(-1);
    EXPECT_FALSE(ShellOpen(""));
}

// Stands in for the desktop's opener, so the tests start no program.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Every URL handed to Open, in call order.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this slot by its name "Open", so it needs Q_OBJECT and the moc
    // include at the end of the file.
    void Open(const QUrl& url) { urls << url; }
};

// A relative name is looked up inside the given folder. A missing file returns false and hands
// nothing to the opener. An https address is passed through without any file check.
TEST(SystemUtils, ShellOpenHandsOverExistingFilesAndAddressesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("docs/a b.pdf"));
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    QDesktopServices::setUrlHandler("https", &opened, "Open");
    EXPECT_TRUE(ShellOpen(dir.filePath("docs/a b.pdf")));
    EXPECT_TRUE(ShellOpen("a b.pdf", "", dir.filePath("docs")));
    // A missing document fails, so a caller can try it in another folder.
    EXPECT_FALSE(ShellOpen(dir.filePath("docs/missing.pdf")));
    EXPECT_FALSE(ShellOpen("missing.pdf", "", dir.filePath("docs")));
    // The document is in "docs", not the temporary root, so this lookup fails.
    EXPECT_FALSE(ShellOpen("a b.pdf", "", dir.path()));
    EXPECT_TRUE(ShellOpen("https://example.org/doc.pdf"));
    // The handlers are unset while `opened` still exists, so none is left pointing at a destroyed
    // object.
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    const QUrl file = QUrl::fromLocalFile(dir.filePath("docs/a b.pdf"));
    // Exactly three URLs means none of the failing calls reached the opener. fromLocalFile encodes
    // the space in "a b.pdf".
    EXPECT_EQ(opened.urls, (QList<QUrl>{file, file, QUrl("https://example.org/doc.pdf")}));
}

// The first call on a column sorts it descending, a repeat on the same column switches to
// ascending, and a new column starts descending again. The header's sort indicator follows each
// call.
TEST(SortGridByColumn, SameColumnSwitchesOtherColumnSortsDescending) {
    QTableWidget grid(3, 2);
    const int numbers[] = {10, 9, 100};
    for (int row = 0; row < 3; ++row) {
        auto* number = new QTableWidgetItem;
        // The numbers are stored as int data rather than text, so 100 sorts above 10 and 9.
        number->setData(Qt::DisplayRole, numbers[row]);
        grid.setItem(row, 0, number);
        grid.setItem(row, 1, new QTableWidgetItem(QString(QChar('a' + row))));
    }
    // Reads the displayed texts of one column after each sort.
    auto column = [&](int c) {
        QStringList values;
        for (int row = 0; row < 3; ++row) {
            values << grid.item(row, c)->text();
        }
        return values;
    };
    EXPECT_EQ(SortGridByColumn(&grid, 0), SortDirection::Descending);
    EXPECT_EQ(column(0), (QStringList{"100", "10", "9"}));  // by number, not by text
    EXPECT_EQ(SortGridByColumn(&grid, 0), SortDirection::Ascending);
    EXPECT_EQ(column(0), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(SortGridByColumn(&grid, 1), SortDirection::Descending);
    EXPECT_EQ(column(1), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // An unknown column and a null grid both return without sorting.
    EXPECT_EQ(SortGridByColumn(&grid, 5), SortDirection::Descending);  // no such column
    EXPECT_EQ(SortGridByColumn(nullptr, 0), SortDirection::Descending);
}

}  // namespace

#include "PathUtilsTest.moc"
