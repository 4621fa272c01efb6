// Project files, layer sections, symbology keys, older forms and
// documentation files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cmath>

#include "../../project/src/SymbologyKeys.h"
#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "core/SessionState.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "core/Texts.h"
#include "core/clsINI.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"
#include "project/AddLayers.h"
#include "project/ImageList.h"
#include "project/LayerRegistry.h"
#include "project/LayerSettings.h"
#include "project/Project.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;
using Sections = QMap<QString, QMap<QString, QString>>;

// Every key of every section, names folded to lower case (order aside).
Sections ReadKeys(const QString& path) {
    Sections all;
    clsINI ini(path);
    for (const QString& section : ini.Sections()) {
        ini.Section(section);
        for (const QString& key : ini.Keys()) {
            all[section.toLower()][key.toLower()] = ini.Read(key).value_or(QString());
        }
    }
    return all;
}

class ProjectFileTest : public ProjectTestBase {
protected:
    void SetUp() override {
        ProjectTestBase::SetUp();
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("proj/data")));
        data_ = File(QStringLiteral("proj/data"));
        ASSERT_TRUE(WriteVector(
            data_ + QStringLiteral("/zones.shp"), "ESRI Shapefile", {"NAME:S", "AREA:R", "KIND:S"},
            {{"POLYGON ((0 0, 50 0, 50 50, 0 50, 0 0))", {"west", "10", "A"}},
             {"POLYGON ((50 0, 100 0, 100 50, 50 50, 50 0))", {"east", "20", "B"}},
             {"POLYGON ((0 50, 50 50, 50 100, 0 100, 0 50))", {"north", "30", "C"}},
             {"POLYGON ((50 50, 100 50, 100 100, 50 100, 50 50))", {"far", "50", "C"}}}));
        ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/roads.shp"), "ESRI Shapefile",
                                {"NAME:S", "LEN:R"},
                                {{"LINESTRING (0 0, 100 100)", {"a", "141"}},
                                 {"LINESTRING (100 0, 0 100)", {"b", "141"}}}));
        ASSERT_TRUE(
            WriteVector(data_ + QStringLiteral("/towns.shp"), "ESRI Shapefile", {"NAME:S", "POP:R"},
                        {{"POINT (10 10)", {"x", "100"}}, {"POINT (60 70)", {"y", "2500"}}}));
        ASSERT_TRUE(WriteBmp(data_ + QStringLiteral("/relief.bmp"), 4, 3,
                             std::vector<std::uint8_t>(12, 7), true));
        ASSERT_TRUE(WriteWorldFile(data_ + QStringLiteral("/relief.bpw"), 25, 12.5, 62.5));
        ASSERT_TRUE(WriteGrid(data_ + QStringLiteral("/heights.dat"), 4, 3, 0, 0, 25,
                              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        project_ = File(QStringLiteral("proj/view.pjk"));
    }

    // Writes a project file from lines (joined with CR LF).
    QString WriteProject(const QString& name, const QStringList& lines, bool windows1252 = false) {
        const QString path = File(QStringLiteral("proj/") + name);
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EXPECT_TRUE(WriteText(path, windows1252 ? *EncodeWindows1252(text) : text.toUtf8()));
        return path;
    }

    // The vector layer at a map position (an empty one, and a failure, when there is none).
    engine::MapLayer* Vector(int position) {
        static engine::MapLayer none;
        auto* layer = dynamic_cast<engine::MapLayer*>(map_->Layers().Item(std::size_t(position)));
        if (layer == nullptr) {
            ADD_FAILURE() << "no vector layer at " << position;
            return &none;
        }
        return layer;
    }
    const LayerRecord* RecordAt(int position) {
        static const LayerRecord none;
        const engine::Layer* layer = map_->Layers().Item(std::size_t(position));
        const LayerRecord* record =
            layer != nullptr ? Registry().Find(QString::fromStdString(layer->Name)) : nullptr;
        if (record == nullptr) {
            ADD_FAILURE() << "no record at " << position;
            return &none;
        }
        return record;
    }
    static const clsField& Field(const LayerRecord* record, const char* name) {
        static const clsField none;
        const clsField* field = record->fields.Item(QString::fromLatin1(name));
        if (field == nullptr) {
            ADD_FAILURE() << "no field " << name;
            return none;
        }
        return *field;
    }

    QString data_;
    QString project_;
};

// A project with every kind of layer section of the current version.
QStringList FullProject() {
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

TEST_F(ProjectFileTest, FullProjectLoadsEveryKey) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(map_->Layers().Count(), 6u);
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Vista completa"));
    EXPECT_EQ(Session().ProjectTag, QStringLiteral("etiqueta"));
    EXPECT_EQ(Session().ProjectPath, path);
    EXPECT_FALSE(Session().Modified);
    EXPECT_EQ(statuses_.last(), GetText(1686));

    const LayerRecord* towns = RecordAt(0);
    EXPECT_EQ(towns->displayName, QStringLiteral("Towns"));
    EXPECT_EQ(towns->group, QStringLiteral("base"));
    EXPECT_TRUE(towns->locked);
    EXPECT_EQ(towns->minScale, 1000);
    EXPECT_EQ(towns->maxScale, 50000);
    EXPECT_EQ(towns->hotField, QStringLiteral("NAME"));
    EXPECT_TRUE(towns->linked);
    EXPECT_EQ(towns->linkBase, data_ + QStringLiteral("/links.dbf"));
    EXPECT_EQ(towns->legend.Value(1), QStringLiteral("Towns, big"));
    EXPECT_EQ(Field(towns, "NAME").StoredAlias(), QStringLiteral("Town name"));
    EXPECT_FALSE(Field(towns, "POP").Visible);
    EXPECT_EQ(Vector(0)->Symbol.Style, 4);
    EXPECT_EQ(Vector(0)->Symbol.Font.Name, "Wingdings");
    EXPECT_EQ(Vector(0)->Symbol.CharacterIndex, 65);
    EXPECT_TRUE(towns->visible);
    ASSERT_NE(dynamic_cast<engine::LabelRenderer*>(Vector(0)->Renderer.get()), nullptr);

    const auto* breaks = dynamic_cast<engine::ClassBreaksRenderer*>(Vector(1)->Renderer.get());
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(breaks->BreakCount(), 1);
    EXPECT_EQ(breaks->Symbol(0).Style, 2);
    EXPECT_EQ(RecordAt(1)->legend.Count(), 2);

    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(2)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    EXPECT_TRUE(placer->PlaceBelow);
    EXPECT_EQ(placer->MaskColor, 65535u);
    EXPECT_EQ(placer->ValueCount(), 2);
    EXPECT_EQ(placer->Value(1), "20");
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(placer->BackgroundRenderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ValueCount(), 3);
    EXPECT_EQ(values->Value(1), "B");
    EXPECT_EQ(values->Symbol(1).OutlineColor, 255u);
    EXPECT_EQ(RecordAt(2)->legend.Value(2), QStringLiteral("Kind B"));

    const auto* dots = dynamic_cast<engine::DotDensityRenderer*>(Vector(3)->Renderer.get());
    ASSERT_NE(dots, nullptr);
    EXPECT_DOUBLE_EQ(dots->DotValue, 2.5);

    const LayerRecord* relief = RecordAt(4);
    EXPECT_EQ(relief->rasterKind, RasterGrid);
    EXPECT_EQ(relief->valueFile, data_ + QStringLiteral("/heights.dat"));
    EXPECT_TRUE(relief->dbOpened);
    EXPECT_EQ(Registry().QueryableRaster(), Registry().IndexOf(relief->id));
    const auto* image = dynamic_cast<engine::ImageLayer*>(map_->Layers().Item(std::size_t{4}));
    ASSERT_TRUE(image != nullptr);
    EXPECT_TRUE(image->Transparent && image->TransparentColor == 255u);

    EXPECT_EQ(RecordAt(5)->legend.Value(1), QStringLiteral("Single"));
    ASSERT_EQ(ProjectEcwEntries().size(), 1);
    EXPECT_EQ(ProjectEcwEntries()[0].path, data_ + QStringLiteral("/mosaic.ecw"));
}

