// The export of features' attributes, read back by GDAL and by our reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <gdal.h>
#include <ogr_api.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <limits>

#include "DbfFixtures.h"
#include "engine/MapLayer.h"
#include "foundation/ScriptedInteraction.h"
#include "foundation/Texts.h"
#include "mapview/dbase/ExportDbase.h"
#include "mapview/dbase/clsDBF.h"
#include "mapview/dbase/clsDBFCreate.h"
#include "project/ProjectDocument.h"

using namespace korvalen;
using namespace korvalen::test;

namespace {

// A point shapefile of `count` points written by GDAL; its .dbf is then replaced by `dbf`.
QString PointLayer(const QString& folder, const QString& stem, int count, const std::string& dbf) {
    // The .shp path in folder; the GDAL dataset is created from it.
    const QString path = QDir(folder).filePath(stem + QStringLiteral(".shp"));
    GDALAllRegister();
    GDALDatasetH data =
        GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0,
                   0, GDT_Unknown, nullptr);
    // A layer with no attribute fields; point i sits at (i, i).
    OGRLayerH layer = GDALDatasetCreateLayer(data, "points", nullptr, wkbPoint, nullptr);
    for (int i = 0; i < count; ++i) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
        OGR_G_SetPoint_2D(point, 0, i, i);
        OGR_F_SetGeometryDirectly(feature, point);
        EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
        OGR_F_Destroy(feature);
    }
    GDALClose(data);
    // Replacing the .dbf after closing makes the hand-made table the layer's attributes, one
    // record per point.
    WriteBytes(QDir(folder).filePath(stem + QStringLiteral(".dbf")), dbf);
    return path;
}

// Each test gets its own temporary folder, removed with the fixture.
class Export : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

}  // namespace

// Three features picked in the order 2, 0, 3: the table holds them in that order, with the
// layer's fields, widths and values, read the same by GDAL.
TEST_F(Export, WritesTheRecordsInSelectionOrderAsGdalReadsThem) {
    // Character, two number, date and logical fields. The second name holds the bytes 0x96 and
    // 0xED, read back below as "–" and "í"; Olot has a blank POP and "?" in CAPITAL.
    const std::string dbf = MakeDbf({{"NAME", 'C', 30, 0},
                                     {"POP", 'N', 10, 0},
                                     {"AREA_KM2", 'N', 12, 3},
                                     {"FOUNDED", 'D', 8, 0},
                                     {"CAPITAL", 'L', 1, 0}},
                                    {{"Girona", "101852", "39.100", "19870412", "T"},
                                     {"Sant Feliu \x96 Gu\xEDxols", "22000", "16.230", "", "F"},
                                     {"Olot", "", "29.100", "20000101", "?"},
                                     {"Figueres", "-45", "19.300", "19991231", "F"}},
                                    0x57);
    // Four points, one per record of the table.
    const QString layerPath = PointLayer(dir_.path(), QStringLiteral("towns"), 4, dbf);
    engine::MapLayer layer(layerPath.toStdString());
    ASSERT_TRUE(layer.Valid());
    const QString out = Path(QStringLiteral("selection.dbf"));
    // Indices 2, 0 and 3 pick Olot, Girona and Figueres, in that order.
    ASSERT_TRUE(WriteDbase(layer.RecordsAt({2, 0, 3}), out));

    const GdalTable table = ReadWithGdal(out);
    ASSERT_TRUE(table.opened);
    struct FieldCase {
        const char* name;
        const char* type;
        int width;
        int precision;
    };
    // GDAL reports the N(10,0) field as Integer64 and the logical field as a one-character String.
    const std::vector<FieldCase> fields = {
        {"NAME", "String", 30, 0},
        {"POP", "Integer64", 10, 0},
        {"AREA_KM2", "Real", 12, 3},
        {"FOUNDED", "Date", 10, 0},  // GDAL gives dates its width of YYYY/MM/DD
        {"CAPITAL", "String", 1, 0}};
    ASSERT_EQ(table.fields.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(table.fields[i].name, fields[i].name);
        EXPECT_EQ(table.fields[i].type, fields[i].type) << fields[i].name;
        EXPECT_EQ(table.fields[i].width, fields[i].width) << fields[i].name;
        EXPECT_EQ(table.fields[i].precision, fields[i].precision) << fields[i].name;
    }
    // AREA_KM2 is compared as 15-digit text, so "39.100" appears as "39.1"; Olot's "?" logical and
    // its blank POP both read as "".
    const std::vector<std::vector<std::string>> rows = {
        {"Olot", "", "29.1", "2000/01/01", ""},
        {"Girona", "101852", "39.1", "1987/04/12", "T"},
        {"Figueres", "-45", "19.3", "1999/12/31", "F"}};
    EXPECT_EQ(table.rows, rows);

    // The logical field and the Windows-1252 text, through our own reader.
    clsDBF back;
    ASSERT_TRUE(back.OpenDBF(out));
    // Our reader keeps the stored date width of 8, where GDAL reports 10.
    EXPECT_EQ(back.Fields()[3].width, 8);
    EXPECT_EQ(back.Fields()[4].type, 'L');
    // Record 1 is Girona and field 4 is CAPITAL.
    EXPECT_EQ(back.Text(1, 4), QStringLiteral("T"));
    // Overwrites the same file with only record 1, whose name is not plain ASCII.
    ASSERT_TRUE(WriteDbase(layer.RecordsAt({1}), out));
    clsDBF second;
    ASSERT_TRUE(second.OpenDBF(out));
    EXPECT_EQ(second.Text(0, 0), QStringLiteral("Sant Feliu – Guíxols"));
    EXPECT_EQ(ReadWithGdal(out).rows.at(0).at(0), "Sant Feliu – Guíxols");
}

