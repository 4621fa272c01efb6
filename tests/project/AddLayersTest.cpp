// Adding layers of every kind from files made here.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "engine/ImageLayer.h"
#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/AddLayers.h"
#include "project/ImageList.h"
#include "project/LayerCommands.h"
#include "project/LayerSettings.h"
#include "project/ProjectDocument.h"
#include "project/frmCAD.h"

namespace projecttest {
namespace {

using namespace korvalen;

class AddLayersTest : public ProjectTestBase {};

// Adding the same shapefile twice, the second time under an upper-case name, gives two layers
// numbered (1) and (2).
TEST_F(AddLayersTest, SameFileTwiceGetsNumberedIdentifiers) {
    const QString path = MakeLines(QStringLiteral("roads"));
    EXPECT_EQ(AddLayerFromFile(path), QStringLiteral("roads (1)"));
    // After the first layer the interface was asked once to enable the commands, with true, and
    // the pointer tool was set to 1.
    EXPECT_EQ(enableCalls_, QList<bool>{true});
    EXPECT_EQ(pointerTool_, 1);
    // A name in other letters is found as well...
    EXPECT_EQ(AddLayerFromFile(File(QStringLiteral("ROADS.SHP"))), QStringLiteral("roads (2)"));
    // ...but only the first layer of the view enables the commands.
    EXPECT_EQ(enableCalls_, QList<bool>{true});
    EXPECT_EQ(pointerTool_, 1);
    // The lookup by identifier ignores letter case, while displayName keeps the lower case built
    // from the file.
    const LayerRecord* second = Layer(QStringLiteral("ROADS (2)"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->displayName, QStringLiteral("roads (2)"));
    // The normalised path has the real letter case.
    EXPECT_EQ(second->file, path);
    // Position 0 is the top of the list, where the newest layer goes.
    EXPECT_EQ(Position(QStringLiteral("roads (2)")), 0);
    EXPECT_TRUE(doc_->Modified());
}

// A vector layer added from a file starts hidden, collapsed, unlocked, unlinked and queryable,
// with no scale limits (-1), a single-symbol renderer, no drawing kind and one legend entry whose
// image is stored in the document's image list.
TEST_F(AddLayersTest, DefaultRecordOfAVectorLayer) {
    const QString id = AddLayerFromFile(MakePoints(QStringLiteral("towns")));
    const LayerRecord* rec = Layer(id);
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(rec->visible);
    EXPECT_FALSE(rec->expanded);
    EXPECT_FALSE(rec->locked);
    EXPECT_FALSE(rec->linked);
    EXPECT_TRUE(rec->queryable);
    EXPECT_EQ(rec->minScale, -1);
    EXPECT_EQ(rec->maxScale, -1);
    EXPECT_EQ(rec->rendererKind, RenderSingleSymbol);
    EXPECT_EQ(rec->cadType, CadNone);
    EXPECT_EQ(rec->fieldCount, 2);
    // Fields are reached either by 1-based position or by name.
    ASSERT_EQ(rec->fields.Count(), 2);
    const clsField* first = rec->fields.Item(1);
    const clsField* pop = rec->fields.Item(QStringLiteral("pop"));
    ASSERT_TRUE(first != nullptr && pop != nullptr);
    EXPECT_EQ(first->Name, QStringLiteral("NAME"));
    EXPECT_TRUE(pop->Visible);
    ASSERT_EQ(rec->legend.Count(), 1);
    EXPECT_EQ(rec->legend.Value(1), GetText(92));
    EXPECT_GE(doc_->Images().IndexOf(LegendImageKey(id, 0)), 0);
    const engine::Layer* layer = EngineLayer(id);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Tag, "05");  // point layer, not a drawing
    EXPECT_FALSE(layer->Visible);
}

// Each failure adds nothing to map or document and never enables the commands; a missing file goes
// to notices_, unreadable layer files to boxes_, and files of no layer kind to neither.
TEST_F(AddLayersTest, FailuresAndIgnoredFiles) {
    // Missing file: notice 1600 with the path.
    const QString missing = File(QStringLiteral("nothing.shp"));
    EXPECT_TRUE(AddLayerFromFile(missing).isEmpty());
    EXPECT_EQ(notices_, QStringList{GetText(1600, missing)});
    // Garbage with a layer's extension: 1601 for vectors, 1604 for images, with the file name.
    ASSERT_TRUE(WriteText(File(QStringLiteral("bad.shp")), QByteArray(300, 'x')));
    ASSERT_TRUE(WriteText(File(QStringLiteral("bad.tif")), QByteArray("II*\0garbage", 11)));
    EXPECT_TRUE(AddLayerFromFile(File(QStringLiteral("bad.shp"))).isEmpty());
    EXPECT_TRUE(AddLayerFromFile(File(QStringLiteral("bad.tif"))).isEmpty());
    // The message comes first; the reader's reason, GDAL's among them, on the lines after it.
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0].section(QLatin1Char('\n'), 0, 0), GetText(1601, QStringLiteral("bad.shp")));
    EXPECT_EQ(boxes_[1].section(QLatin1Char('\n'), 0, 0), GetText(1604, QStringLiteral("bad.tif")));
    // The full path appears somewhere in the image box, not only the file name of its first line.
    EXPECT_TRUE(boxes_[1].contains(File(QStringLiteral("bad.tif")))) << boxes_[1].toStdString();
    // A .dib passes the dialog's filter but is not a layer kind; nothing is said.
    ASSERT_TRUE(WriteBmp(File(QStringLiteral("pic.dib")), 2, 2, {1, 2, 3, 4}, true));
    ASSERT_TRUE(WriteText(File(QStringLiteral("notes.txt")), "hello"));
    EXPECT_TRUE(AddLayerFromFile(File(QStringLiteral("pic.dib"))).isEmpty());
    EXPECT_TRUE(AddLayerFromFile(File(QStringLiteral("notes.txt"))).isEmpty());
    EXPECT_EQ(notices_.size(), 1);
    EXPECT_EQ(boxes_.size(), 2);
    EXPECT_EQ(map_->Layers().Count(), 0u);
    EXPECT_EQ(doc_->Count(), 0);
    EXPECT_TRUE(enableCalls_.isEmpty());
}