TEST_F(ProjectFileTest, SavingALoadedProjectGivesTheSameKeys) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    ASSERT_TRUE(OpenProject(path));
    const QString first = File(QStringLiteral("proj/first.pjk"));
    ASSERT_TRUE(SaveProject(first));
    const Sections original = ReadKeys(path);
    Sections saved = ReadKeys(first);
    // Every stored key comes back with its value (extent aside: the map widens it).
    for (auto s = original.begin(); s != original.end(); ++s) {
        for (auto k = s->begin(); k != s->end(); ++k) {
            if (s.key() == QLatin1String("projecte") && k.key().startsWith(QLatin1Char('x'))) {
                continue;
            }
            if ((s.key() == QLatin1String("projecte") && k.key().startsWith(QLatin1Char('y'))) ||
                k.key() == QLatin1String("ansioem")) {
                continue;  // the code page is the engine's answer, written but never read
            }
            EXPECT_EQ(saved[s.key()].value(k.key(), QStringLiteral("<missing>")), k.value())
                << s.key().toStdString() << "/" << k.key().toStdString();
        }
    }
    // And a second round trip is identical in every key.
    CloseProject();
    ASSERT_TRUE(OpenProject(first));
    const QString second = File(QStringLiteral("proj/second.pjk"));
    ASSERT_TRUE(SaveProject(second));
    EXPECT_EQ(ReadKeys(second), saved);
}

TEST_F(ProjectFileTest, SmallProjectsComeBackKeyForKey) {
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
        const QString path = WriteProject(QStringLiteral("small.pjk"), header + layer);
        ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
        const QString saved = File(QStringLiteral("proj/small-saved.pjk"));
        ASSERT_TRUE(SaveProject(saved));
        const Sections original = ReadKeys(path);
        Sections again = ReadKeys(saved);
        for (auto sec = original.begin(); sec != original.end(); ++sec) {
            for (auto k = sec->begin(); k != sec->end(); ++k) {
                EXPECT_EQ(again[sec.key()].value(k.key(), QStringLiteral("<missing>")), k.value())
                    << sec.key().toStdString() << "/" << k.key().toStdString();
            }
        }
        CloseProject();
    }
}

TEST_F(ProjectFileTest, LoadFailuresAndVersions) {
    struct Case {
        const char* name;
        QByteArray bytes;  // "" : no file
        int notice;        // text id of the error notice, 0 for none
        int box;           // text id of the information box, 0 for none
        bool loaded;
    };
    const QByteArray layer = "[Capa0]\r\nArxiu=data/roads.shp\r\nVisible=1\r\n";
    const Case cases[] = {
        {"missing.pjk", "", 1693, 0, false},
        {"garbage.pjk", QByteArray("\x00\x01\xff\xfe\x80[zz\x00\x00", 10).repeated(1000), 1689, 0,
         false},
        {"other.pjk", "[Projecte]\r\nTipus=DJK11\r\nNumCapes=1\r\n" + layer, 1689, 0, false},
        {"lower.pjk", "[Projecte]\r\nTipus=pjk11\r\nNumCapes=1\r\n" + layer, 1689, 0, false},
        {"future.pjk", "[Projecte]\r\nTipus=PJK20\r\nNumCapes=1\r\n" + layer, 1690, 0, false},
        {"newer.pjk", "[Projecte]\r\nTipus=PJK15\r\nNumCapes=1\r\n" + layer, 0, 1695, true},
        {"older.pjk", "[Projecte]\r\nTipus=PJK10\r\nNumCapes=1\r\n" + layer, 0, 1698, true},
        {"bare.pjk", "[Projecte]\r\nTipus=PJK\r\nNumCapes=1\r\n" + layer, 0, 0, false},
        {"truncated.pjk",
         QByteArray(
             "[Projecte]\r\nTipus=PJK11\r\nNumCapes=2\r\n[Capa0]\r\nArxiu=data/roads.shp\r\nVisi"),
         0, 0, true},
        {"huge.pjk", "[Projecte]\r\nTipus=PJK11\r\nNumCapes=2000000000\r\n" + layer, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(QStringLiteral("proj/") + QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteText(path, c.bytes));
        }
        notices_.clear();
        boxes_.clear();
        EXPECT_EQ(OpenProject(path), c.loaded);
        if (c.notice != 0) {
            ASSERT_EQ(notices_.size(), 1);
            EXPECT_EQ(notices_[0], GetText(c.notice, path));
        } else {
            EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
        }
        if (c.box != 0) {
            EXPECT_EQ(boxes_, QStringList{GetText(c.box)});
        } else {
            EXPECT_TRUE(boxes_.isEmpty());
        }
        if (!c.loaded) {
            EXPECT_EQ(statuses_.last(), GetText(1687, path));
            EXPECT_EQ(map_->Layers().Count(), 0u);
        }
        CloseProject();
    }
}