// Names cut to 10 characters, kept apart when they meet; other engine types become text.
TEST_F(Export, CutsNamesAndWritesOtherTypesAsText) {
    // A GeoPackage source, so names longer than 10 characters and field subtypes reach the export.
    const QString source = Path(QStringLiteral("long.gpkg"));
    GDALAllRegister();
    GDALDatasetH data =
        GDALCreate(GDALGetDriverByName("GPKG"), QFile::encodeName(source).constData(), 0, 0, 0,
                   GDT_Unknown, nullptr);
    ASSERT_NE(data, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(data, "long", nullptr, wkbPoint, nullptr);
    const auto addField = [&](const char* name, OGRFieldType type, OGRFieldSubType subType) {
        OGRFieldDefnH field = OGR_Fld_Create(name, type);
        OGR_Fld_SetSubType(field, subType);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
    };
    // The first two names share their first ten characters, so cutting makes them meet.
    addField("LONGFIELDNAME", OFTString, OFSTNone);
    addField("LONGFIELDNAME2", OFTString, OFSTNone);
    addField("SMALL", OFTInteger, OFSTInt16);
    addField("FLAG", OFTInteger, OFSTBoolean);
    addField("BIG", OFTInteger64, OFSTNone);
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
    OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
    OGR_G_SetPoint_2D(point, 0, 1, 2);
    OGR_F_SetGeometryDirectly(feature, point);
    OGR_F_SetFieldString(feature, 0, "first");
    OGR_F_SetFieldString(feature, 1, "second");
    OGR_F_SetFieldInteger(feature, 2, -12);
    OGR_F_SetFieldInteger(feature, 3, 1);
    OGR_F_SetFieldInteger64(feature, 4, -12345678901234567LL);
    ASSERT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
    OGR_F_Destroy(feature);
    GDALClose(data);

    engine::MapLayer source_layer(source.toStdString());
    ASSERT_TRUE(source_layer.Valid());
    const QString out = Path(QStringLiteral("long.dbf"));
    ASSERT_TRUE(WriteDbase(source_layer.Records(), out));
    const GdalTable table = ReadWithGdal(out);
    std::vector<std::string> names;
    std::vector<std::string> types;
    for (const GdalField& f : table.fields) {
        names.push_back(f.name);
        types.push_back(f.type);
    }
    // The second name is cut to eight characters so its suffix fits in ten.
    EXPECT_EQ(names,
              (std::vector<std::string>{"LONGFIELDN", "LONGFIEL_1", "SMALL", "FLAG", "BIG"}));
    // SMALL becomes text holding "-12"; FLAG is written as a logical field, which GDAL reports as
    // a String holding "T" and our reader as type 'L'.
    EXPECT_EQ(types,
              (std::vector<std::string>{"String", "String", "String", "String", "Integer64"}));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0],
              (std::vector<std::string>{"first", "second", "-12", "T", "-12345678901234567"}));
    clsDBF back;
    ASSERT_TRUE(back.OpenDBF(out));
    EXPECT_EQ(back.Fields()[3].type, 'L');
}

