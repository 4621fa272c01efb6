// Layer sections: every key read and written back, image layers and their
// value rasters, field keys, drawings and documentation files.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "../../project/src/SymbologyKeys.h"
#include "Fixtures.h"
#include "ProjectFileFixture.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/clsINI.h"
#include "project/AddLayers.h"
#include "project/ImageList.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;

// The file fixture and its bases supply data_, project_, WriteProject, ReadKeys, RecordAt and the
// notices_ and boxes_ logs used below.
class LayerSectionTest : public ProjectFileTest {};

TEST_F(LayerSectionTest, SmallProjectsComeBackKeyForKey) {
    // Each project is opened and saved; every stored key must come back with
    // its value (the extent aside, which the map widens to its shape).
    const QStringList header = {"[Projecte]",     "Tipus=PJK11", "NumCapes=1",
                                "Nom=Round trip", "Tag=",        "TOC=0"};
    const QList<QStringList> layers = {
        // TrueType marker classes of a point layer, scaled and turned by fields.
        {"[Capa0]",
         "Arxiu=data/towns.shp",
         "Nom=Towns",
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
         "Tipus=21",
         "Symbol0=\"Small\",0,4,255,10,1,0,Wingdings,12,1,0,65,0,30,",
         "Camp=NAME",
         "CampEscala=POP",
         "CampRotacio=POP",
         "Default=1",
         "Color=0",
         "ValueCount=2",
         "Symbol1=\"Small\",0,4,255,10,1,0,Wingdings,12,1,0,65,0,30,x",
         "Symbol2=\"Big\",0,1,65280,14,0,255,y",
         "Labeled=0",
         "LblDynamic=1",
         "Linked=0",
         "#NAME=+",
         "#POP=+Population"},
        // A label placer over a single symbol, without classes, above the features.
        {"[Capa0]",
         "Arxiu=data/roads.shp",
         "Nom=Roads",
         "Grup=Xarxa",
         "Visible=0",
         "Render=0",
         "Locked=1",
         "Consultable=0",
         "MaxScale=250000",
         "MinScale=-1",
         "Expanded=0",
         "HotField=NAME",
         "TipusCAD=5",
         "Tipus=22",
         "Symbol0=\"Roads\",1,3,128,2,",
         "Labeled=1",
         "LblDynamic=1",
         "LblDuplicates=1",
         "LblDrawBack=0",
         "LblField=NAME",
         "LblMask=0",
         "LblMaskColor=16777215",
         "LblPosition=0",
         "LblDefault=1",
         "LblMargin=0",
         "LblAutoScale=1",
         "TextSymbol0=255,1,Courier New,0,1,9,1,1,20,3,4,12.5",
         "Linked=0",
         "#NAME=-Name",
         "#LEN=+"},
        // A dot-density layer with the overview map.
        {"[Capa0]",
         "Arxiu=data/zones.shp",
         "Nom=Dots",
         "Grup=",
         "Visible=1",
         "Render=3",
         "Locked=0",
         "Consultable=1",
         "MaxScale=-1",
         "MinScale=5000",
         "Expanded=0",
         "HotField=",
         "TipusCAD=5",
         "Tipus=23",
         "Symbol0=\"Dots\",2,7,8421504,1,0,0,",
         "DDRCamp=AREA",
         "DDRTamany=3",
         "DDRColor=16711680",
         "DDRDrawBackground=0",
         "DDRFactor=0.25",
         "Labeled=0",
         "LblDynamic=0",
         "Linked=1",
         "LinkBase=zones.dbf",
         "LinkTable=zones",
         "LinkTField=NAME",
         "LinkField=NAME",
         "#NAME=+",
         "#AREA=+",
         "#KIND=+",
         "StreetField=NAME",
         "NumberField=AREA"},
    };
    for (const QStringList& layer : layers) {
        SCOPED_TRACE(layer[1].toStdString());
        // The shared header plus one layer section is written as a complete project, so each case
        // starts from a file with a single [Capa0] section.
        const QString path = WriteProject(QStringLiteral("small.pjk"), header + layer);
        // The notices are joined with '|' into the failure message so that a refused open shows
        // its reasons.
        ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
        // A section that raises any notice fails the case even when the open itself succeeds.
        EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
        const QString saved = File(QStringLiteral("proj/small-saved.pjk"));
        ASSERT_TRUE(SaveProject(saved));
        // Both files are read into sections of keys, so the comparison does not depend on key
        // order or line layout.
        const Sections original = ReadKeys(path);
        Sections again = ReadKeys(saved);
        // The check runs one way: every key of the original must come back with the same text,
        // while keys added by the save go unchecked. A dropped key reads as "<missing>", so it
        // cannot pass by matching an empty value.
        for (auto sec = original.begin(); sec != original.end(); ++sec) {
            for (auto k = sec->begin(); k != sec->end(); ++k) {
                EXPECT_EQ(again[sec.key()].value(k.key(), QStringLiteral("<missing>")), k.value())
                    << sec.key().toStdString() << "/" << k.key().toStdString();
            }
        }
        // Closing empties the document, so the next layer section opens into a fresh project.
        CloseProject();
    }
}