TEST_F(ProjectFileTest, DamagedSectionsDropOnlyTheirLayer) {
    const QString path =
        WriteProject(QStringLiteral("damaged.pjk"), {"[Projecte]",
                                                     "Tipus=PJK11",
                                                     "NumCapes=4",
                                                     "[Capa0]",
                                                     "Arxiu=data/roads.shp",
                                                     "MaxScale=99999999999999",
                                                     "[Capa1]",
                                                     "Arxiu=data/zones.shp",
                                                     "Render=3",
                                                     "DDRCamp=AREA",
                                                     "[Capa2]",
                                                     "Arxiu=data/zones.shp",
                                                     "Render=1",
                                                     "Labeled=1",
                                                     "Camp=KIND",
                                                     "LblField=NAME",
                                                     "LblValueCount=1",
                                                     "TextSymbol1=0,0,Arial,0,0,8,0,0,0,0,0,0,abc",
                                                     "[Capa3]",
                                                     "Arxiu=data/towns.shp",
                                                     "MinScale=12.7abc",
                                                     "Visible=yes"});
    ASSERT_TRUE(OpenProject(path));
    ASSERT_EQ(notices_.size(), 3);
    EXPECT_EQ(notices_[0], GetText(1697, data_ + QStringLiteral("/zones.shp")));
    EXPECT_EQ(notices_[2], GetText(1697, data_ + QStringLiteral("/roads.shp")));
    ASSERT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(Registry().Count(), 1);
    // Numbers read leniently: the leading number counts, text reads as 0.
    EXPECT_EQ(RecordAt(0)->minScale, 13);
    EXPECT_FALSE(RecordAt(0)->visible);
}

TEST_F(ProjectFileTest, MissingSectionsExtentAndMerge) {
    const QString path = WriteProject(
        QStringLiteral("gaps.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=3", "Nom=Gaps", "XMin=0", "XMax=20", "YMin=0",
         "YMax=20", "[Capa0]", "Arxiu=data/roads.shp", "[Capa2]", "Arxiu=data/zones.shp"});
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(notices_.isEmpty());
    ASSERT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "roads (1)");
    // XMin = 0: the full extent is shown.
    EXPECT_LE(map_->Extent().Left, 0.0);
    EXPECT_GE(map_->Extent().Right, 100.0);
    // Merging puts the other project's layers on top, keeps name and path.
    const QString other =
        WriteProject(QStringLiteral("other.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "Nom=Other", "[Capa0]",
                      "Arxiu=data/towns.shp", "[Capa1]", "Arxiu=data/roads.shp"});
    answers_.push_back(QMessageBox::Yes);
    ASSERT_TRUE(OpenProject(other));
    EXPECT_EQ(boxes_.last(), GetText(1683));
    ASSERT_EQ(map_->Layers().Count(), 4u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "towns (1)");
    EXPECT_EQ(map_->Layers().Item(std::size_t{1})->Name, "roads (2)");
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Gaps"));
    EXPECT_EQ(Session().ProjectPath, path);
    // Answering No closes the current project first.
    answers_.push_back(QMessageBox::No);
    ASSERT_TRUE(OpenProject(other));
    EXPECT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Other"));
}

TEST_F(ProjectFileTest, OpeningNeverDropsTheOpenProjectUnasked) {
    const QString path = WriteProject(
        QStringLiteral("kept.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "Nom=Kept", "[Capa0]", "Arxiu=data/roads.shp"});
    ASSERT_TRUE(OpenProject(path));
    Session().Modified = true;
    // A merge with a file that is no project: reported, the view stays whole.
    const QString garbage = File(QStringLiteral("proj/garbage.pjk"));
    ASSERT_TRUE(WriteText(garbage, QByteArray("\x7f\x00ELF\x02\x01", 7).repeated(50)));
    answers_ = {QMessageBox::Yes};
    EXPECT_FALSE(OpenProject(garbage));
    EXPECT_EQ(notices_, QStringList{GetText(1689, garbage)});
    EXPECT_EQ(statuses_.last(), GetText(1687, garbage));
    EXPECT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(Session().ProjectPath, path);
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Kept"));
    EXPECT_TRUE(Session().Modified);
    // Not merging while changes are unsaved: the save question comes first,
    // and Cancel opens nothing.
    boxes_.clear();
    answers_ = {QMessageBox::No, QMessageBox::Cancel};
    EXPECT_FALSE(OpenProject(garbage));
    EXPECT_EQ(boxes_, (QStringList{GetText(1683), GetText(1680)}));
    EXPECT_EQ(map_->Layers().Count(), 1u);
    EXPECT_TRUE(Session().Modified);
    // Answering No to the save question closes the view and opens the other file.
    const QString other =
        WriteProject(QStringLiteral("other.pjk"), {"[Projecte]", "Tipus=PJK11", "NumCapes=1",
                                                   "Nom=Other", "[Capa0]", "Arxiu=data/zones.shp"});
    answers_ = {QMessageBox::No, QMessageBox::No};
    EXPECT_TRUE(OpenProject(other));
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Other"));
    EXPECT_FALSE(Session().Modified);
}

TEST_F(ProjectFileTest, WindowsProjectsOpen) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("proj/Dades Àger")));
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.shp"),
                            File(QStringLiteral("proj/Dades Àger/Rius.shp"))));
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.shx"),
                            File(QStringLiteral("proj/Dades Àger/Rius.shx"))));
    ASSERT_TRUE(QFile::copy(data_ + QStringLiteral("/roads.dbf"),
                            File(QStringLiteral("proj/Dades Àger/Rius.dbf"))));
    const QString path =
        WriteProject(QStringLiteral("windows.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "Nom=Rius de l'Àger", "[Capa0]",
                      "Arxiu=dades àger\\rius.shp", "Nom=Rius i rieres", "Visible=1", "Tipus=22",
                      "Symbol0=\"Riu, rieró\",1,0,16711680,2,", "[Capa1]", "Arxiu=data\\zones.shp",
                      "Nom=Zones", "Visible=True"},
                     true);
    ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(map_->Layers().Count(), 2u);
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Rius de l'Àger"));
    EXPECT_EQ(RecordAt(0)->displayName, QStringLiteral("Rius i rieres"));
    EXPECT_EQ(RecordAt(0)->file, File(QStringLiteral("proj/Dades Àger/Rius.shp")));
    EXPECT_EQ(RecordAt(0)->legend.Value(1), QStringLiteral("Riu, rieró"));
    EXPECT_TRUE(RecordAt(1)->visible);
    // Saved again: relative "/" paths in the real letter case, Windows-1252 text.
    const QString saved = File(QStringLiteral("proj/saved.pjk"));
    ASSERT_TRUE(SaveProject(saved));
    const QByteArray bytes = ReadAll(saved);
    EXPECT_TRUE(bytes.contains("Arxiu=Dades \xC0ger/Rius.shp\r\n"));
    EXPECT_TRUE(bytes.contains("Nom=Rius de l'\xC0ger\r\n"));
}

TEST_F(ProjectFileTest, RelativePathsSurviveMovingTheTree) {
    ASSERT_TRUE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).size() > 0);
    ASSERT_TRUE(SaveProject(project_));
    CloseProject();
    const QString moved = File(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().rename(File(QStringLiteral("proj")), moved));
    ASSERT_TRUE(OpenProject(moved + QStringLiteral("/view.pjk")));
    ASSERT_EQ(Registry().Count(), 1);
    EXPECT_EQ(Registry().Record(1)->file, moved + QStringLiteral("/data/roads.shp"));
}