TEST(DbaseFieldNames, AreCutAndKeptApart) {
    struct Case {
        std::vector<std::string> fields;
        QStringList names;
    };
    // The cases: short names pass unchanged; a clash gets _1, _2 even across letter case
    // ("longfiel_2" keeps its own case); in the fourth, "ABCDEFGHIJK" cut to "ABCDEFGHIJ" clashes
    // and becomes "ABCDEFGH_1", which pushes the given "ABCDEFGH_1" to _2; empty names become
    // FIELD, FIELD_1; characters with no single-byte form become "?".
    const std::vector<Case> cases = {
        {{"NAME", "POP"}, {"NAME", "POP"}},
        {{"LONGFIELDNAME"}, {"LONGFIELDN"}},
        {{"LONGFIELDNAME", "LONGFIELDNAME2", "longfieldnameX"},
         {"LONGFIELDN", "LONGFIEL_1", "longfiel_2"}},
        {{"ABCDEFGHIJ", "ABCDEFGHIJK", "ABCDEFGH_1"}, {"ABCDEFGHIJ", "ABCDEFGH_1", "ABCDEFGH_2"}},
        {{"", ""}, {"FIELD", "FIELD_1"}},
        {{"Població_de_dret"}, {QStringLiteral("Població_d")}},
        {{"Ωmega", "Σmega"}, {"?mega", "?mega_1"}},
    };
    for (const Case& c : cases) {
        std::vector<engine::FieldInfo> infos;
        for (const std::string& name : c.fields) {
            // Every field is String of width 10, so only the names differ.
            infos.push_back({name, engine::FieldType::String, 10, 0});
        }
        EXPECT_EQ(DbaseFieldNames(engine::TableDesc(infos, 65001)), c.names) << c.fields.front();
    }
}

TEST(DbaseTypes, FollowTheEngineTypes) {
    struct Case {
        engine::FieldType engine;
        int dbase;
    };
    // Engine Integer maps to text, while Long maps to DbfLong.
    for (const Case& c : std::vector<Case>{{engine::FieldType::Long, DbfLong},
                                           {engine::FieldType::Double, DbfDouble},
                                           {engine::FieldType::Date, DbfDate},
                                           {engine::FieldType::Boolean, DbfLogical},
                                           {engine::FieldType::Integer, DbfText},
                                           {engine::FieldType::String, DbfText}}) {
        EXPECT_EQ(DbaseTypeOf(static_cast<int>(c.engine)), c.dbase) << static_cast<int>(c.engine);
    }
}

