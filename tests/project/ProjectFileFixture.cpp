/*
 * Sets up and reads back the project-file tests. SetUp builds a folder "proj/data" inside the test
 * directory with three small shapefiles, a bitmap with its world file and a value grid. Project
 * text is then written beside that folder with WriteProject, or taken from FullProject, and opened
 * through the base fixture. Vector, RecordAt and Field turn a map position or a field name into
 * the object a test inspects. A miss records a test failure and hands back a shared static empty
 * object, so an assertion chain can go on without crashing. ReadKeys flattens a saved file into a
 * case-folded map so two files can be compared key by key.
 */
#include "ProjectFileFixture.h"

#include <QDir>

#include "Fixtures.h"
#include "foundation/TextEncoding.h"
#include "foundation/clsINI.h"
#include "project/ProjectDocument.h"

namespace projecttest {

using namespace korvalen;

// Walks every section and each of its keys through clsINI, lower-casing both names so comparisons
// ignore letter case. A key that reads nothing becomes an empty string. Two keys that differ only
// in case collapse into one entry, and the later one wins.
Sections ReadKeys(const QString& path) {
    Sections all;
    clsINI ini(path);
    for (const QString& section : ini.Sections()) {
        // Selects the section before asking for keys, because Keys and Read act on the current
        // section.
        ini.Section(section);
        for (const QString& key : ini.Keys()) {
            all[section.toLower()][key.toLower()] = ini.Read(key).value_or(QString());
        }
    }
    return all;
}

void ProjectFileTest::SetUp() {
    // The base SetUp runs first because it provides dir_, which File and the mkpath call below
    // rely on.
    ProjectTestBase::SetUp();
    // One mkpath call creates both "proj" and "proj/data"; ASSERT stops the setup if the folders
    // cannot be made.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("proj/data")));
    data_ = File(QStringLiteral("proj/data"));
    // Four 50 by 50 squares that tile 0..100 on both axes. KIND C occurs twice (north and far), so
    // a value map meets a repeated value, and AREA runs 10, 20, 30, 50.
    ASSERT_TRUE(WriteVector(
        data_ + QStringLiteral("/zones.shp"), "ESRI Shapefile", {"NAME:S", "AREA:R", "KIND:S"},
        {{"POLYGON ((0 0, 50 0, 50 50, 0 50, 0 0))", {"west", "10", "A"}},
         {"POLYGON ((50 0, 100 0, 100 50, 50 50, 50 0))", {"east", "20", "B"}},
         {"POLYGON ((0 50, 50 50, 50 100, 0 100, 0 50))", {"north", "30", "C"}},
         {"POLYGON ((50 50, 100 50, 100 100, 50 100, 50 50))", {"far", "50", "C"}}}));
    // Two diagonals crossing the same 100 by 100 square, both with LEN 141.
    ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/roads.shp"), "ESRI Shapefile",
                            {"NAME:S", "LEN:R"},
                            {{"LINESTRING (0 0, 100 100)", {"a", "141"}},
                             {"LINESTRING (100 0, 0 100)", {"b", "141"}}}));
    // Two points, one in the west square and one in the far square, with POP 100 and 2500.
    ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/towns.shp"), "ESRI Shapefile",
                            {"NAME:S", "POP:R"},
                            {{"POINT (10 10)", {"x", "100"}}, {"POINT (60 70)", {"y", "2500"}}}));
    // A 4 by 3 bitmap whose 12 pixels all hold the value 7.
    ASSERT_TRUE(WriteBmp(data_ + QStringLiteral("/relief.bmp"), 4, 3,
                         std::vector<std::uint8_t>(12, 7), true));
    // The world file sits beside the bitmap under the same name with the .bpw extension, which
    // gives the picture its map coordinates.
    ASSERT_TRUE(WriteWorldFile(data_ + QStringLiteral("/relief.bpw"), 25, 12.5, 62.5));
    // The value grid has the same 4 by 3 shape as the bitmap, with one value for each of its 12
    // cells; FullProject's raster section names it through DATFile.
    ASSERT_TRUE(WriteGrid(data_ + QStringLiteral("/heights.dat"), 4, 3, 0, 0, 25,
                          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Only a path is set here; the tests that save write the file.
    project_ = File(QStringLiteral("proj/view.pjk"));
}

// Returns the full path even when the write fails. EXPECT rather than ASSERT records the failure
// and lets the caller go on with the path.
QString ProjectFileTest::WriteProject(const QString& name, const QStringList& lines,
                                      bool windows1252) {
    const QString path = File(QStringLiteral("proj/") + name);
    // Every line ends in CR LF, the last one included: {"a", "b"} becomes "a\r\nb\r\n".
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    EXPECT_TRUE(WriteText(path, windows1252 ? *EncodeWindows1252(text) : text.toUtf8()));
    return path;
}

engine::MapLayer* ProjectFileTest::Vector(int position) {
    // One static empty layer is shared by every miss, so callers can dereference the result
    // without checking it first.
    static engine::MapLayer none;
    // The cast gives null for layers that are not MapLayer, such as the image layer of a raster
    // section, and for a null item.
    auto* layer = dynamic_cast<engine::MapLayer*>(map_->Layers().Item(std::size_t(position)));
    if (layer == nullptr) {
        ADD_FAILURE() << "no vector layer at " << position;
        return &none;
    }
    return layer;
}

const LayerRecord* ProjectFileTest::RecordAt(int position) {
    static const LayerRecord none;
    const LayerRecord* record = doc_->At(position);
    // The document's order is the map's drawing order.
    if (record == nullptr || record->layer != map_->Layers().Item(std::size_t(position))) {
        ADD_FAILURE() << "no record at " << position;
        return &none;
    }
    return record;
}

const clsField& ProjectFileTest::Field(const LayerRecord* record, const char* name) {
    static const clsField none;
    // The name is read as Latin-1. A missing field returns a default-built clsField, also shared
    // between misses.
    const clsField* field = record->fields.Item(QString::fromLatin1(name));
    if (field == nullptr) {
        ADD_FAILURE() << "no field " << name;
        return none;
    }
    return *field;
}

QStringList FullProject() {
    // Six layer sections, matching NumCapes=6. Capa0 is towns with labels, a link table and field
    // aliases. Capa1 is roads classed by LEN, and Capa2 is zones with a value map under labels.
    // Capa3 is zones with dot density, Capa4 is the bitmap with a value grid and a table, and
    // Capa5 is zones with a single symbol. The full-load test checks a sample of these keys, and
    // the round-trip test compares every key.
    return {
        "[Projecte]",
        "Tipus=PJK11",
        "NumCapes=6",
        "Nom=Vista completa",
        "Tag=etiqueta",
        "XMin=10",
        "XMax=90",
        "YMin=5",
        "YMax=95",
        "TOC=1",
        "QView=",
        "ECWFile1=data/mosaic.ecw,1,0,2",
        "[Capa0]",
        "Arxiu=data/towns.shp",
        "Nom=Towns",
        "Grup=base",
        "Visible=1",
        "Render=0",
        "Locked=1",
        "Consultable=1",
        "MaxScale=50000",
        "MinScale=1000",
        "Expanded=1",
        "HotField=NAME",
        "TipusCAD=5",
        "ANSIOEM=65001",
        "Tipus=21",
        "Symbol0=\"Towns%44 big\",0,4,255,9,1,0,Wingdings,12,1,0,65,0,15,",
        "Labeled=1",
        "LblDynamic=0",
        "LblDuplicates=1",
        "LblDrawBack=0",
        "LblField=NAME",
        "LblMaskColor=16777215",
        "LblAutoScale=1",
        "TextSymbol0=255,0,Arial,1,0,9,0,1,0,1,2,30",
        "LblValueCount=1",
        "LblValueField=",
        "TextSymbol1=255,0,Arial,1,0,9,0,1,0,1,2,30,0",
        "Linked=1",
        "LinkBase=links.dbf",
        "LinkTable=links",
        "LinkTField=ID",
        "LinkField=NAME",
        "#NAME=+Town name",
        "#POP=-",
        "StreetField=NAME",
        "NumberField=POP",
        "[Capa1]",
        "Arxiu=data/roads.shp",
        "Nom=Roads",
        "Grup=",
        "Visible=1",
        "Render=2",
        "Locked=0",
        "Consultable=1",
        "MaxScale=-1",
        "MinScale=-1",
        "Expanded=0",
        "HotField=",
        "TipusCAD=5",
        "ANSIOEM=65001",
        "Tipus=22",
        "Symbol0=\"short\",1,0,0,2,",
        "Camp=LEN",
        "Grups=2",
        "ColorInici=255",
        "ColorFi=65280",
        "TamanyInici=1",
        "TamanyFi=3",
        "Symbol1=\"short\",1,2,255,1,",
        "Symbol2=\"long\",1,0,65280,3,",
        "Labeled=0",
        "LblDynamic=1",
        "Linked=0",
        "#NAME=+",
        "#LEN=+Length",
        "[Capa2]",
        "Arxiu=data/zones.shp",
        "Nom=Zones",
        "Grup=",
        "Visible=1",
        "Render=1",
        "Locked=0",
        "Consultable=1",
        "MaxScale=-1",
        "MinScale=-1",
        "Expanded=1",
        "HotField=",
        "TipusCAD=5",
        "ANSIOEM=65001",
        "Tipus=23",
        "Symbol0=\"Kind A\",2,0,12632256,1,1,0,",
        "Camp=KIND",
        "CampEscala=",
        "CampRotacio=",
        "Default=1",
        "Color=0",
        "ValueCount=3",
        "Symbol1=\"Kind A\",2,1,255,1,1,0,A",
        "Symbol2=\"Kind B\",2,2,65280,1,0,255,B",
        "Symbol3=\"Kind C\",2,0,16711680,1,1,0,C",
        "Labeled=1",
        "LblDynamic=1",
        "LblDuplicates=0",
        "LblDrawBack=1",
        "LblField=NAME",
        "LblMask=1",
        "LblMaskColor=65535",
        "LblPosition=2",
        "LblDefault=0",
        "LblMargin=7",
        "LblAutoScale=0",
        "TextSymbol0=0,0,Arial,0,1,10,0,0,0,0,0,0",
        "LblValueCount=2",
        "LblValueField=AREA",
        "TextSymbol1=255,0,Arial,0,0,12,0,0,0,0,0,0,10",
        "TextSymbol2=65280,1,Arial,1,0,8,1,0,0,2,1,45,20",
        "Linked=0",
        "#NAME=+Zone",
        "#AREA=+",
        "#KIND=-Kind",
        "[Capa3]",
        "Arxiu=data/zones.shp",
        "Nom=Density",
        "Grup=",
        "Visible=0",
        "Render=3",
        "Locked=0",
        "Consultable=0",
        "MaxScale=-1",
        "MinScale=-1",
        "Expanded=0",
        "HotField=",
        "TipusCAD=5",
        "ANSIOEM=65001",
        "Tipus=23",
        "Symbol0=\"Density\",2,0,16777215,1,1,0,",
        "DDRCamp=AREA",
        "DDRTamany=2",
        "DDRColor=255",
        "DDRDrawBackground=1",
        "DDRFactor=2.5",
        "Labeled=0",
        "LblDynamic=1",
        "Linked=0",
        "#NAME=+",
        "#AREA=+",
        "#KIND=+",
        "[Capa4]",
        "Arxiu=data/relief.bmp",
        "Nom=Relief",
        "Grup=",
        "Visible=1",
        "Render=4",
        "Locked=0",
        "Consultable=1",
        "MaxScale=-1",
        "MinScale=-1",
        "Expanded=0",
        "HotField=",
        "Transparent=1",
        "TransparentColor=255",
        "DATFile=heights.dat",
        "DBFile=zones.dbf",
        "[Capa5]",
        "Arxiu=data/zones.shp",
        "Nom=Single",
        "Grup=",
        "Visible=1",
        "Render=0",
        "Locked=0",
        "Consultable=1",
        "MaxScale=-1",
        "MinScale=-1",
        "Expanded=0",
        "HotField=",
        "TipusCAD=5",
        "ANSIOEM=65001",
        "Tipus=23",
        "Symbol0=\"Single\",2,3,255,1,0,0,",
        "Labeled=0",
        "LblDynamic=1",
        "Linked=0",
        "#NAME=+",
        "#AREA=+",
        "#KIND=+",
    };
}

}  // namespace projecttest