TEST_F(ProjectFileTest, UniqueValuesFollowTheData) {
    struct Case {
        QStringList keys;
        int classes;
        QStringList legend;
    };
    const Case cases[] = {
        // Five stored classes, two of whose values vanished.
        {{"Camp=KIND", "ValueCount=5", "Symbol1=\"a\",2,0,1,1,1,0,A",
          "Symbol2=\"gone\",2,0,2,1,1,0,Q", "Symbol3=\"b\",2,0,3,1,1,0,B",
          "Symbol4=\"gone too\",2,0,4,1,1,0,R", "Symbol5=\"c\",2,0,5,1,1,0,C"},
         3,
         {"a", "b", "c"}},
        // No count: one class per distinct value, stored texts replace the values.
        {{"Camp=KIND", "Symbol1=\"First\",2,0,1,1,1,0,", "Symbol2=\"\",2,0,2,1,1,0,"},
         3,
         {"First", "B", "C"}},
        // A count of 0: no classes at all.
        {{"Camp=KIND", "ValueCount=0"}, 0, {}},
        // A field that is gone: single symbol.
        {{"ValueCount=1", "Camp=MISSING", "Symbol1=\"a\",2,0,1,1,1,0,A"}, -1, {"Zones"}},
    };
    for (const Case& c : cases) {
        QStringList lines = {
            "[Projecte]",           "Tipus=PJK11", "NumCapes=1", "[Capa0]",
            "Arxiu=data/zones.shp", "Render=1",    "Tipus=23",   "Symbol0=\"Zones\",2,0,0,1,1,0,"};
        lines += c.keys;
        ASSERT_TRUE(OpenProject(WriteProject(QStringLiteral("uv.pjk"), lines)));
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
        if (c.classes < 0) {
            EXPECT_EQ(values, nullptr);
            EXPECT_EQ(RecordAt(0)->rendererKind, RenderSingleSymbol);
        } else {
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(values->ValueCount(), c.classes);
        }
        QStringList legend;
        for (int i = 1; i <= RecordAt(0)->legend.Count(); ++i) {
            legend << RecordAt(0)->legend.Value(i);
        }
        EXPECT_EQ(legend, c.legend);
        CloseProject();
    }
}

TEST_F(ProjectFileTest, ClassBreaksAreRecomputedFromTheData) {
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("cb.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/zones.shp",
                      "Render=2", "Camp=AREA", "Grups=5", "ColorInici=0", "ColorFi=255",
                      "Symbol5=\"top\",2,0,255,1,1,0,"})));
    const auto* breaks = dynamic_cast<engine::ClassBreaksRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(breaks, nullptr);
    ASSERT_EQ(breaks->BreakCount(), 4);
    // AREA runs from 10 to 50: equal intervals of 8.
    EXPECT_EQ(breaks->Break(0), 18);
    EXPECT_EQ(breaks->Break(3), 42);
    EXPECT_EQ(RecordAt(0)->legend.Count(), 1);
    EXPECT_EQ(breaks->Symbol(4).Color, 255u);
}

TEST_F(ProjectFileTest, OlderForms) {
    ASSERT_TRUE(
        OpenProject(WriteProject(QStringLiteral("v9.pjk"), {"[Projecte]",
                                                            "Tipus=PJK9",
                                                            "NumCapes=3",
                                                            "[Capa0]",
                                                            "Arxiu=data/zones.shp",
                                                            "Render=1",
                                                            "Camp=KIND",
                                                            "ValueCount=1",
                                                            "Symbol1=2,0,255,1,1,0,Industrial",
                                                            "[Capa1]",
                                                            "Arxiu=data/towns.shp",
                                                            "Style=4",
                                                            "FontName=Wingdings",
                                                            "CharacterIndex=65",
                                                            "Size=14",
                                                            "Color=255",
                                                            "Render=4",
                                                            "LblField=NAME",
                                                            "LblFontName=Courier",
                                                            "LblFontSize=11",
                                                            "LblColor=255",
                                                            "[Capa2]",
                                                            "Arxiu=data/roads.shp",
                                                            "Style=6",
                                                            "Color=65280",
                                                            "Size=3"})));
    EXPECT_EQ(boxes_, QStringList{GetText(1698)});
    // Version 9 symbol lists: legend text last, no class value, so no data value matches.
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ValueCount(), 0);
    // Separate symbol keys: a TrueType marker; "Render"=4 on a vector layer: labels.
    EXPECT_EQ(Vector(1)->Symbol.Style, 4);
    EXPECT_EQ(Vector(1)->Symbol.Font.Name, "Wingdings");
    EXPECT_EQ(Vector(1)->Symbol.CharacterIndex, 65);
    EXPECT_DOUBLE_EQ(Vector(1)->Symbol.Font.Size, 14);
    EXPECT_TRUE(RecordAt(1)->labeled);
    EXPECT_EQ(RecordAt(1)->rendererKind, RenderSingleSymbol);
    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(1)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->DefaultSymbol.Font.Name, "Courier");
    EXPECT_DOUBLE_EQ(placer->DefaultSymbol.Height, 11);
    // A retired line style reads as style 0.
    EXPECT_EQ(Vector(2)->Symbol.Style, 0);
    EXPECT_EQ(Vector(2)->Symbol.Color, 65280u);
}

TEST_F(ProjectFileTest, SymbolLists) {
    struct Case {
        int version;
        const char* text;
        int type, style;
        const char* legend;
        const char* value;
    };
    const Case cases[] = {
        {9, "2,0,255,1,1,0,Industrial", 2, 0, "Industrial", ""},
        {10, "\"Fill\",2,3,255,1,1,0,7", 2, 3, "Fill", ""},
        {11, "\"Fill\",2,3,255,1,1,0,7", 2, 3, "Fill", "7"},
        {11, "\"Fill\",2,3,255,1,1,0,9,7", 2, 3, "Fill", "7"},
        {11, "\"North, South\",1,2,0,1,X", 1, 2, "North, South", "X"},
        {11, "\"Old\",0,5,0,3,1,0,a,b,V", 0, 0, "Old", "V"},
        {11, "\"Old line\",1,5,0,3,a,b,c,d,e,V", 1, 0, "Old line", "V"},
        {11, "\"Too big\",2,12,0,1,1,0,", 2, 0, "Too big", ""},
    };
    for (const Case& c : cases) {
        engine::Symbol s;
        QString legend;
        QString value;
        ASSERT_TRUE(ReadSymbolList(QString::fromUtf8(c.text), c.version, s, &legend, &value));
        EXPECT_EQ(s.SymbolType, c.type) << c.text;
        EXPECT_EQ(s.Style, c.style) << c.text;
        EXPECT_EQ(legend, QString::fromUtf8(c.legend)) << c.text;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
    }
    // Item counts of the current form: a TrueType marker 14 + value, a line 5 + value.
    engine::Symbol marker;
    marker.Style = 4;
    marker.Font.Name = "Wingdings";
    EXPECT_EQ(WriteSymbolList(marker, QStringLiteral("a, b"), QStringLiteral("v")).count(u',') + 1,
              15);
    engine::Symbol line;
    line.SymbolType = 1;
    EXPECT_EQ(WriteSymbolList(line, QStringLiteral("x"), QString()).count(u',') + 1, 6);
    engine::Symbol back;
    QString legend;
    ReadSymbolList(WriteSymbolList(marker, QStringLiteral("North, South"), QString()), 11, back,
                   &legend, nullptr);
    EXPECT_EQ(legend, QStringLiteral("North, South"));
    EXPECT_EQ(back.Font.Name, "Wingdings");
}