TEST_F(LayerSectionTest, ImageSectionsAndQueryableRasters) {
    // Writes a 4 × 3 grid of 25-unit cells, all holding 5, named like relief.bmp so that the first
    // layer can find it by name alone.
    ASSERT_TRUE(WriteGrid(data_ + QStringLiteral("/relief.dat"), 4, 3, 0, 0, 25,
                          std::vector<double>(12, 5)));
    // Capa1 names a value file that does not exist. Capa2 is marked linked with LinkBase and
    // LinkTField but has no LinkField.
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("img.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=3", "[Capa0]", "Arxiu=data/relief.bmp",
                      "Consultable=1", "[Capa1]", "Arxiu=data/relief.bmp", "Consultable=1",
                      "DATFile=missing.dat", "[Capa2]", "Arxiu=data/zones.shp", "Linked=1",
                      "LinkBase=x.dbf", "LinkTField=ID"})));
    // No "DATFile": the grid of the same name; both queryable, the one read last wins.
    EXPECT_EQ(RecordAt(0)->rasterKind, RasterGrid);
    EXPECT_EQ(RecordAt(0)->valueFile, data_ + QStringLiteral("/relief.dat"));
    EXPECT_TRUE(RecordAt(0)->queryable);
    EXPECT_FALSE(RecordAt(1)->queryable);
    // The document reports the record that kept its queryable flag.
    EXPECT_EQ(doc_->QueryableRaster(), RecordAt(0));
    // "Linked" with an empty join field reads as not linked.
    EXPECT_FALSE(RecordAt(2)->linked);
    // Marked queryable, but no value raster to be found (a 24-bit bitmap, no
    // grid beside it): not queryable, and no queryable raster at all.
    CloseProject();
    // Palette false writes 24-bit pixels, which hold colours rather than indices, so the bitmap
    // itself offers no values.
    ASSERT_TRUE(WriteBmp(data_ + QStringLiteral("/photo.bmp"), 2, 2, {10, 20, 30, 40}, false));
    // A pixel size of 1 with the upper-left centre at (0.5, 1.5) places the 2 × 2 image over 0..2
    // on both axes.
    ASSERT_TRUE(WriteWorldFile(data_ + QStringLiteral("/photo.bpw"), 1, 0.5, 1.5));
    ASSERT_TRUE(
        OpenProject(WriteProject(QStringLiteral("photo.pjk"),
                                 {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]",
                                  "Arxiu=data/photo.bmp", "Consultable=1", "DATFile=none.dat"})));
    // There is no none.dat and no grid named after the photo, so no raster kind is chosen.
    EXPECT_EQ(RecordAt(0)->rasterKind, RasterNone);
    EXPECT_FALSE(RecordAt(0)->queryable);
    EXPECT_EQ(doc_->QueryableRaster(), nullptr);
}