// One value per case into a field of each kind; what the field holds afterwards, read back by
// GDAL ("" for a blank field).
TEST_F(Export, ConvertsValuesToTheFieldTypes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int type;
        int width;
        int decimals;
        engine::FieldValue value;
        std::string stored;
    };
    // Logical takes true, "no" and 0, and leaves other text and dates blank. Long rounds 2.5 to 2
    // and 3.5 to 4, trims " 12 ", and blanks words, 1e30, NaN and 12345 in width 4. Double rounds
    // to three decimals, so -0.0004 reads back "-0", and blanks infinity and NaN. Date takes Date
    // and ISO text and blanks 30 February and plain integers. Text is cut to its width, and to 254
    // when the width is 0.
    const std::vector<Case> cases = {
        {DbfLogical, 0, 0, true, "T"},
        {DbfLogical, 0, 0, std::string("no"), "F"},
        {DbfLogical, 0, 0, std::int64_t{0}, "F"},
        {DbfLogical, 0, 0, std::string("maybe"), ""},
        {DbfLogical, 0, 0, engine::Date{2020, 1, 1}, ""},
        {DbfLong, 0, 0, std::int64_t{-2147483648LL}, "-2147483648"},
        {DbfLong, 0, 0, 2.5, "2"},
        {DbfLong, 0, 0, 3.5, "4"},
        {DbfLong, 0, 0, std::string(" 12 "), "12"},
        {DbfLong, 0, 0, std::string("twelve"), ""},
        {DbfLong, 0, 0, 1e30, ""},
        {DbfLong, 0, 0, nan, ""},
        {DbfLong, 4, 0, std::int64_t{12345}, ""},
        {DbfDouble, 12, 3, 3.14159, "3.142"},
        {DbfDouble, 12, 3, -0.0004, "-0"},
        {DbfDouble, 12, 3, inf, ""},
        {DbfDouble, 12, 3, nan, ""},
        {DbfDouble, 0, -1, 0.1, "0.1"},
        {DbfDouble, 12, 3, 1.5e20, "1.5e+20"},
        {DbfDouble, 0, -1, -1e300, "-1e+300"},
        {DbfDate, 0, 0, engine::Date{2024, 3, 5}, "2024/03/05"},
        {DbfDate, 0, 0, std::string("1999-12-31"), "1999/12/31"},
        {DbfDate, 0, 0, engine::Date{2023, 2, 30}, ""},
        {DbfDate, 0, 0, std::int64_t{20240305}, ""},
        {DbfText, 5, 0, std::string("abcdefgh"), "abcde"},
        {DbfText, 8, 0, std::int64_t{42}, "42"},
        {DbfText, 12, 0, engine::Date{2024, 3, 5}, "2024-03-05"},
        {DbfText, 4, 0, std::string("Ω€é"), "?€é"},
        {DbfText, 0, 0, std::string(300, 'x'), std::string(254, 'x')},
    };
    const QString out = Path(QStringLiteral("values.dbf"));
    for (const Case& c : cases) {
        // A fresh table for each case, written over the same file.
        clsDBFCreate table;
        table.setDataBase(dir_.path());
        table.setTable(QStringLiteral("values.dbf"));
        ASSERT_TRUE(table.Create());
        // Added as "V" but set as "v" below, so the field lookup by name ignores case.
        ASSERT_TRUE(table.AddField(QStringLiteral("V"), c.type, c.width, c.decimals));
        table.AddNew();
        table.Field(QStringLiteral("v"), c.value);
        table.Update();
        ASSERT_TRUE(table.EndData());
        const GdalTable back = ReadWithGdal(out);
        ASSERT_EQ(back.rows.size(), 1u);
        EXPECT_EQ(back.rows[0][0], c.stored) << "type " << c.type << ", expected " << c.stored;
    }
}