TEST_F(ProjectFileTest, SymbolListColoursAndQuotedLegends) {
    // Colours keep their low 24 bits; negative ones as the 32-bit values the
    // Windows program wrote.
    struct Case {
        const char* text;
        std::uint32_t colour, outline;
    };
    const Case cases[] = {
        {"\"a\",2,0,255,1,1,65280,", 255u, 65280u},
        {"\"a\",2,0,-1,1,1,-16777216,", 0xFFFFFFu, 0u},
        {"\"a\",2,0,4294967295,1,1,16777217,", 0xFFFFFFu, 1u},
        {"\"a\",2,0,1e300,1,1,-1e300,", 0u, 0u},
        {"\"a\",2,0,red,1,1,12.6,", 0u, 13u},
    };
    for (const Case& c : cases) {
        engine::Symbol s;
        ASSERT_TRUE(ReadSymbolList(QString::fromLatin1(c.text), 11, s, nullptr, nullptr));
        EXPECT_EQ(s.Color, c.colour) << c.text;
        EXPECT_EQ(s.OutlineColor, c.outline) << c.text;
    }
    // A legend text with double quotes and commas comes back whole, and the
    // items after it keep their places.
    engine::Symbol fill;
    fill.SymbolType = 2;
    fill.Color = 77;
    const QString legend = QStringLiteral("Pipes 5\", \"steel\" and \"iron\"");
    const QString list = WriteSymbolList(fill, legend, QStringLiteral("P5"));
    engine::Symbol back;
    QString readLegend;
    QString value;
    ASSERT_TRUE(ReadSymbolList(list, 11, back, &readLegend, &value));
    EXPECT_EQ(readLegend, legend);
    EXPECT_EQ(value, QStringLiteral("P5"));
    EXPECT_EQ(back.SymbolType, 2);
    EXPECT_EQ(back.Color, 77u);
}

TEST_F(ProjectFileTest, ListsCutShortSetOnlyWhatTheyHold) {
    engine::Symbol s;
    s.SymbolType = 2;
    s.Color = 77;
    s.Size = 9;
    s.Outline = false;
    s.OutlineColor = 5;
    QString legend;
    QString value;
    ASSERT_TRUE(ReadSymbolList(QStringLiteral("\"Cut\",2,3"), 11, s, &legend, &value));
    EXPECT_EQ(legend, QStringLiteral("Cut"));
    EXPECT_EQ(s.Style, 3);
    EXPECT_EQ(s.Color, 77u);
    EXPECT_EQ(s.Size, 9);
    EXPECT_FALSE(s.Outline);
    EXPECT_EQ(s.OutlineColor, 5u);
    EXPECT_TRUE(value.isEmpty());
    // A TrueType marker whose font items stop after the name.
    engine::Symbol marker;
    marker.Font.Size = 20;
    marker.CharacterIndex = 70;
    ASSERT_TRUE(ReadSymbolList(QStringLiteral("\"M\",0,4,255,8,1,0,Wingdings"), 11, marker, nullptr,
                               nullptr));
    EXPECT_EQ(marker.Font.Name, "Wingdings");
    EXPECT_DOUBLE_EQ(marker.Font.Size, 20);
    EXPECT_EQ(marker.CharacterIndex, 70);
    // Text symbols alike.
    engine::TextSymbol text;
    text.Font.Name = "Courier";
    text.Height = 30;
    ASSERT_TRUE(ReadTextSymbolList(QStringLiteral("255,1"), text, &value));
    EXPECT_EQ(text.Color, 255u);
    EXPECT_TRUE(text.Fitted);
    EXPECT_EQ(text.Font.Name, "Courier");
    EXPECT_DOUBLE_EQ(text.Height, 30);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(ProjectFileTest, ColoursOfSectionKeysReadAsStored) {
    ASSERT_TRUE(
        OpenProject(WriteProject(QStringLiteral("colours.pjk"), {"[Projecte]",
                                                                 "Tipus=PJK11",
                                                                 "NumCapes=3",
                                                                 "[Capa0]",
                                                                 "Arxiu=data/relief.bmp",
                                                                 "TransparentColor=-1",
                                                                 "[Capa1]",
                                                                 "Arxiu=data/zones.shp",
                                                                 "Render=2",
                                                                 "Camp=AREA",
                                                                 "Grups=2",
                                                                 "ColorInici=-16776961",
                                                                 "ColorFi=99999999999",
                                                                 "Labeled=1",
                                                                 "LblField=NAME",
                                                                 "LblMaskColor=-65536",
                                                                 "[Capa2]",
                                                                 "Arxiu=data/towns.shp",
                                                                 "Tipus=21",
                                                                 "Color=-256",
                                                                 "OutlineColor=16777471"})));
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
    const auto* image = dynamic_cast<engine::ImageLayer*>(map_->Layers().Item(std::size_t{0}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->TransparentColor, 0xFFFFFFu);
    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(1)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->MaskColor, 0xFF0000u);
    const auto* breaks =
        dynamic_cast<engine::ClassBreaksRenderer*>(placer->BackgroundRenderer.get());
    ASSERT_NE(breaks, nullptr);
    EXPECT_EQ(breaks->Symbol(0).Color, 0xFFu);
    EXPECT_EQ(breaks->Symbol(1).Color, 0u);
    EXPECT_EQ(Vector(2)->Symbol.Color, 0xFFFF00u);
    EXPECT_EQ(Vector(2)->Symbol.OutlineColor, 0xFFu);
}

TEST_F(ProjectFileTest, AutomaticClassesSortWithoutRegardToCase) {
    ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/kinds.shp"), "ESRI Shapefile", {"KIND:S"},
                            {{"POINT (1 1)", {"b"}},
                             {"POINT (2 2)", {"C"}},
                             {"POINT (3 3)", {"9"}},
                             {"POINT (4 4)", {"a"}},
                             {"POINT (5 5)", {"10"}},
                             {"POINT (6 6)", {""}},
                             {"POINT (7 7)", {"b"}}}));
    ASSERT_TRUE(OpenProject(WriteProject(QStringLiteral("kinds.pjk"),
                                         {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]",
                                          "Arxiu=data/kinds.shp", "Render=1", "Camp=KIND"})));
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    QStringList classes;
    for (int i = 0; i < values->ValueCount(); ++i) {
        classes << QString::fromStdString(values->Value(i));
    }
    const QStringList expected = {"", "10", "9", "a", "b", "C"};
    EXPECT_EQ(classes, expected);
    QStringList legend;
    for (int i = 1; i <= RecordAt(0)->legend.Count(); ++i) {
        legend << RecordAt(0)->legend.Value(i);
    }
    EXPECT_EQ(legend, expected);
}

