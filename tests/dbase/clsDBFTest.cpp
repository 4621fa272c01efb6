// The dBase reader: tables GDAL wrote, code pages, and damaged files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "DbfFixtures.h"
#include "mapview/dbase/clsDBF.h"

using namespace korvalen;
using namespace korvalen::test;

namespace {

// Each test gets its own temporary folder; Path names a file inside it.
class DbfReader : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// Shared by several tests: a numeric CODE key and a text DESCR over three rows. Code 7 is row
// index 1.
const std::vector<RawField> kCodeFields = {{"CODE", 'N', 5, 0}, {"DESCR", 'C', 12, 0}};
const std::vector<std::vector<std::string>> kCodeRows = {
    {"3", "Water"}, {"7", "Forest"}, {"12", "Urban"}};

// Reads one field of every record as text, in record order, through Text.
std::vector<QString> Column(const clsDBF& table, int field) {
    std::vector<QString> values;
    for (std::int64_t row = 0; row < table.RecordCount(); ++row) {
        values.push_back(table.Text(row, field));
    }
    return values;
}

}  // namespace

// The table GDAL writes must open, report CODE as its key field, and give all five descriptions in
// order.
TEST_F(DbfReader, FindsRecordsOfATableGdalWrote) {
    const QString path = Path(QStringLiteral("landuse.dbf"));
    ASSERT_TRUE(WriteWithGdal(path, {{"CODE", "Integer", 6, 0}, {"DESCR", "String", 20, 0}},
                              {{"3", "Water"},
                               {"7", "Forest"},
                               {"-2", "Unknown"},
                               {"7", "Second forest"},
                               {"", "No code"}}));
    clsDBF table;
    ASSERT_TRUE(table.OpenDBF(path)) << table.Message().toStdString();
    EXPECT_TRUE(table.Opened());
    EXPECT_EQ(table.file(), path);
    EXPECT_EQ(table.KeyField(), QStringLiteral("CODE"));
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(Column(table, 1),
              (std::vector<QString>{"Water", "Forest", "Unknown", "Second forest", "No code"}));

    struct Case {
        std::int64_t value;
        std::vector<std::int64_t> rows;
    };
    // Find returns every matching row in row order: 7 is at rows 1 and 3. The row with an empty
    // code does not match 0, so a blank key counts as no number rather than zero.
    for (const Case& c : std::vector<Case>{{7, {1, 3}}, {3, {0}}, {-2, {2}}, {0, {}}, {8, {}}}) {
        EXPECT_EQ(table.Find(c.value), c.rows) << c.value;
    }
    // The first of the matches is row 1, so this reads "Forest" and not "Second forest".
    EXPECT_EQ(table.Text(table.Find(7).front(), 1), QStringLiteral("Forest"));
}

// OpenDBF without an argument uses the file given to setFile. Opening a table that is already open
// fails. After CloseDBF, Find and Text give empty results, and the remembered file can be opened
// again.
TEST_F(DbfReader, OpensOnlyOnceAndClosesAgain) {
    const QString path = Path(QStringLiteral("codes.dbf"));
    WriteBytes(path, MakeDbf(kCodeFields, kCodeRows));
    clsDBF table;
    table.setFile(path);
    ASSERT_TRUE(table.OpenDBF());
    EXPECT_FALSE(table.OpenDBF(path));  // already open
    table.CloseDBF();
    EXPECT_FALSE(table.Opened());
    EXPECT_TRUE(table.Find(7).empty());
    EXPECT_EQ(table.Text(0, 0), QString());
    EXPECT_TRUE(table.OpenDBF());
}