TEST(DbaseWriter, NamesTheFolderAndTheTable) {
    struct Case {
        QString dataBase;
        QString table;
        QString folder;
        QString name;
    };
    // The folder is trimmed and loses a trailing separator, except "/" alone; the table's last
    // extension becomes "dbf", so "table" with no dot gives "tabledbf" and "t." gives "t.dbf".
    const std::vector<Case> cases = {
        {QStringLiteral("  /tmp/x/  "), QStringLiteral("out.txt"), QStringLiteral("/tmp/x"),
         QStringLiteral("out.dbf")},
        {QStringLiteral("C:\\data\\"), QStringLiteral("a.b.c"), QStringLiteral("C:\\data"),
         QStringLiteral("a.b.dbf")},
        {QStringLiteral("/"), QStringLiteral("table"), QStringLiteral("/"),
         QStringLiteral("tabledbf")},
        {QStringLiteral("/d"), QStringLiteral("t."), QStringLiteral("/d"), QStringLiteral("t.dbf")},
    };
    for (const Case& c : cases) {
        clsDBFCreate table;
        table.setDataBase(c.dataBase);
        table.setTable(c.table);
        EXPECT_EQ(table.DataBase(), c.folder) << c.dataBase.toStdString();
        EXPECT_EQ(table.Table(), c.name) << c.table.toStdString();
    }
}

TEST_F(Export, WriterRefusesWhatTheFormatCannotHold) {
    clsDBFCreate table;
    // Adding a field fails before Create.
    EXPECT_FALSE(table.AddField(QStringLiteral("A"), DbfText, 10));  // nothing created
    table.setDataBase(Path(QStringLiteral("missing")));
    table.setTable(QStringLiteral("t.dbf"));
    // A folder that does not exist is refused, and so is an empty one.
    EXPECT_FALSE(table.Create());
    table.setDataBase(QString());
    EXPECT_FALSE(table.Create());
    table.setDataBase(dir_.path());
    ASSERT_TRUE(table.Create());
    EXPECT_TRUE(table.AddField(QStringLiteral("NAME"), DbfText, 10));
    // A name differing only in case is a duplicate; empty names and the type number 3 are refused
    // too.
    EXPECT_FALSE(table.AddField(QStringLiteral("name"), DbfText, 10));
    EXPECT_FALSE(table.AddField(QString(), DbfText, 10));
    EXPECT_FALSE(table.AddField(QStringLiteral("KIND"), 3, 10));
    int added = 1;
    // Adds 254-wide fields until the record would pass 65,535 bytes; added counts NAME as 1, and
    // (65535 - 11) / 254 is 257, so 258 fields in all.
    while (table.AddField(QStringLiteral("F%1").arg(added), DbfText, 254)) {
        ++added;
    }
    // Records end at 65,535 bytes: the flag byte and NAME take 11.
    EXPECT_EQ(added, 1 + (65535 - 11) / 254);
    table.StartData();
    // No field can be added once data has started.
    EXPECT_FALSE(table.AddField(QStringLiteral("LATE"), DbfText, 10));
    table.AddNew();
    // Field(1, …) puts "x" in NAME, which Text reads back at field index 0.
    table.Field(1, std::string("x"));
    table.Update();
    ASSERT_TRUE(table.EndData());
    clsDBF back;
    ASSERT_TRUE(back.OpenDBF(Path(QStringLiteral("t.dbf"))));
    EXPECT_EQ(back.FieldCount(), added);
    EXPECT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.Text(0, 0), QStringLiteral("x"));
}