// A drawing file needs a kind; when none is given the kind dialog is asked, and cadAnswers_ holds
// the answers it gives in turn.
TEST_F(AddLayersTest, DrawingsAskTheirKindUnlessGiven) {
    const QString dxf = File(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(WriteVector(dxf, "DXF", {},
                            {{"LINESTRING (0 0, 10 10)", {}},
                             {"POINT (5 5)", {}},
                             {"POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0))", {}}}));
    cadAnswers_ = {CadLines};
    const QString lines = AddLayerFromFile(dxf);
    ASSERT_FALSE(lines.isEmpty()) << boxes_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Layer(lines)->cadType, CadLines);
    // The second character of the tag carries the kind, "2" for lines; rfind(prefix, 0) == 0 tests
    // that the engine file name starts with the prefix.
    EXPECT_EQ(EngineLayer(lines)->Tag.substr(1), "2");
    EXPECT_EQ(EngineLayer(lines)->File().rfind("[CADLine]", 0), 0u);
    // Cancelling the dialog adds nothing and says nothing.
    cadAnswers_ = {CadNone};
    EXPECT_TRUE(AddLayerFromFile(dxf).isEmpty());
    EXPECT_TRUE(boxes_.isEmpty());
    // A stored kind opens without the dialog.
    QString path = dxf;
    int kind = CadAreas;
    cadAnswers_ = {CadPoints};
    // With a kind given the dialog is not asked: its one queued answer is still there, and kind is
    // still CadAreas.
    const QString areas = AddMapLayer(*doc_, ui_, path, kind, false)->id;
    ASSERT_FALSE(areas.isEmpty());
    EXPECT_EQ(kind, CadAreas);
    EXPECT_EQ(cadAnswers_.size(), 1u);
    EXPECT_EQ(EngineLayer(areas)->File().rfind("[CADArea]", 0), 0u);
    // A stored 0 opens every entity, still without asking.
    kind = CadAll;
    const QString all = AddMapLayer(*doc_, ui_, path, kind, false)->id;
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(EngineLayer(all)->File().rfind("[CAD]", 0), 0u);
    EXPECT_EQ(cadAnswers_.size(), 1u);
}