TEST_F(LayerSectionTest, DamagedValueTablesAreNotAttached) {
    // A 64-byte file with a short start and filler, which must fail to open as a table.
    ASSERT_TRUE(WriteText(data_ + QStringLiteral("/broken.dbf"),
                          QByteArray("\x03\x7a\x01\x01", 4) + QByteArray(60, '\xff')));
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("tables.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/relief.bmp",
                      "DATFile=heights.dat", "DBFile=broken.dbf", "[Capa1]",
                      "Arxiu=data/relief.bmp", "DATFile=heights.dat", "DBFile=zones.dbf"})));
    // Both layers load; only the second one, pointing at zones.dbf, reports its table as opened.
    EXPECT_FALSE(RecordAt(0)->dbOpened);
    EXPECT_TRUE(RecordAt(1)->dbOpened);
    // Only the table that opened is written back.
    ASSERT_TRUE(SaveProject(project_));
    // Keys are looked up in lower case, as ReadKeys returns them. A missing key yields an empty
    // string, and that is what capa0 must give.
    EXPECT_EQ(ReadKeys(project_)[QStringLiteral("capa0")].value(QStringLiteral("dbfile")),
              QString());
    EXPECT_EQ(ReadKeys(project_)[QStringLiteral("capa1")].value(QStringLiteral("dbfile")),
              QStringLiteral("zones.dbf"));
}

TEST_F(LayerSectionTest, DocumentationFilesTravelWithTheData) {
    const QString zones = data_ + QStringLiteral("/zones.shp");
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("doc.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/zones.shp",
                      "Render=1", "Camp=KIND", "Tipus=23", "ValueCount=3",
                      "Symbol1=\"a\",2,0,1,1,1,0,A", "Symbol2=\"b\",2,0,2,1,1,0,B",
                      "Symbol3=\"c\",2,0,3,1,1,0,C", "MinScale=500", "#NAME=+Nom de zona"})));
    const QString id = RecordAt(0)->id;
    // A successful write shows text 1441 in a message box.
    ASSERT_TRUE(WriteDocumentationFile(*Layer(id), ui_));
    EXPECT_EQ(boxes_.last(), GetText(1441));
    // Fewer classes now: writing again leaves no key of the third class.
    auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    // With the renderer cut to two classes, the rewrite must drop Symbol3 instead of leaving the
    // old key behind.
    values->SetValueCount(2);
    ASSERT_TRUE(WriteDocumentationFile(*Layer(id), ui_));
    clsINI djk(data_ + QStringLiteral("/zones.djk"), QStringLiteral("DATA"));
    EXPECT_FALSE(djk.Read(QStringLiteral("Symbol3")).has_value());
    // The data file's own path is not among the keys the documentation file holds.
    EXPECT_FALSE(djk.Read(QStringLiteral("Arxiu")).has_value());
    // A write that cannot be done (its scratch file is blocked by a folder of
    // that name) reports 1440 and leaves the previous file whole.
    const QByteArray written = ReadAll(data_ + QStringLiteral("/zones.djk"));
    // mkpath creates a folder named zones.djk.new, with one more folder inside it, where the
    // scratch file would go.
    ASSERT_TRUE(QDir().mkpath(data_ + QStringLiteral("/zones.djk.new/x")));
    values->SetValueCount(1);
    EXPECT_FALSE(WriteDocumentationFile(*Layer(id), ui_));
    EXPECT_EQ(notices_.last(), GetText(1440));
    // A byte-for-byte comparison with the copy taken before shows that the two-class file survived
    // the failed write.
    EXPECT_EQ(ReadAll(data_ + QStringLiteral("/zones.djk")), written);
    // The blocking folder is removed so that later writes are not hindered.
    ASSERT_TRUE(QDir(data_ + QStringLiteral("/zones.djk.new")).removeRecursively());
    CloseProject();
    // Added again from its file: the documentation file gives its look.
    const QString again = AddLayerFromFile(zones);
    // Re-adding the layer reads zones.djk. The two classes come back from the last write that
    // succeeded, not the one class of the failed attempt.
    const LayerRecord* rec = Layer(again);
    EXPECT_EQ(rec->minScale, 500);
    EXPECT_EQ(rec->rendererKind, RenderUniqueValues);
    EXPECT_EQ(Field(rec, "NAME").StoredAlias(), QStringLiteral("Nom de zona"));
    values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ValueCount(), 2);
    // A documentation file that cannot be read: 1697, the layer stays.
    ASSERT_TRUE(
        WriteText(data_ + QStringLiteral("/roads.djk"), "[DATA]\r\nRender=3\r\nDDRCamp=LEN\r\n"));
    // roads.djk asks for Render=3 with DDRCamp=LEN. The add still returns an id, 1697 is reported
    // once with the data file's path, and the map ends with two layers.
    notices_.clear();
    EXPECT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    EXPECT_EQ(notices_, QStringList{GetText(1697, data_ + QStringLiteral("/roads.shp"))});
    // DocumentationPath inserts no dot when there is no extension, so "/d/grid" becomes
    // "/d/griddjk".
    EXPECT_EQ(map_->Layers().Count(), 2u);
    // A data file without extension: the name with "djk" appended.
    EXPECT_EQ(DocumentationPath(QStringLiteral("/d/grid")), QStringLiteral("/d/griddjk"));
}