// The keys here sit in a character field. Row 0 is marked deleted, and Find(7) passes over it.
TEST_F(DbfReader, FindPassesOverDeletedRecordsAndKeysThatAreNoWholeNumber) {
    const QString path = Path(QStringLiteral("keys.dbf"));
    WriteBytes(path, MakeDbf({{"KEY", 'C', 6, 0}, {"DESCR", 'C', 8, 0}}, {{"*7", "deleted"},
                                                                          {"007", "padded"},
                                                                          {"7.5", "half"},
                                                                          {"seven", "word"},
                                                                          {"  7 ", "blanks"},
                                                                          {"1e1", "ten"}}));
    clsDBF table;
    ASSERT_TRUE(table.OpenDBF(path));
    EXPECT_TRUE(table.Deleted(0));
    // "007" and "  7 " both count as 7, so leading zeros and surrounding blanks are accepted.
    // "7.5" and "seven" are no whole number. Find(8) finding nothing shows that 7.5 is not
    // rounded.
    EXPECT_EQ(table.Find(7), (std::vector<std::int64_t>{1, 4}));
    // "1e1" matches 10, so a key in exponent form is read as its whole value.
    EXPECT_EQ(table.Find(10), (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(table.Find(8).empty());
}

// Each case writes a one-field table with the given language byte and an optional .cpg beside it.
// CodePage reports the page that was chosen. A readable .cpg wins over the language byte. With
// neither, 1252 is used, and an unreadable .cpg still lets the table open.
TEST_F(DbfReader, DecodesTextByTheCodePageOfTheTable) {
    struct Case {
        const char* what;
        unsigned char ldid;
        const char* cpg;  // nullptr: no .cpg file
        std::string bytes;
        QString text;
        int codePage;
    };
    const std::vector<Case> cases = {
        {"Windows-1252 language byte", 0x57, nullptr, "caf\xE9 \x80", QStringLiteral("café €"),
         1252},
        {"DOS 437 language byte", 0x01, nullptr, "caf\x82", QStringLiteral("café"), 437},
        {"DOS 850 language byte", 0x02, nullptr, "\x90", QStringLiteral("É"), 850},
        {"no language byte", 0x00, nullptr, "\x80\x81", QString::fromUtf16(u"€\u0081"), 1252},
        {"UTF-8 .cpg", 0x00, "UTF-8", "caf\xC3\xA9", QStringLiteral("café"), 65001},
        {".cpg over the language byte", 0x01, "1252", "caf\xE9", QStringLiteral("café"), 1252},
        {"ISO 8859-1 .cpg", 0x00, "8859_1", "\x80", QString(QChar(0x80)), 28591},
        {"unreadable .cpg", 0x57, "nonsense", "\xE9", QStringLiteral("é"), 1252},
    };
    for (const Case& c : cases) {
        const QString path = Path(QStringLiteral("text.dbf"));
        WriteBytes(path, MakeDbf({{"NAME", 'C', 8, 0}}, {{c.bytes}}, c.ldid));
        // Every case uses the same file names, so the previous case's .cpg must go first, or it
        // would decide the code page.
        QFile::remove(Path(QStringLiteral("text.cpg")));
        if (c.cpg != nullptr) {
            WriteBytes(Path(QStringLiteral("text.cpg")), c.cpg);
        }
        clsDBF table;
        ASSERT_TRUE(table.OpenDBF(path)) << c.what;
        EXPECT_EQ(table.CodePage(), c.codePage) << c.what;
        EXPECT_EQ(table.Text(0, 0), c.text) << c.what;
    }
}

// ID is a four-byte binary 'I' field, VALUE a numeric field with two decimals, and DESCR a text
// field.
TEST_F(DbfReader, ReadsTheNumberKinds) {
    std::string bytes = MakeDbf({{"ID", 'I', 4, 0}, {"VALUE", 'N', 8, 2}, {"DESCR", 'C', 4, 0}},
                                {{"", "-12.50", "a"}, {"", "*****", "b"}});
    // Binary whole numbers: 300 and -1 in the 'I' cells.
    const std::size_t first = 32 + 3 * 32 + 1 + 1;
    // A record is its deletion flag plus the widths 4 + 8 + 4, which is 17 bytes. The second ID
    // cell is therefore 17 bytes further on.
    const std::size_t record = 1 + 4 + 8 + 4;
    bytes.replace(first, 4, std::string("\x2C\x01\x00\x00", 4));
    bytes.replace(first + record, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    const QString path = Path(QStringLiteral("numbers.dbf"));
    WriteBytes(path, bytes);
    clsDBF table;
    ASSERT_TRUE(table.OpenDBF(path));
    // An 'I' cell reads as decimal text, and Find matches binary keys as it does text ones.
    EXPECT_EQ(table.Text(0, 0), QStringLiteral("300"));
    EXPECT_EQ(table.Find(300), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(table.Find(-1), (std::vector<std::int64_t>{1}));
    // Number parses "-12.50" to -12.5. A cell of asterisks gives nullopt, and so does a text
    // field.
    EXPECT_EQ(table.Number(0, 1), -12.5);
    EXPECT_EQ(table.Number(1, 1), std::nullopt);
    EXPECT_EQ(table.Number(0, 2), std::nullopt);
}

// Damaged tables give the records that can be read, or stay closed with the reason.
TEST_F(DbfReader, DamagedTablesGiveWhatCanBeReadOrAReason) {
    // Each case damages a copy of an intact table with three records and two fields. It then
    // checks whether the table opens, which counts survive and which DbfProblem is reported, with
    // Message empty exactly when there is none.
    const std::string good = MakeDbf(kCodeFields, kCodeRows);
    // 97 bytes: the 32-byte file header, two 32-byte descriptors and the terminator byte.
    const std::size_t header = 32 + 2 * 32 + 1;
    // setU16 and setU32 write low byte first. The cases use offset 4 for the record count, 8 for
    // the header length and 10 for the record length.
    const auto setU16 = [](std::string& b, std::size_t at, unsigned v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    const auto setU32 = [](std::string& b, std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) {
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool opens;
        std::int64_t records;
        int fields;
        DbfProblem problem;
    };
    // Broken sizes in the header give NotATable. An unusable first field gives NoFields. A bad
    // later field is dropped and the table opens with one field. Byte 16 of a descriptor, at 32 +
    // 16 or 64 + 16, is its width.
    const std::vector<Case> cases = {
        {"intact", [](std::string&) {}, true, 3, 2, DbfProblem::None},
        {"empty file", [](std::string& b) { b.clear(); }, false, 0, 0, DbfProblem::NotATable},
        {"shorter than a header", [](std::string& b) { b.resize(20); }, false, 0, 0,
         DbfProblem::NotATable},
        {"header length past the end", [&](std::string& b) { setU16(b, 8, 60000); }, false, 0, 0,
         DbfProblem::NotATable},
        {"header length too small", [&](std::string& b) { setU16(b, 8, 10); }, false, 0, 0,
         DbfProblem::NotATable},
        {"record length zero", [&](std::string& b) { setU16(b, 10, 0); }, false, 0, 0,
         DbfProblem::NotATable},
        {"first field wider than the record", [&](std::string& b) { b[32 + 16] = '\x40'; }, false,
         0, 0, DbfProblem::NoFields},
        {"no descriptor before the terminator", [&](std::string& b) { b[32] = '\x0D'; }, false, 0,
         0, DbfProblem::NoFields},
        {"second field past the record", [&](std::string& b) { b[64 + 16] = '\x30'; }, true, 3, 1,
         DbfProblem::FieldsDropped},
        {"second field without width", [&](std::string& b) { b[64 + 16] = '\0'; }, true, 3, 1,
         DbfProblem::FieldsDropped},
        {"count above the records", [&](std::string& b) { setU32(b, 4, 9); }, true, 3, 2,
         DbfProblem::RecordsDropped},
        {"absurd count", [&](std::string& b) { setU32(b, 4, 0xFFFFFFFFu); }, true, 3, 2,
         DbfProblem::RecordsDropped},
        {"count below the records", [&](std::string& b) { setU32(b, 4, 1); }, true, 1, 2,
         DbfProblem::None},
        {"last record cut short", [](std::string& b) { b.resize(b.size() - 5); }, true, 2, 2,
         DbfProblem::RecordsDropped},
        {"no end-of-file byte", [](std::string& b) { b.pop_back(); }, true, 3, 2, DbfProblem::None},
        {"only the header", [&](std::string& b) { b.resize(header); }, true, 0, 2,
         DbfProblem::RecordsDropped},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const QString path = Path(QStringLiteral("damaged.dbf"));
        WriteBytes(path, bytes);
        clsDBF table;
        EXPECT_EQ(table.OpenDBF(path), c.opens) << c.what;
        EXPECT_EQ(table.Opened(), c.opens) << c.what;
        EXPECT_EQ(table.RecordCount(), c.records) << c.what;
        EXPECT_EQ(table.FieldCount(), c.fields) << c.what;
        EXPECT_EQ(table.Problem(), c.problem) << c.what;
        EXPECT_EQ(table.Message().isEmpty(), c.problem == DbfProblem::None) << c.what;
        // Every cell within the counts reads; the ones beyond give nothing.
        for (std::int64_t row = -1; row <= table.RecordCount(); ++row) {
            for (int field = -1; field <= table.FieldCount(); ++field) {
                table.Text(row, field);
                table.Number(row, field);
            }
        }
        EXPECT_EQ(table.Text(table.RecordCount(), 0), QString()) << c.what;
        // Whenever at least two records survive, code 7 is still found at row 1.
        if (c.opens && c.records >= 2) {
            EXPECT_EQ(table.Find(7), (std::vector<std::int64_t>{1})) << c.what;
        }
    }
}

// A missing file, a folder and an empty name all give Unreadable. Find on such a closed table
// gives nothing.
TEST_F(DbfReader, FilesThatAreNoTablesStayClosed) {
    struct Case {
        const char* what;
        QString path;
    };
    WriteBytes(Path(QStringLiteral("text.dbf")), "This is not a table, though it is long enough.");
    const std::vector<Case> cases = {
        {"missing file", Path(QStringLiteral("missing.dbf"))},
        {"folder", dir_.path()},
        {"no name", QString()},
    };
    for (const Case& c : cases) {
        clsDBF table;
        EXPECT_FALSE(table.OpenDBF(c.path)) << c.what;
        EXPECT_EQ(table.Problem(), DbfProblem::Unreadable) << c.what;
        EXPECT_TRUE(table.Find(0).empty()) << c.what;
    }
    clsDBF text;
    // A file that can be read but is no table gives NotATable rather than Unreadable.
    EXPECT_FALSE(text.OpenDBF(Path(QStringLiteral("text.dbf"))));
    EXPECT_EQ(text.Problem(), DbfProblem::NotATable);
}

// Text fields past 255 bytes keep the high byte of their width in the decimals byte.
TEST_F(DbfReader, ReadsTextFieldsWiderThanAByte) {
    // The width of 300 is stored as a low byte of 44 plus a decimals byte of 1: 1 * 256 + 44 =
    // 300.
    const std::string text(280, 'w');
    const QString path = Path(QStringLiteral("wide.dbf"));
    WriteBytes(path, MakeDbf({{"NOTE", 'C', 300, 1}, {"CODE", 'N', 3, 0}}, {{text, "5"}}));
    clsDBF table;
    ASSERT_TRUE(table.OpenDBF(path)) << table.Message().toStdString();
    // The second field must start after all 300 bytes of the first. Only then does Number(0, 1)
    // read 5.
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.Fields()[0].width, 300);
    EXPECT_EQ(table.Text(0, 0), QString::fromStdString(text));
    EXPECT_EQ(table.Number(0, 1), 5.0);
}