// With the view at 1:25000, a documentation file beside the layer decides whether the new layer is
// drawn: it must be visible and 25000 must lie within its MinScale and MaxScale, -1 meaning no
// limit. towns needs at least 50000 and wells at most 10000, so neither is drawn; lakes is
// switched off.
TEST_F(AddLayersTest, DocumentationFileSwitchesOnOnlyWithinTheScaleRange) {
    ASSERT_FALSE(AddLayerFromFile(MakeLines(QStringLiteral("roads"))).isEmpty());
    doc_->ApplyScale(25000);
    struct Case {
        const char* name;
        QByteArray keys;
        bool drawn;
    };
    const Case cases[] = {
        {"towns", "Visible=1\r\nMinScale=50000\r\nMaxScale=-1\r\n", false},
        {"zones", "Visible=1\r\nMinScale=1000\r\nMaxScale=-1\r\n", true},
        {"wells", "Visible=1\r\nMinScale=-1\r\nMaxScale=10000\r\n", false},
        {"lakes", "Visible=0\r\nMinScale=-1\r\nMaxScale=-1\r\n", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // The .djk file shares the shapefile's base name and holds a [DATA] section with CRLF line
        // ends.
        ASSERT_TRUE(WriteText(File(name + QStringLiteral(".djk")), "[DATA]\r\n" + c.keys));
        const QString id = AddLayerFromFile(MakePoints(name));
        ASSERT_FALSE(id.isEmpty()) << c.name;
        EXPECT_EQ(EngineLayer(id)->Visible, c.drawn) << c.name;
    }
    EXPECT_TRUE(notices_.isEmpty());
}

// Coverage table files become "[arc]" followed by the coverage folder and a suffix: ".aat" for
// aat.adf, ".hdr" for hdr.adf, and for an INFO table its lower-cased extension then lower-cased
// base name, so COUNTY.PAT gives ".patcounty". Backslashes turn into slashes and drawing kinds 1
// and 4 add their bracketed prefix; kind 5, a .dib or a file without an extension gives an empty
// text.
TEST_F(AddLayersTest, DataSourceTexts) {
    struct Case {
        const char* path;
        int cad;
        const char* text;
    };
    const Case cases[] = {
        {"/data/Roads/aat.adf", 0, "[arc]/data/Roads.aat"},
        {"/data/roads/COUNTY.PAT", 0, "[arc]/data/roads.patcounty"},
        {"/data/dem/hdr.adf", 0, "[arc]/data/dem.hdr"},
        {"\\data\\x.SHP", 0, "/data/x.SHP"},
        {"/data/plan.dwg", 1, "[CADPoint]/data/plan.dwg"},
        {"/data/plan.dgn", 4, "[CADText]/data/plan.dgn"},
        {"/data/plan.dxf", 5, ""},
        {"/data/pic.jpeg", 0, "/data/pic.jpeg"},
        {"/data/pic.dib", 0, ""},
        {"/data/noext", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSourceText(QString::fromLatin1(c.path), c.cad), QString::fromLatin1(c.text))
            << c.path;
    }
}

// An arc coverage is picked through its aat.adf file; the engine opens it as "[arc]" plus the
// folder path with ".aat", while the record keeps the path that was picked.
TEST_F(AddLayersTest, CoverageOfArcsPickedThroughItsTableFile) {
    const QString coverage = File(QStringLiteral("cover/roads"));
    ASSERT_TRUE(
        WriteArcCoverage(coverage, {{{0, 0}, {100, 50}, {200, 0}}, {{0, 100}, {200, 100}}}));
    const QString id = AddLayerFromFile(coverage + QStringLiteral("/aat.adf"));
    ASSERT_FALSE(id.isEmpty()) << boxes_.join(QLatin1Char('|')).toStdString();
    const auto* layer = dynamic_cast<const engine::MapLayer*>(EngineLayer(id));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->File(), "[arc]" + File(QStringLiteral("cover/roads.aat")).toStdString());
    EXPECT_EQ(layer->Tag, "15");  // lines, not a drawing
    // Two arcs were written, so there are two records; their vertices span x 0..200 and reach y
    // 100.
    EXPECT_EQ(layer->Records().Count(), 2);
    EXPECT_EQ(layer->ShapeType(), 22);
    const engine::Rectangle extent = layer->Extent();
    EXPECT_DOUBLE_EQ(extent.Left, 0.0);
    EXPECT_DOUBLE_EQ(extent.Right, 200.0);
    EXPECT_DOUBLE_EQ(extent.Top, 100.0);
    const LayerRecord* record = Layer(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->file, coverage + QStringLiteral("/aat.adf"));
    EXPECT_EQ(record->rendererKind, RenderSingleSymbol);
    EXPECT_EQ(record->legend.Count(), 1);
    EXPECT_GT(record->fieldCount, 0);
    // A coverage folder without arcs is not a layer: message 1601.
    const QString empty = File(QStringLiteral("cover/nothing"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(WriteText(empty + QStringLiteral("/aat.adf"), QByteArray()));
    // An empty aat.adf in a coverage folder holds no arcs, and the box names only the file name.
    EXPECT_TRUE(AddLayerFromFile(empty + QStringLiteral("/aat.adf")).isEmpty());
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_EQ(boxes_[0].section(QLatin1Char('\n'), 0, 0), GetText(1601, QStringLiteral("aat.adf")));
}

TEST_F(AddLayersTest, BitmapsAndGridsAsValueRasters) {
    // An 8-bit bitmap with a world file: its own palette index is the value.
    const QString bmp8 = File(QStringLiteral("classes.bmp"));
    ASSERT_TRUE(WriteBmp(bmp8, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, true));
    // A cell of 10 with the upper-left pixel centred on (105, 215), so the four columns cover x
    // 100..140 and the two rows y 200..220.
    ASSERT_TRUE(WriteWorldFile(File(QStringLiteral("classes.bpw")), 10, 105, 215));
    const QString id8 = AddLayerFromFile(bmp8);
    ASSERT_FALSE(id8.isEmpty()) << boxes_.join(QLatin1Char('|')).toStdString();
    LayerRecord* rec8 = Layer(id8);
    EXPECT_EQ(rec8->rendererKind, RenderImage);
    EXPECT_EQ(rec8->rasterKind, RasterBitmap256);
    EXPECT_EQ(rec8->valueFile, bmp8);
    EXPECT_FALSE(rec8->queryable);  // attached but not queryable until asked
    // No raster of the document is queryable just after the add.
    EXPECT_EQ(doc_->QueryableRaster(), nullptr);
    EXPECT_EQ(rec8->legend.Count(), 0);
    EXPECT_EQ(EngineLayer(id8)->Tag, "");
    EXPECT_EQ(rec8->cadType, 0);
    doc_->SetQueryableRaster(*rec8, true);
    // Upper-left pixel (index 1) spans x 100..110, y 210..220.
    EXPECT_EQ(ReadValueAt(*rec8, 103, 218), std::optional<double>(1));
    // (135, 201) falls in the fourth column, 130..140, and the second row, 200..210, whose last
    // index is 8.
    EXPECT_EQ(ReadValueAt(*rec8, 135, 201), std::optional<double>(8));
    EXPECT_FALSE(ReadValueAt(*rec8, 500, 500).has_value());
    EXPECT_EQ(grid_->CellIcon(grid_->LayerRow(id8)), IconRasterOff);

    // A 24-bit bitmap gives no values.
    const QString bmp24 = File(QStringLiteral("photo.bmp"));
    ASSERT_TRUE(WriteBmp(bmp24, 2, 2, {10, 20, 30, 40}, false));
    ASSERT_TRUE(WriteWorldFile(File(QStringLiteral("photo.bpw")), 1, 0.5, 1.5));
    const QString id24 = AddLayerFromFile(bmp24);
    ASSERT_FALSE(id24.isEmpty());
    EXPECT_EQ(Layer(id24)->rasterKind, RasterNone);
    // Without palette indexes there is no value file, so nothing is read even at (1, 1), inside
    // the image.
    EXPECT_FALSE(ReadValueAt(*Layer(id24), 1, 1).has_value());

    // A bitmap with a grid of the same base name: the grid gives the values.
    const QString relief = File(QStringLiteral("relief.bmp"));
    ASSERT_TRUE(WriteBmp(relief, 4, 3, std::vector<std::uint8_t>(12, 9), true));
    ASSERT_TRUE(WriteWorldFile(File(QStringLiteral("relief.bpw")), 10, 1005, 2025));
    const QString dat = File(QStringLiteral("relief.dat"));
    // A 4 x 3 grid with its lower-left corner at (1000, 2000) and cells of 10, covering x
    // 1000..1040 and y 2000..2030; its first row of values is the southern one, so (1005, 2005)
    // reads 1, (1035, 2025) reads 400, and x 999 lies outside.
    ASSERT_TRUE(
        WriteGrid(dat, 4, 3, 1000, 2000, 10, {1, 2, 3, 4, 10, 20, 30, 40, 100, 200, 300, 400}));
    // The grid's bytes are kept to show below that closing it writes nothing.
    const QByteArray gridBytes = ReadAll(dat);
    const QString idRelief = AddLayerFromFile(relief);
    LayerRecord* nr = Layer(idRelief);
    ASSERT_NE(nr, nullptr);
    EXPECT_EQ(nr->rasterKind, RasterGrid);
    EXPECT_EQ(nr->valueFile, dat);
    EXPECT_EQ(ReadValueAt(*nr, 1005, 2005), std::optional<double>(1));    // south-west cell
    EXPECT_EQ(ReadValueAt(*nr, 1035, 2025), std::optional<double>(400));  // north-east cell
    EXPECT_FALSE(ReadValueAt(*nr, 999, 2005).has_value());
    // Releasing the layer closes the grid and leaves the file as it was.
    doc_->ClearLayers();
    EXPECT_EQ(ReadAll(dat), gridBytes);
}

// Dropping a folder adds its own files before walking its subfolders, skips hidden folders,
// survives a link back to itself, and passes over a path that does not exist without a notice.
TEST_F(AddLayersTest, DroppedFoldersAddFilesBeforeSubFolders) {
    QDir root(dir_.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("drop/sub")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("drop/.hidden")));
    ASSERT_TRUE(WriteVector(File(QStringLiteral("drop/sub/aa.shp")), "ESRI Shapefile", {"N:S"},
                            {{"POINT (1 1)", {"p"}}}));
    ASSERT_TRUE(WriteVector(File(QStringLiteral("drop/zz.shp")), "ESRI Shapefile", {"N:S"},
                            {{"POINT (1 1)", {"p"}}}));
    ASSERT_TRUE(WriteVector(File(QStringLiteral("drop/.hidden/hh.shp")), "ESRI Shapefile", {"N:S"},
                            {{"POINT (1 1)", {"p"}}}));
    // A link back to the dropped folder must not make the walk endless.
    ASSERT_TRUE(QFile::link(File(QStringLiteral("drop")), File(QStringLiteral("drop/sub/loop"))));
    AddDroppedFiles(*doc_, ui_, {File(QStringLiteral("drop")), File(QStringLiteral("gone"))});
    ASSERT_EQ(map_->Layers().Count(), 2u);
    // zz, in the folder itself, was added first and aa, in sub, after it, so aa sits on top at
    // index 0; hh in the hidden folder was not added.
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "aa (1)");  // added last: on top
    EXPECT_EQ(map_->Layers().Item(std::size_t{1})->Name, "zz (1)");
    EXPECT_TRUE(notices_.isEmpty());
}