TEST_F(ProjectFileTest, HugeCountsBuildOnlyTheStoredClasses) {
    ASSERT_TRUE(WriteVector(data_ + QStringLiteral("/blank.shp"), "ESRI Shapefile", {"KIND:S"},
                            {{"POINT (1 1)", {"a"}}, {"POINT (2 2)", {""}}}));
    ASSERT_TRUE(OpenProject(WriteProject(
        QStringLiteral("counts.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/blank.shp", "Render=1",
         "Camp=KIND", "ValueCount=1000000", "Symbol1=\"A\",0,0,255,5,1,0,a", "[Capa1]",
         "Arxiu=data/blank.shp", "Labeled=1", "LblField=KIND", "LblValueCount=99999999",
         "TextSymbol1=0,0,Arial,0,0,8,0,0,0,0,0,0,1"})));
    // The lower layer's label classes lack their lists: that layer fails alone.
    EXPECT_EQ(notices_, QStringList{GetText(1697, data_ + QStringLiteral("/blank.shp"))});
    ASSERT_EQ(map_->Layers().Count(), 1u);
    // The stored class, and one class without key for the empty value.
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->ValueCount(), 2);
    EXPECT_EQ(values->Value(0), "a");
    EXPECT_EQ(values->Value(1), "");
}

TEST_F(ProjectFileTest, DamagedValueTablesAreNotAttached) {
    ASSERT_TRUE(WriteText(data_ + QStringLiteral("/broken.dbf"),
                          QByteArray("\x03\x7a\x01\x01", 4) + QByteArray(60, '\xff')));
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("tables.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/relief.bmp",
                      "DATFile=heights.dat", "DBFile=broken.dbf", "[Capa1]",
                      "Arxiu=data/relief.bmp", "DATFile=heights.dat", "DBFile=zones.dbf"})));
    EXPECT_FALSE(RecordAt(0)->dbOpened);
    EXPECT_TRUE(RecordAt(1)->dbOpened);
    // Only the table that opened is written back.
    ASSERT_TRUE(SaveProject(project_));
    EXPECT_EQ(ReadKeys(project_)[QStringLiteral("capa0")].value(QStringLiteral("dbfile")),
              QString());
    EXPECT_EQ(ReadKeys(project_)[QStringLiteral("capa1")].value(QStringLiteral("dbfile")),
              QStringLiteral("zones.dbf"));
}

TEST_F(ProjectFileTest, ImageSectionsAndQueryableRasters) {
    ASSERT_TRUE(WriteGrid(data_ + QStringLiteral("/relief.dat"), 4, 3, 0, 0, 25,
                          std::vector<double>(12, 5)));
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
    EXPECT_EQ(Registry().QueryableRaster(), Registry().IndexOf(RecordAt(0)->id));
    // "Linked" with an empty join field reads as not linked.
    EXPECT_FALSE(RecordAt(2)->linked);
}

TEST_F(ProjectFileTest, SavingKeepsThePreviousFileSafe) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    AppSettings().CopiaSeguretat = true;
    ASSERT_TRUE(SaveProject(project_));
    const QByteArray first = ReadAll(project_);
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/towns.shp")).isEmpty());
    ASSERT_TRUE(SaveProject(project_));
    EXPECT_EQ(ReadAll(BackupPath(project_)), first);
    EXPECT_NE(ReadAll(project_), first);
    EXPECT_FALSE(Session().Modified);
    // A save that cannot be written (its scratch file is blocked by a folder of
    // that name): the command reports 1692 and the previous file stays whole.
    const QByteArray second = ReadAll(project_);
    ASSERT_TRUE(QDir().mkpath(project_ + QStringLiteral(".new/x")));
    Hooks().ChooseProjectFile = [&](bool) { return project_; };
    Session().Modified = true;
    EXPECT_FALSE(SaveProjectCommand(true));
    EXPECT_EQ(notices_.last(), GetText(1692));
    EXPECT_EQ(ReadAll(project_), second);
    EXPECT_TRUE(Session().Modified);
    ASSERT_TRUE(QDir(project_ + QStringLiteral(".new")).removeRecursively());
    // The command saves to the chosen path and reports 1691.
    ASSERT_TRUE(SaveProjectCommand(true));
    EXPECT_EQ(statuses_.last(), GetText(1691));
    // A project called *.bak is not its own backup.
    const QString odd = File(QStringLiteral("proj/odd.bak"));
    ASSERT_TRUE(SaveProject(odd));
    const QByteArray oddFirst = ReadAll(odd);
    ASSERT_TRUE(SaveProject(odd));
    EXPECT_TRUE(ReadAll(odd).startsWith("[Projecte]"));
    EXPECT_EQ(ReadAll(odd + QStringLiteral(".bak")), oddFirst);
    AppSettings().CopiaSeguretat = false;
}

TEST_F(ProjectFileTest, DocumentationFilesTravelWithTheData) {
    const QString zones = data_ + QStringLiteral("/zones.shp");
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("doc.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/zones.shp",
                      "Render=1", "Camp=KIND", "Tipus=23", "ValueCount=3",
                      "Symbol1=\"a\",2,0,1,1,1,0,A", "Symbol2=\"b\",2,0,2,1,1,0,B",
                      "Symbol3=\"c\",2,0,3,1,1,0,C", "MinScale=500", "#NAME=+Nom de zona"})));
    const QString id = RecordAt(0)->id;
    ASSERT_TRUE(WriteDocumentationFile(id));
    EXPECT_EQ(boxes_.last(), GetText(1441));
    // Fewer classes now: writing again leaves no key of the third class.
    auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    values->SetValueCount(2);
    ASSERT_TRUE(WriteDocumentationFile(id));
    clsINI djk(data_ + QStringLiteral("/zones.djk"), QStringLiteral("DATA"));
    EXPECT_FALSE(djk.Read(QStringLiteral("Symbol3")).has_value());
    EXPECT_FALSE(djk.Read(QStringLiteral("Arxiu")).has_value());
    CloseProject();
    // Added again from its file: the documentation file gives its look.
    const QString again = AddLayerFromFile(zones);
    const LayerRecord* rec = Registry().Find(again);
    EXPECT_EQ(rec->minScale, 500);
    EXPECT_EQ(rec->rendererKind, RenderUniqueValues);
    EXPECT_EQ(Field(rec, "NAME").StoredAlias(), QStringLiteral("Nom de zona"));
    values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->ValueCount(), 2);
    // A documentation file that cannot be read: 1697, the layer stays.
    ASSERT_TRUE(
        WriteText(data_ + QStringLiteral("/roads.djk"), "[DATA]\r\nRender=3\r\nDDRCamp=LEN\r\n"));
    notices_.clear();
    EXPECT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    EXPECT_EQ(notices_, QStringList{GetText(1697, data_ + QStringLiteral("/roads.shp"))});
    EXPECT_EQ(map_->Layers().Count(), 2u);
    // A data file without extension: the name with "djk" appended.
    EXPECT_EQ(DocumentationPath(QStringLiteral("/d/grid")), QStringLiteral("/d/griddjk"));
}

