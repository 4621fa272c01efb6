/*
 * Checks clsINI, which reads and edits key=value files split into [section] blocks, against the
 * raw bytes each change leaves in the file. It also checks WriteFileAtomically. A clsINI takes a
 * path and a current section, and Section switches that section. GetValue converts by the type of
 * its default, while SetValue, RemoveKey and RemoveSection change only the lines they touch. With
 * AutoFlush(false), changes wait for Flush or the destructor. The IniFile fixture gives each test
 * a new temporary folder.
 */
#include "foundation/SafeFile.h"
#include "foundation/clsINI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <sys/resource.h>
#include <csignal>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using korvalen::clsINI;

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Write replaces the whole file each time, by default the same file.pjk, so a later Write
    // stands for a change made outside clsINI.
    QString Write(const QByteArray& bytes, const QString& name = "file.pjk") {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QByteArray Bytes(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as "<missing>". No expected content equals that, so a
        // missing file fails the comparison instead of matching empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir_;
};

// As the Windows program writes them: CR LF, Windows-1252, backslash paths.
const QByteArray kWindowsProject =
    "; project\r\n"
    "[Projecte]\r\n"
    "Nom=Mapa de l'\xE0rea\r\n"
    "Versio=2.1\r\n"
    "\r\n"
    "[Capa1]\r\n"
    "fitxer=..\\data\\roads.shp\r\n"
    "Visible=1\r\n";

TEST_F(IniFile, ReadsWindowsFilesWithoutRegardToCase) {
    // Section and key names match whatever their case, while Sections and Keys give them as the
    // file spells them. Keys lists only the current section's keys, in file order.
    clsINI ini(Write(kWindowsProject), "PROJECTE");
    EXPECT_EQ(ini.GetValue("nom", ""), QString::fromUtf8("Mapa de l'àrea"));
    ini.Section("capa1");
    EXPECT_EQ(ini.GetValue("FITXER", ""), "..\\data\\roads.shp");
    EXPECT_TRUE(ini.GetValue("visible", false));
    EXPECT_EQ(ini.Sections(), (QStringList{"Projecte", "Capa1"}));
    EXPECT_EQ(ini.Keys(), (QStringList{"fitxer", "Visible"}));
}

TEST_F(IniFile, RewritesKeysInPlaceKeepingBytesAndLineEnds) {
    const QString path = Write(kWindowsProject);
    clsINI ini(path, "projecte");
    // Only the value bytes change: the key keeps its spelling Versio, the line keeps CR LF, and
    // the rest of the file is byte for byte as before.
    EXPECT_TRUE(ini.SetValue("VERSIO", 3));
    QByteArray expected = kWindowsProject;
    expected.replace("Versio=2.1", "Versio=3");
    EXPECT_EQ(Bytes(path), expected);

    EXPECT_TRUE(ini.SetValue("Autor", "Joan"));  // end of its section
    EXPECT_TRUE(ini.SetValue("Flag", true));
    // A section that does not exist yet is added at the end after a blank line, with the line ends
    // the file already uses.
    ini.Section("Nova");
    EXPECT_TRUE(ini.SetValue("x", 0.1));  // new section at the end
    expected.replace("Versio=3\r\n", "Versio=3\r\nAutor=Joan\r\nFlag=1\r\n");
    expected += "\r\n[Nova]\r\nx=0.1\r\n";
    EXPECT_EQ(Bytes(path), expected);
}

// The five bytes Windows-1252 leaves undefined read as the C1 controls of the same number and
// are written back as the same bytes, so a value holding one survives being read and saved.
TEST_F(IniFile, UndefinedWindows1252BytesSurviveAReadAndAWrite) {
    const QString path = Write("[a]\r\nk=\x81\x8D\x8F\x90\x9D\xE0\r\n");
    clsINI ini(path, "a");
    const QString value = ini.GetValue("k", "");
    EXPECT_EQ(value, QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D\u00E0"));
    EXPECT_TRUE(ini.SetValue("copy", value));
    EXPECT_EQ(Bytes(path), QByteArray("[a]\r\nk=\x81\x8D\x8F\x90\x9D\xE0\r\n"
                                      "copy=\x81\x8D\x8F\x90\x9D\xE0\r\n"));
}

TEST_F(IniFile, WritesUtf8OnlyWhenWindows1252CannotHoldTheText) {
    const QString path = Write("[a]\nk=\xE0\n");
    clsINI ini(path, "a");
    EXPECT_TRUE(ini.SetValue("e", QString::fromUtf8("€")));
    EXPECT_EQ(Bytes(path), QByteArray("[a]\nk=\xE0\ne=\x80\n"));  // LF kept, one byte each
    // Once a value has no Windows-1252 form, the whole file is rewritten in UTF-8, including the
    // lines written before. A new reader still reads both old and new values.
    EXPECT_TRUE(ini.SetValue("g", QString::fromUtf8("Ωmega")));
    EXPECT_EQ(Bytes(path), QString::fromUtf8("[a]\nk=à\ne=€\ng=Ωmega\n").toUtf8());
    clsINI again(path, "A");
    EXPECT_EQ(again.GetValue("k", ""), QString::fromUtf8("à"));
    EXPECT_EQ(again.GetValue("g", ""), QString::fromUtf8("Ωmega"));
}

// Text whose Windows-1252 bytes happen to form valid UTF-8 ("Ó»" is D3 BB, the
// UTF-8 form of "ӻ") would read back as something else; such files are
// written in UTF-8, and a byte that cannot start UTF-8 keeps Windows-1252.
TEST_F(IniFile, WrittenValuesReadBackWhateverTheirCharacters) {
    struct Case {
        const char* value;  // UTF-8
        bool singleByte;    // written in Windows-1252
    };
    const Case cases[] = {
        {"plain", true},      // ASCII
        {"àrea", true},       // "à" then ASCII: no UTF-8
        {"ESTACIÓ»", false},  // D3 BB
        {"Ã©", false},        // C3 A9, the UTF-8 form of "é"
        {"Â\u00a0", false},   // C2 A0, a no-break space
        {"«ESTACIÓ»", true},  // "«" (AB) cannot start UTF-8
        {"Ωmega", false},     // no Windows-1252 byte for "Ω"
    };
    for (const Case& c : cases) {
        // Each case starts from a removed file, so every value is written alone into a new file.
        // The last check finds the UTF-8 bytes only when the file was written in UTF-8; plain
        // ASCII is the same in both encodings.
        const QString value = QString::fromUtf8(c.value);
        const QString path = dir_.filePath("values.pjk");
        QFile::remove(path);
        ASSERT_TRUE(clsINI(path, "s").SetValue("k", value)) << c.value;
        EXPECT_EQ(clsINI(path, "s").GetValue("k", ""), value) << c.value;
        EXPECT_EQ(Bytes(path).contains(value.toUtf8()), !c.singleByte || value == "plain")
            << c.value;
    }
}

TEST_F(IniFile, ReadsUtf8WithByteOrderMark) {
    // A UTF-8 byte order mark makes the file read as UTF-8, and it does not become part of the
    // first section's name.
    clsINI ini(Write("\xEF\xBB\xBF[S]\r\nk=\xC3\xA0\r\n"), "s");
    EXPECT_EQ(ini.GetValue("k", ""), QString::fromUtf8("à"));
}

TEST_F(IniFile, LongValuesAreReadWhole) {
    const QByteArray value(1000, 'x');
    clsINI ini(Write("[s]\r\nlong=" + value + "y\r\n"), "s");
    EXPECT_EQ(ini.GetValue("long", "").size(), 1001);
    EXPECT_TRUE(ini.GetValue("long", "").endsWith('y'));
}

TEST_F(IniFile, ConversionsByTheTypeOfTheDefault) {
    clsINI ini(Write("[s]\nn=12.5abc\nempty=\nt=True\nf=false\nz=0\nw=abc\nq=\"a,b\"\n"
                     "neg=-3.7\nhalf=13.5\n"),
               "s");
    // With a double default, n gives its leading number, 12.5; with a string default, it gives its
    // whole text.
    EXPECT_DOUBLE_EQ(ini.GetValue("n", 0.0), 12.5);
    EXPECT_EQ(ini.GetValue("n", "x"), "12.5abc");
    EXPECT_EQ(ini.GetValue("n", 0), 12);  // halves go to even
    EXPECT_EQ(ini.GetValue("half", 0), 14);
    EXPECT_EQ(ini.GetValue("neg", 0), -4);
    EXPECT_DOUBLE_EQ(ini.GetValue("w", 7.0), 0.0);
    // An empty value counts as missing and gives the default, whatever the default's type.
    EXPECT_EQ(ini.GetValue("empty", "dflt"), "dflt");
    EXPECT_EQ(ini.GetValue("empty", 9), 9);
    EXPECT_EQ(ini.GetValue("missing", "dflt"), "dflt");
    EXPECT_TRUE(ini.GetValue("t", false));
    EXPECT_FALSE(ini.GetValue("f", true));
    EXPECT_FALSE(ini.GetValue("z", true));
    // A bool default takes true and false in any case, and takes a number by whether it is zero.
    EXPECT_TRUE(ini.GetValue("n", false));
    EXPECT_TRUE(ini.GetValue("w", true));  // not a flag: the default
    EXPECT_EQ(ini.GetValue("q", ""), "a,b");
    ini.Section("other");
    EXPECT_EQ(ini.GetValue("n", "dflt"), "dflt");
}

TEST_F(IniFile, MissingFileReadsDefaultsAndIsCreatedOnWrite) {
    const QString path = dir_.filePath("new.djk");
    // Reading a missing file creates nothing. The first SetValue creates the file with its section
    // and CR LF line ends.
    clsINI ini(path, "Capa");
    EXPECT_EQ(ini.GetValue("k", 5), 5);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ini.SetValue("k", 6));
    EXPECT_EQ(Bytes(path), QByteArray("[Capa]\r\nk=6\r\n"));
    // A path in a folder that does not exist, or a folder itself, reads defaults and refuses the
    // write.
    clsINI none(dir_.filePath("no/such/folder/x.pjk"), "s");
    EXPECT_EQ(none.GetValue("k", "d"), "d");
    EXPECT_FALSE(none.SetValue("k", "v"));
    clsINI folder(dir_.path(), "s");  // a folder is no file
    EXPECT_EQ(folder.GetValue("k", "d"), "d");
    EXPECT_FALSE(folder.SetValue("k", "v"));
}

TEST_F(IniFile, ValuesSurviveTheRoundTripAndCannotBreakTheFile) {
    const QString path = dir_.filePath("rt.pjk");
    clsINI ini(path, "s");
    for (const QString& value :
         {QString(" padded "), QString("\"quoted\""), QString("'x'"), QString("a=b;c")}) {
        ASSERT_TRUE(ini.SetValue("k", value));
        clsINI reader(path, "s");
        EXPECT_EQ(reader.GetValue("k", ""), value);
    }
    // Each line break in a value, CR LF counting as one, becomes a space. The value therefore
    // cannot start a new line holding a section header or a key.
    ASSERT_TRUE(ini.SetValue("k", "line1\n[evil]\r\nx=1"));
    clsINI reader(path, "s");
    EXPECT_EQ(reader.Sections(), QStringList{"s"});
    EXPECT_EQ(reader.GetValue("k", ""), "line1 [evil] x=1");
    // A key that holds = or is empty, or a section name that holds ], is refused instead of
    // writing a line that would read back differently.
    EXPECT_FALSE(ini.SetValue("bad=key", "v"));
    EXPECT_FALSE(ini.SetValue("", "v"));
    ini.Section("bad]");
    EXPECT_FALSE(ini.SetValue("k", "v"));
}

TEST_F(IniFile, FirstOfRepeatedKeysAndSectionsCounts) {
    // Keys and sections repeated in another case count as the same name. Only the first copy is
    // read and written, so a key held only by a later copy of the section reads as missing.
    const QString path = Write("[s]\nk=1\nK=2\n[S]\nk=3\nonly=4\n");
    clsINI ini(path, "s");
    EXPECT_EQ(ini.GetValue("k", 0), 1);
    EXPECT_EQ(ini.GetValue("only", 0), 0);
    EXPECT_TRUE(ini.SetValue("k", 9));
    EXPECT_EQ(Bytes(path), QByteArray("[s]\nk=9\nK=2\n[S]\nk=3\nonly=4\n"));
}

// Files of every shape (repeated and oddly cased names, comments, stray lines,
// both line ends, both encodings): setting one key changes what that key reads
// and nothing that any other key reads.
TEST_F(IniFile, SettingOneKeyLeavesEveryOtherValueAlone) {
    // The lines to draw from: headers with odd spacing, odd case or a missing ], keys with spaces,
    // quotes, empty values or non-ASCII bytes, a comment, a blank line, and lines that are
    // neither.
    const std::vector<QByteArray> lines = {
        "[s1]",        "[ S1 ]",   "[s2]",   "[S3", "k1=a",        " K1 = b ",
        "k2=\xE0rea",  "k3=\"q\"", "K2='x'", "k1=", "k3=\xC3\xA0", "k2=a=b;c",
        ";k1=comment", "",         "stray",  "=v",  "k3=\x80\x81", "k1=[s2]"};
    const QStringList values = {"",
                                "x",
                                " padded ",
                                "\"q\"",
                                QString::fromUtf8("àrea"),
                                QString::fromUtf8("ESTACIÓ»"),
                                QString::fromUtf8("Ωmega"),
                                "a=b;c"};
    const QStringList sections = {"s1", "s2", "s3"};
    const QStringList keys = {"k1", "k2", "k3"};
    // A fixed seed makes every round the same on each run, so a failure can be repeated.
    std::mt19937 random(20260301);
    const auto pick = [&random](qsizetype n) {
        return static_cast<qsizetype>(random() % static_cast<unsigned>(n));
    };
    for (int round = 0; round < 300; ++round) {
        // One file in eight starts with a UTF-8 byte order mark. Each file has 0 to 13 lines, each
        // ending in CR LF or LF at random.
        QByteArray file = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
        for (qsizetype n = pick(14); n > 0; --n) {
            file += lines[static_cast<std::size_t>(pick(static_cast<qsizetype>(lines.size())))];
            file += pick(2) == 0 ? "\r\n" : "\n";
        }
        const QString path = Write(file);
        std::map<std::pair<QString, QString>, std::optional<QString>> before;
        for (const QString& section : sections) {
            for (const QString& key : keys) {
                // Read answers nullopt for a missing key, so before also records which keys are
                // absent.
                before[{section, key}] = clsINI(path, section).Read(key);
            }
        }
        const QString section = sections[pick(3)];
        const QString key = keys[pick(3)];
        const QString value = values[pick(values.size())];
        ASSERT_TRUE(clsINI(path, section.toUpper()).SetValue(key.toUpper(), value))
            << file.toStdString();

        for (const auto& [where, old] : before) {
            const auto now = clsINI(path, where.first).Read(where.second);
            if (where == std::pair(section, key)) {
                // Setting an empty value makes the key read as absent, just as GetValue treats an
                // empty value as missing.
                EXPECT_EQ(now.value_or("<none>"), value.isEmpty() ? "<none>" : value)
                    << file.toStdString();
            } else {
                EXPECT_EQ(now, old) << file.toStdString() << " after " << section.toStdString()
                                    << "/" << key.toStdString();
            }
        }
    }
}

TEST_F(IniFile, RemoveKeysAndSections) {
    const QString path = Write("[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n");
    clsINI ini(path, "A");
    // RemoveKey answers false once the key is gone, so the second call reports that nothing was
    // removed.
    EXPECT_TRUE(ini.RemoveKey("X"));
    EXPECT_FALSE(ini.RemoveKey("X"));
    EXPECT_EQ(ini.GetValue("y", 0), 2);
    EXPECT_TRUE(ini.RemoveSection("B"));
    EXPECT_FALSE(ini.HasSection("b"));
    // Section b's header and key are gone, while the blank line before it stays with section a.
    EXPECT_EQ(Bytes(path), QByteArray("[a]\r\ny=2\r\n\r\n"));
    EXPECT_TRUE(ini.Clear());
    EXPECT_TRUE(ini.Sections().isEmpty());
}

TEST_F(IniFile, BatchedWritesWaitForFlushAndExternalChangesAreSeen) {
    const QString path = Write("[s]\nk=1\n");
    {
        clsINI ini(path, "s");
        ini.AutoFlush(false);
        ini.SetValue("a", 1);
        ini.SetValue("b", 2);
        EXPECT_EQ(ini.GetValue("b", 0), 2);
        EXPECT_EQ(Bytes(path), QByteArray("[s]\nk=1\n"));
        EXPECT_TRUE(ini.Flush());
        EXPECT_EQ(Bytes(path), QByteArray("[s]\nk=1\na=1\nb=2\n"));
        ini.SetValue("c", 3);
    }  // the destructor writes what is pending
    EXPECT_EQ(Bytes(path), QByteArray("[s]\nk=1\na=1\nb=2\nc=3\n"));

    clsINI ini(path, "s");
    EXPECT_EQ(ini.GetValue("k", 0), 1);
    // A change made outside the object is seen by the next GetValue on the same object.
    Write("[s]\nk=22222\n");
    EXPECT_EQ(ini.GetValue("k", 0), 22222);
}

TEST_F(IniFile, MovedObjectKeepsPendingChanges) {
    const QString path = dir_.filePath("moved.pjk");
    clsINI first(path, "s");
    first.AutoFlush(false);
    first.SetValue("k", 1);
    clsINI second = std::move(first);
    EXPECT_EQ(second.GetValue("k", 0), 1);
    EXPECT_TRUE(second.Flush());
    EXPECT_EQ(Bytes(path), QByteArray("[s]\r\nk=1\r\n"));
}

// A write that fails half-way (here: the file-size limit) leaves the file as it was.
TEST_F(IniFile, FailedWriteKeepsThePreviousFile) {
    const QString path = Write(kWindowsProject);
    clsINI ini(path, "Projecte");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the size limit raises SIGXFSZ, which would end the process. The signal is ignored
    // so the write fails instead, and both the limit and the handler are restored right after.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A limit of 64 bytes is less than the project file itself, so no full rewrite can complete.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.SetValue("Nom", QString(500, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(path), kWindowsProject);
    EXPECT_EQ(ini.GetValue("Nom", ""), QString::fromUtf8("Mapa de l'àrea"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"file.pjk"});
}

}  // namespace

namespace {

TEST(WriteFileAtomically, KeepsPermissionsAndFollowsLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath("real.pjk");
    ASSERT_TRUE(korvalen::WriteFileAtomically(real, "one"));
    ASSERT_TRUE(
        QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath("link.pjk");
    ASSERT_TRUE(QFile::link(real, link));
    // Writing through the link replaces the target's contents and leaves the link in place.
    EXPECT_TRUE(korvalen::WriteFileAtomically(link, "two"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "two");
    // The mask 0x7077 keeps the owner, group and other permission bits and drops the user bits,
    // which depend on who runs the test.
    EXPECT_EQ(QFile::permissions(real) & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_FALSE(korvalen::WriteFileAtomically(dir.filePath("none/x.pjk"), "x"));
    EXPECT_FALSE(korvalen::WriteFileAtomically("", "x"));
    // Only the real file and the link remain: the failed writes leave no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