// Chosen files are added in their order, the last ending on top; an empty choice adds nothing.
TEST_F(AddLayersTest, DialogAddsChosenFilesInOrder) {
    const QStringList files = {MakeLines(QStringLiteral("a")), MakePoints(QStringLiteral("b")),
                               MakePolygons(QStringLiteral("c"))};
    ui_.layerFiles = files;
    AddLayersDialog(*doc_, ui_);
    ASSERT_EQ(map_->Layers().Count(), 3u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "c (1)");
    ui_.layerFiles.clear();
    AddLayersDialog(*doc_, ui_);
    EXPECT_EQ(map_->Layers().Count(), 3u);
}

// Thirteen filter entries, each with a caption and patterns; LayerFileFilter joins the same number
// of entries with ";;" for the Qt file dialog.
TEST_F(AddLayersTest, FilterEntries) {
    const QVector<FileFilterEntry> entries = LayerFileFilterEntries();
    ASSERT_EQ(entries.size(), 13);
    EXPECT_EQ(entries[0].caption, GetText(78));
    EXPECT_TRUE(entries[0].patterns.contains(QStringLiteral("aat.adf")));
    EXPECT_FALSE(entries[0].patterns.contains(QStringLiteral("hdr.adf")));
    EXPECT_TRUE(entries[2].patterns.contains(QStringLiteral("hdr.adf")));
    EXPECT_EQ(entries[6].caption, GetText(72) + QStringLiteral(" (*.bmp,*.dib)"));
    EXPECT_EQ(entries[6].patterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.dib")}));
    EXPECT_EQ(entries[12].patterns, QStringList{QStringLiteral("*.rlc")});
    const QStringList qt = LayerFileFilter().split(QStringLiteral(";;"));
    ASSERT_EQ(qt.size(), 13);
    EXPECT_TRUE(
        qt[4].endsWith(QStringLiteral("(aat.adf pat.adf nat.adf txt.adf *.tat *.pat *.rat)")));
}

// Each run opens the kind dialog; a zero-delay timer fires once exec has entered its event loop
// and picks an option and OK, or presses Cancel. Choice gives the option's position plus one, and
// 5 after Cancel.
TEST_F(AddLayersTest, CadDialogAnswers) {
    struct Case {
        int option;  // -1: cancel
        int answer;
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{3, 4}, Case{-1, 5}}) {
        frmCAD dialog;
        EXPECT_TRUE(dialog.Option(0)->isChecked());
        QTimer::singleShot(0, &dialog, [&]() {
            if (c.option < 0) {
                dialog.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
            } else {
                dialog.Option(c.option)->setChecked(true);
                dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
            }
        });
        dialog.exec();
        EXPECT_EQ(dialog.Choice(), c.answer);
    }
}