// Pictures for the layers "a", "a_b" and "A" take places 0, 1 and 2.
TEST_F(LayerSectionTest, LegendPicturesOfOneLayerOnly) {
    ImageList list;
    list.Add(LegendImageKey(QStringLiteral("a"), 0), QImage(2, 2, QImage::Format_RGB32));
    list.Add(LegendImageKey(QStringLiteral("a_b"), 0), QImage(2, 2, QImage::Format_RGB32));
    list.Add(LegendImageKey(QStringLiteral("A"), 1), QImage(2, 2, QImage::Format_RGB32));
    // Removing "a" takes both the "a" and the "A" pictures, since "_a_1" is gone as well. "a_b"
    // keeps place 1 even though it starts with the same letter. The freed place 0 then goes to the
    // next picture added.
    list.RemoveLegend(QStringLiteral("a"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("_a_0")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("_a_1")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("_A_B_0")), 1);
    // Freed places are reused; the others keep theirs.
    EXPECT_EQ(list.Add(QStringLiteral("_c_0"), QImage(2, 2, QImage::Format_RGB32)), 0);
}

TEST_F(LayerSectionTest, FieldListsFollowTheTable) {
    const QString id = AddLayerFromFile(data_ + QStringLiteral("/zones.shp"));
    LayerRecord* rec = Layer(id);
    // Before syncing, AREA is removed, OLD is added although the table has no such field, and
    // NAME's alias is cleared. The lookup by "name" still finds NAME.
    rec->fields.Remove(QStringLiteral("AREA"));
    rec->fields.Add(QStringLiteral("OLD"), QStringLiteral("gone"), true);
    rec->fields.Item(QStringLiteral("name"))->Alias(QString());
    SyncFields(rec->fields, *Vector(0));
    // Syncing against the table drops OLD and appends AREA at the end. A count of 3 with AREA at
    // Item(3) shows that items are numbered from 1.
    ASSERT_EQ(rec->fields.Count(), 3);
    EXPECT_FALSE(rec->fields.Exists(QStringLiteral("OLD")));
    EXPECT_EQ(rec->fields.Item(3)->Name, QStringLiteral("AREA"));
    // A cleared alias comes back as the field name, both as shown and as stored.
    EXPECT_EQ(rec->fields.Item(QStringLiteral("NAME"))->Alias(), QStringLiteral("NAME"));
    EXPECT_EQ(rec->fields.Item(QStringLiteral("NAME"))->StoredAlias(), QStringLiteral("NAME"));
    // By record: the record's own list, for vector layers only.
    rec->fields.Remove(QStringLiteral("KIND"));
    EXPECT_TRUE(SyncFields(*rec));
    EXPECT_TRUE(Layer(id)->fields.Exists(QStringLiteral("KIND")));
    // A record with no layer has no table to sync with, so the call returns false.
    LayerRecord withoutLayer;
    EXPECT_FALSE(SyncFields(withoutLayer));
}