TEST_F(ProjectFileTest, DroppedProjectFilesOpenWhateverTheirLetterCase) {
    const QString path = WriteProject(
        QStringLiteral("CAPS.PJK"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/roads.shp"});
    AddDroppedFiles({path});
    EXPECT_EQ(Session().ProjectPath, path);
    EXPECT_EQ(map_->Layers().Count(), 1u);
}

TEST_F(ProjectFileTest, NewProjectAndTheSaveQuestion) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    // Not modified: nothing is asked.
    Session().Modified = false;
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_TRUE(boxes_.isEmpty());
    Session().Modified = true;
    answers_ = {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes};
    EXPECT_FALSE(QuerySaveChanges());
    EXPECT_EQ(boxes_.last(), GetText(1680));
    EXPECT_TRUE(QuerySaveChanges());
    Hooks().ChooseProjectFile = [&](bool save) { return save ? project_ : QString(); };
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_TRUE(QFileInfo::exists(project_));
    EXPECT_FALSE(Session().Modified);
    // "new": closes, takes the typed name, opens the layer dialog.
    Hooks().AskProjectName = []() { return QStringLiteral("Nou projecte"); };
    Hooks().ChooseLayerFiles = [&]() { return QStringList{data_ + QStringLiteral("/towns.shp")}; };
    NewProject();
    EXPECT_EQ(Session().ProjectName, QStringLiteral("Nou projecte"));
    EXPECT_TRUE(Session().ProjectPath.isEmpty());
    ASSERT_EQ(map_->Layers().Count(), 1u);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->Name, "towns (1)");
}

TEST_F(ProjectFileTest, LegendPicturesOfOneLayerOnly) {
    ImageList list;
    list.Add(LegendImageKey(QStringLiteral("a"), 0), QImage(2, 2, QImage::Format_RGB32));
    list.Add(LegendImageKey(QStringLiteral("a_b"), 0), QImage(2, 2, QImage::Format_RGB32));
    list.Add(LegendImageKey(QStringLiteral("A"), 1), QImage(2, 2, QImage::Format_RGB32));
    list.RemoveLegend(QStringLiteral("a"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("_a_0")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("_a_1")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("_A_B_0")), 1);
    // Freed places are reused; the others keep theirs.
    EXPECT_EQ(list.Add(QStringLiteral("_c_0"), QImage(2, 2, QImage::Format_RGB32)), 0);
}

TEST_F(ProjectFileTest, FieldListsFollowTheTable) {
    const QString id = AddLayerFromFile(data_ + QStringLiteral("/zones.shp"));
    LayerRecord* rec = Registry().Find(id);
    rec->fields.Remove(QStringLiteral("AREA"));
    rec->fields.Add(QStringLiteral("OLD"), QStringLiteral("gone"), true);
    rec->fields.Item(QStringLiteral("name"))->Alias(QString());
    SyncFields(rec->fields, *Vector(0));
    ASSERT_EQ(rec->fields.Count(), 3);
    EXPECT_FALSE(rec->fields.Exists(QStringLiteral("OLD")));
    EXPECT_EQ(rec->fields.Item(3)->Name, QStringLiteral("AREA"));
    EXPECT_EQ(rec->fields.Item(QStringLiteral("NAME"))->Alias(), QStringLiteral("NAME"));
    EXPECT_EQ(rec->fields.Item(QStringLiteral("NAME"))->StoredAlias(), QStringLiteral("NAME"));
    // By layer identifier: the record's own list.
    rec->fields.Remove(QStringLiteral("KIND"));
    EXPECT_TRUE(SyncFields(id));
    EXPECT_TRUE(Registry().Find(id)->fields.Exists(QStringLiteral("KIND")));
    EXPECT_FALSE(SyncFields(QStringLiteral("no such layer")));
}

TEST_F(ProjectFileTest, FieldKeysFollowTheTable) {
    ASSERT_TRUE(OpenProject(WriteProject(
        QStringLiteral("fields.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=2", "[Capa0]", "Arxiu=data/gone.shp", "[Capa1]",
         "Arxiu=data/zones.shp", "#NAME=-Nom", "#GONE=+Old", "#kind=+Tipus"})));
    // A layer whose data file is missing is reported and skipped.
    EXPECT_EQ(notices_, QStringList{GetText(1600, data_ + QStringLiteral("/gone.shp"))});
    ASSERT_EQ(map_->Layers().Count(), 1u);
    const LayerRecord* zones = RecordAt(0);
    ASSERT_EQ(zones->fields.Count(), 3);
    EXPECT_FALSE(Field(zones, "NAME").Visible);
    EXPECT_EQ(Field(zones, "NAME").StoredAlias(), QStringLiteral("Nom"));
    // No key: shown, and the alias reads as the name.
    EXPECT_TRUE(Field(zones, "AREA").Visible);
    EXPECT_EQ(Registry().Find(zones->id)->fields.Item(QStringLiteral("AREA"))->Alias(),
              QStringLiteral("AREA"));
    EXPECT_EQ(Field(zones, "KIND").StoredAlias(), QStringLiteral("Tipus"));
    ASSERT_TRUE(SaveProject(project_));
    const auto keys = ReadKeys(project_)[QStringLiteral("capa0")];
    EXPECT_EQ(keys.value(QStringLiteral("#name")), QStringLiteral("-Nom"));
    EXPECT_EQ(keys.value(QStringLiteral("#area")), QStringLiteral("+AREA"));
    EXPECT_EQ(keys.value(QStringLiteral("#kind")), QStringLiteral("+Tipus"));
    EXPECT_FALSE(keys.contains(QStringLiteral("#gone")));
}