// The identifier keeps the engine name's own case and takes the first number from 1 not already
// used by a layer whose name matches ignoring case, accented capitals included: roads has 1 and 2
// so gets 3, lakes has only 2 so gets 1, and a bare "rivers" uses no number.
TEST_F(AddLayersTest, UniqueIdentifiersIgnoreCase) {
    // Layers named as a view may hold them (only valid layers can be added).
    const std::string file = MakeLines(QStringLiteral("base")).toStdString();
    engine::Layers layers;
    for (const char* name : {"roads (1)", "ROADS (2)", "rivers", "lakes (2)", "ÀREA (1)"}) {
        auto layer = std::make_unique<engine::MapLayer>();
        ASSERT_TRUE(layer->SetFile(file));
        layer->Name = name;
        ASSERT_TRUE(layers.Add(std::move(layer)));
    }
    struct Case {
        const char* engineName;
        const char* id;
    };
    for (const Case& c :
         {Case{"roads", "roads (3)"}, Case{"Roads", "Roads (3)"}, Case{"rivers", "rivers (1)"},
          Case{"lakes", "lakes (1)"}, Case{"towns", "towns (1)"}, Case{"àrea", "àrea (2)"}}) {
        EXPECT_EQ(UniqueLayerId(layers, QString::fromUtf8(c.engineName)), QString::fromUtf8(c.id))
            << c.engineName;
    }
}