TEST_F(LayerSectionTest, FieldKeysFollowTheTable) {
    ASSERT_TRUE(OpenProject(WriteProject(
        QStringLiteral("fields.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/gone.shp", "[Capa1]",
         "Arxiu=data/zones.shp", "#NAME=-Nom", "#GONE=+Old", "#kind=+Tipus"})));
    // A layer whose data file is missing is reported and skipped.
    EXPECT_EQ(notices_, QStringList{GetText(1600, data_ + QStringLiteral("/gone.shp"))});
    // After the missing gone.shp is skipped (notice 1600 with its full path), zones is the only
    // record and is saved below as capa0.
    ASSERT_EQ(map_->Layers().Count(), 1u);
    const LayerRecord* zones = RecordAt(0);
    ASSERT_EQ(zones->fields.Count(), 3);
    // A leading '-' hides the field and '+' shows it; the text after the sign is the alias.
    // "#GONE" matches no field, while "#kind" matches KIND regardless of case.
    EXPECT_FALSE(Field(zones, "NAME").Visible);
    EXPECT_EQ(Field(zones, "NAME").StoredAlias(), QStringLiteral("Nom"));
    // No key: shown, and the alias reads as the name.
    EXPECT_TRUE(Field(zones, "AREA").Visible);
    EXPECT_EQ(Layer(zones->id)->fields.Item(QStringLiteral("AREA"))->Alias(),
              QStringLiteral("AREA"));
    EXPECT_EQ(Field(zones, "KIND").StoredAlias(), QStringLiteral("Tipus"));
    ASSERT_TRUE(SaveProject(project_));
    const auto keys = ReadKeys(project_)[QStringLiteral("capa0")];
    // The save writes a key for each field of the table, with AREA getting its own name as alias,
    // and writes none for GONE.
    EXPECT_EQ(keys.value(QStringLiteral("#name")), QStringLiteral("-Nom"));
    EXPECT_EQ(keys.value(QStringLiteral("#area")), QStringLiteral("+AREA"));
    EXPECT_EQ(keys.value(QStringLiteral("#kind")), QStringLiteral("+Tipus"));
    EXPECT_FALSE(keys.contains(QStringLiteral("#gone")));
}

TEST_F(LayerSectionTest, DrawingsKeepTheirEntityKind) {
    // The drawing holds one line and one point, with no fields.
    ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/plan.dxf"), "DXF", {},
                            {{"LINESTRING (0 0, 10 10)", {}}, {"POINT (5 5)", {}}}));
    // Kind 0 opens every entity, kind 2 the lines; both come back after a save.
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("cad.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/plan.dxf",
                      "TipusCAD=0", "[Capa1]", "Arxiu=data/plan.dxf", "TipusCAD=2"})));
    ASSERT_TRUE(SaveProject(project_));
    CloseProject();
    ASSERT_TRUE(OpenProject(project_));
    ASSERT_EQ(map_->Layers().Count(), 2u);
    // Kind 0 comes back as CadAll, and its engine file name begins with "[CAD]"; kind 2 comes back
    // as CadLines.
    EXPECT_EQ(RecordAt(0)->cadType, CadAll);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->File().rfind("[CAD]", 0), 0u);
    EXPECT_EQ(RecordAt(1)->cadType, CadLines);
    // Layers that are no drawings: 5 for vector layers, nothing for images.
    CloseProject();
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    // The image, added last, is saved first as capa0 with no tipuscad key. The shapefile becomes
    // capa1 with tipuscad 5.
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/relief.bmp")).isEmpty());
    ASSERT_TRUE(SaveProject(project_));
    const Sections keys = ReadKeys(project_);
    EXPECT_EQ(keys[QStringLiteral("capa1")].value(QStringLiteral("tipuscad")), QStringLiteral("5"));
    EXPECT_FALSE(keys[QStringLiteral("capa0")].contains(QStringLiteral("tipuscad")));
}

}  // namespace
}  // namespace projecttest