TEST_F(ProjectFileTest, ClosingAnUnpackedProjectDeletesItsFolder) {
    const QString unpacked = File(QStringLiteral("unpacked"));
    Hooks().UnpackArchive = [&](const QString&) {
        QDir().mkpath(unpacked + QStringLiteral("/data"));
        for (const char* ext : {"shp", "shx", "dbf"}) {
            QFile::copy(data_ + QStringLiteral("/roads.") + QLatin1String(ext),
                        unpacked + QStringLiteral("/data/roads.") + QLatin1String(ext));
        }
        WriteText(unpacked + QStringLiteral("/view.pjk"),
                  "[Projecte]\r\nTipus=PJK11\r\nNumCapes=1\r\n[Capa0]\r\nArxiu=data/roads.shp\r\n");
        UnpackedFolders() << unpacked;
        return unpacked + QStringLiteral("/view.pjk");
    };
    ASSERT_TRUE(OpenProject(File(QStringLiteral("packed.zjk"))));
    EXPECT_EQ(map_->Layers().Count(), 1u);
    CloseProject();
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    EXPECT_TRUE(UnpackedFolders().isEmpty());
    // With unpacking switched off the archive is not unpacked and is no project.
    AppSettings().HabilitarUNZIP = false;
    EXPECT_FALSE(OpenProject(File(QStringLiteral("packed.zjk"))));
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    AppSettings().HabilitarUNZIP = true;
}

TEST_F(ProjectFileTest, DrawingsKeepTheirEntityKind) {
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
    EXPECT_EQ(RecordAt(0)->cadType, CadAll);
    EXPECT_EQ(map_->Layers().Item(std::size_t{0})->File().rfind("[CAD]", 0), 0u);
    EXPECT_EQ(RecordAt(1)->cadType, CadLines);
    // Layers that are no drawings: 5 for vector layers, nothing for images.
    CloseProject();
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/relief.bmp")).isEmpty());
    ASSERT_TRUE(SaveProject(project_));
    const Sections keys = ReadKeys(project_);
    EXPECT_EQ(keys[QStringLiteral("capa1")].value(QStringLiteral("tipuscad")), QStringLiteral("5"));
    EXPECT_FALSE(keys[QStringLiteral("capa0")].contains(QStringLiteral("tipuscad")));
}

TEST_F(ProjectFileTest, EcwEntriesAreKeptThroughSaves) {
    const QString path = WriteProject(
        QStringLiteral("ecw.pjk"),
        {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "ECWFile1=data\\mosaic.ecw,1,0,2",
         "ECWFile2=c:\\mosaics\\x.ecw,0,1,1", "ECWFile3=\\\\server\\share\\y%44z.ecw,1,1,0",
         "ECWFile5=after a gap.ecw,1,1,0", "[Capa0]", "Arxiu=data/roads.shp"});
    ASSERT_TRUE(OpenProject(path));
    ASSERT_EQ(ProjectEcwEntries().size(), 3);
    EXPECT_EQ(ProjectEcwEntries()[0].path, data_ + QStringLiteral("/mosaic.ecw"));
    // A merged project's entries come after them.
    answers_ = {QMessageBox::Yes};
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("more.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=0", "ECWFile1=more.ecw,0,0,0"})));
    ASSERT_TRUE(SaveProject(project_));
    const auto header = ReadKeys(project_)[QStringLiteral("projecte")];
    EXPECT_EQ(header.value(QStringLiteral("ecwfile1")), QStringLiteral("data/mosaic.ecw,1,0,2"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile2")), QStringLiteral("c:/mosaics/x.ecw,0,1,1"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile3")),
              QStringLiteral("//server/share/y%44z.ecw,1,1,0"));
    EXPECT_EQ(header.value(QStringLiteral("ecwfile4")), QStringLiteral("more.ecw,0,0,0"));
    EXPECT_FALSE(header.contains(QStringLiteral("ecwfile5")));
    CloseProject();
    EXPECT_TRUE(ProjectEcwEntries().isEmpty());
}

TEST_F(ProjectFileTest, SavingThroughALinkReplacesItsTarget) {
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    const QString real = File(QStringLiteral("real.pjk"));
    ASSERT_TRUE(WriteText(real, "old"));
    const QString link = File(QStringLiteral("proj/link.pjk"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(SaveProject(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(ReadAll(real).startsWith("[Projecte]"));
    // Paths stay relative to the folder of the project as the user named it.
    clsINI ini(link, QStringLiteral("Capa0"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Arxiu"), ""), QStringLiteral("data/roads.shp"));
}

TEST_F(ProjectFileTest, BatchRendering) {
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    struct Case {
        const char* name;
        QByteArray magic;
    };
    const Case cases[] = {
        {"map.png", "\x89PNG"}, {"map.bmp", "BM"}, {"map.svg", "<?xml"}, {"map.pdf", "%PDF"}};
    Registry().SetMap(nullptr);
    for (const Case& c : cases) {
        const QString out = File(QString::fromLatin1(c.name));
        QString error;
        RenderOptions options;
        options.size = QSize(200, 150);
        options.extent = engine::Rectangle(0, 0, 100, 100);
        ASSERT_TRUE(RenderProjectToFile(path, out, options, &error)) << error.toStdString();
        EXPECT_TRUE(ReadAll(out).startsWith(c.magic)) << c.name;
    }
    const QImage png(File(QStringLiteral("map.png")));
    EXPECT_EQ(png.size(), QSize(200, 150));
    // The bitmap's world file places it on the extent (widened to the picture's shape).
    const QStringList world = QString::fromLatin1(ReadAll(File(QStringLiteral("map.bpw"))))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(world.size(), 6);
    EXPECT_NEAR(world[0].toDouble(), 100.0 / 150, 1e-9);
    EXPECT_NEAR(world[4].toDouble(), 0 - (100.0 / 150 * 200 - 100) / 2 + 100.0 / 150 / 2, 1e-6);
    // Failures: an unknown picture type, a missing project.
    QString error;
    EXPECT_FALSE(RenderProjectToFile(path, File(QStringLiteral("map.gif")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(RenderProjectToFile(File(QStringLiteral("none.pjk")),
                                     File(QStringLiteral("x.png")), {}, &error));
    EXPECT_TRUE(error.contains(GetText(1693)));
    EXPECT_EQ(ParseRenderSize(QStringLiteral("800x600")), std::optional<QSize>(QSize(800, 600)));
    EXPECT_FALSE(ParseRenderSize(QStringLiteral("0x600")).has_value());
    EXPECT_FALSE(ParseRenderSize(QStringLiteral("800")).has_value());
    EXPECT_TRUE(ParseRenderExtent(QStringLiteral("1,2,3,4")).has_value());
    EXPECT_FALSE(ParseRenderExtent(QStringLiteral("3,2,1,4")).has_value());
    EXPECT_FALSE(ParseRenderExtent(QStringLiteral("1,2,x,4")).has_value());
    Registry().SetMap(map_.get());
}

}  // namespace
}  // namespace projecttest