TEST_F(AddLayersTest, NamesDifferingInAccentedCapitalsGetTheirOwnRecords) {
    // Two folders hold the two files, whose names differ only in the case of an accented capital.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("b")));
    const QString upper = AddLayerFromFile(MakeLines(QStringLiteral("a/Àrea")));
    const QString lower = AddLayerFromFile(MakePoints(QStringLiteral("b/àrea")));
    EXPECT_EQ(upper, QStringLiteral("Àrea (1)"));
    EXPECT_EQ(lower, QStringLiteral("àrea (2)"));
    EXPECT_EQ(Layer(QStringLiteral("ÀREA (1)"))->id, upper);
    EXPECT_EQ(Layer(QStringLiteral("ÀREA (2)"))->id, lower);
    // The newer layer, (2), is at the top, position 0.
    EXPECT_EQ(Position(QStringLiteral("ÀREA (1)")), 1);
    EXPECT_EQ(Position(QStringLiteral("ÀREA (2)")), 0);
    // Removing one leaves the other with its own record and map layer.
    EXPECT_TRUE(RemoveLayer(*doc_, *Layer(QStringLiteral("ÀREA (2)")), false));
    ASSERT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(doc_->At(0)->id, upper);
    // A lookup by the lower-case identifier still finds the remaining layer, now the map's only
    // one.
    EXPECT_EQ(EngineLayer(QStringLiteral("àrea (1)")), map_->Layers().Item(0));
}

}  // namespace
}  // namespace projecttest