// The command as the user runs it: cancel, success, and failures that report 1716.
TEST_F(Export, ReportsFailuresAndKeepsTheEarlierFile) {
    const std::string dbf = MakeDbf({{"NAME", 'C', 10, 0}}, {{"a"}, {"b"}});
    engine::MapLayer layer(PointLayer(dir_.path(), QStringLiteral("two"), 2, dbf).toStdString());
    ASSERT_TRUE(layer.Valid());
    const QString earlier = Path(QStringLiteral("earlier.dbf"));
    // Contents that are not a table, to show success replaces them and failure leaves them alone.
    WriteBytes(earlier, "earlier contents");

    ScriptedInteraction ui;
    // No file is queued, so choosing a file cancels: both overloads return Cancelled with no
    // notice and no status.
    EXPECT_EQ(ExportDbase(layer.Records(), ui), DbaseExport::Cancelled);
    EXPECT_TRUE(ui.Notices().isEmpty());

    ProjectDocument document;
    QStringList statuses;
    QObject::connect(&document, &ProjectDocument::statusMessage,
                     [&](const QString& text, const QString& key) { statuses << text << key; });
    EXPECT_EQ(ExportDbase(layer.Records(), document, ui), DbaseExport::Cancelled);
    EXPECT_TRUE(statuses.isEmpty());
    // With a queued file the export succeeds and posts status text 1717 under the key "info".
    ui.PushFile(earlier);
    EXPECT_EQ(ExportDbase(layer.Records(), document, ui), DbaseExport::Written);
    EXPECT_TRUE(ui.Notices().isEmpty());
    EXPECT_EQ(statuses, (QStringList{GetText(1717), QStringLiteral("info")}));
    EXPECT_EQ(ReadWithGdal(earlier).rows.size(), 2u);
    // Restores the non-table contents before the failure cases.
    WriteBytes(earlier, "earlier contents");

    // A folder nobody may write to: a read-only one, or for root a read-only file system.
    QString locked = Path(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Owner read and execute only; root ignores these permissions, hence /proc instead.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0) {
        locked = QStringLiteral("/proc");
    }
    struct Case {
        const char* what;
        QString path;
        engine::Recordset records;
    };
    // A layer with features but no attribute field.
    const QString bare = Path(QStringLiteral("bare.gpkg"));
    GDALDatasetH data = GDALCreate(GDALGetDriverByName("GPKG"), QFile::encodeName(bare).constData(),
                                   0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(data, nullptr);
    OGRLayerH bareLayer = GDALDatasetCreateLayer(data, "bare", nullptr, wkbPoint, nullptr);
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(bareLayer));
    OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
    OGR_F_SetGeometryDirectly(feature, point);
    ASSERT_EQ(OGR_L_CreateFeature(bareLayer, feature), OGRERR_NONE);
    OGR_F_Destroy(feature);
    GDALClose(data);
    const engine::MapLayer fieldless(bare.toStdString());
    ASSERT_EQ(fieldless.FeatureCount(), 1u);

    // Two cases target the earlier file itself, to show a failed export does not touch it.
    const std::vector<Case> cases = {
        {"no record", earlier, layer.RecordsAt({})},
        {"no field", earlier, fieldless.Records()},
        {"missing folder", Path(QStringLiteral("missing/out.dbf")), layer.Records()},
        {"folder not writable", locked + QStringLiteral("/out.dbf"), layer.Records()},
    };
    for (const Case& c : cases) {
        // Clears the recorded notices and queues this case's file.
        ui.ClearRecords();
        ui.PushFile(c.path);
        statuses.clear();
        EXPECT_EQ(ExportDbase(c.records, document, ui), DbaseExport::Failed) << c.what;
        EXPECT_TRUE(statuses.isEmpty()) << c.what;
        // Each failure gives exactly one notice, 1716, and no status message.
        EXPECT_EQ(ui.Notices(), QStringList{GetText(1716)}) << c.what;
        EXPECT_FALSE(QFileInfo::exists(locked + QStringLiteral("/out.dbf"))) << c.what;
    }
    EXPECT_EQ(ReadBytes(earlier), "earlier contents");

    // A write cut short (here by the file-size limit) leaves the earlier file whole.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignores SIGXFSZ so passing the size limit fails the write instead of ending the process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 50;  // the table takes 88 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ui.ClearRecords();
    ui.PushFile(earlier);
    const DbaseExport cut = ExportDbase(layer.Records(), ui);
    // Restores the limit and the signal handler before any check, so a failed check cannot leave
    // them set.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(cut, DbaseExport::Failed);
    EXPECT_EQ(ui.Notices(), QStringList{GetText(1716)});
    EXPECT_EQ(ReadBytes(earlier), "earlier contents");
    // Makes sure the comparisons with text 1716 do not pass on empty text.
    EXPECT_FALSE(GetText(1716).isEmpty());
}
