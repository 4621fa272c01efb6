// Symbology keys: symbol and text symbol lists, renderers and labels rebuilt
// from the data, older forms and damaged counts.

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

// Tests how a project's symbology keys become renderers, legends and symbols when the project is
// opened, and how single symbol lists are read and written. Most tests write a project with
// WriteProject and open it through the ProjectFileTest fixture. They then inspect the renderer of
// Vector(0) with dynamic_cast, and the 1-based legend of RecordAt(0). The list tests call
// ReadSymbolList, ReadTextSymbolList and WriteSymbolList directly on symbols with preset fields,
// so fields left untouched show what a short list leaves alone. Colour cases check how signed or
// out-of-range stored numbers fold into 24 bits.
class SymbologyKeysTest : public ProjectFileTest {};

// Each case adds its keys to the same one-layer section, whose Symbol0 holds "Zones", and checks
// the class count and the legend texts in order. In the first case the stored values A, B and C
// survive while Q and R are dropped, so the test expects KIND in zones.shp to hold A, B and C.
TEST_F(SymbologyKeysTest, UniqueValuesFollowTheData) {
    struct Case {
        QStringList keys;
        // Expected ValueCount of the ValueMapRenderer; -1 means no such renderer, only a single
        // symbol.
        int classes;
        // Legend texts in order, read from entry 1 up to Count.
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
        // A class with an empty legend text keeps its entry, so the texts
        // stay beside the pictures of their own classes.
        {{"Camp=KIND", "ValueCount=3", "Symbol1=\"\",2,0,1,1,1,0,A", "Symbol2=\"b\",2,0,2,1,1,0,B",
          "Symbol3=\"c\",2,0,3,1,1,0,C"},
         3,
         {"", "b", "c"}},
        // A count of 0: no classes at all.
        {{"Camp=KIND", "ValueCount=0"}, 0, {}},
        // A field that is gone: single symbol.
        {{"ValueCount=1", "Camp=MISSING", "Symbol1=\"a\",2,0,1,1,1,0,A"}, -1, {"Zones"}},
    };
    for (const Case& c : cases) {
        QStringList lines = {
            "[Projecte]",           "Tipus=PJK11", "NumCapes=1", "[Capa0]",
            "Arxiu=data/zones.shp", "Render=1",    "Tipus=23",   "Symbol0=\"Zones\",2,0,0,1,1,0,"};
        // The case keys come after Symbol0, so the section holds both the single symbol and any
        // class lists.
        lines += c.keys;
        ASSERT_TRUE(OpenProject(WriteProject(QStringLiteral("uv.pjk"), lines)));
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
        // A negative count marks the cases where the layer falls back to a single symbol.
        if (c.classes < 0) {
            EXPECT_EQ(values, nullptr);
            EXPECT_EQ(RecordAt(0)->rendererKind, RenderSingleSymbol);
        } else {
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(values->ValueCount(), c.classes);
        }
        QStringList legend;
        // The legend is 1-based, so entries run from 1 to Count inclusive.
        for (int i = 1; i <= RecordAt(0)->legend.Count(); ++i) {
            legend << RecordAt(0)->legend.Value(i);
        }
        EXPECT_EQ(legend, c.legend);
        // Closed at the end of each pass, so every case starts from its own opening.
        CloseProject();
    }
}

// Each case names a field that zones.shp lacks under the key its renderer reads, for Render 1, 2
// and 3. The layer must open with no renderer, as a single symbol with the Symbol0 legend. It must
// also come back the same way after a save and reopen.
TEST_F(SymbologyKeysTest, RenderersWithoutTheirFieldAreSavedAsSingleSymbols) {
    const QStringList cases[] = {
        {"Render=1", "Camp=GONE", "ValueCount=1", "Symbol1=\"a\",2,0,1,1,1,0,A"},
        {"Render=2", "Camp=GONE", "Grups=3"},
        {"Render=3", "DDRCamp=GONE", "DDRTamany=2", "DDRColor=255", "DDRDrawBackground=1",
         "DDRFactor=5"},
    };
    for (const QStringList& keys : cases) {
        SCOPED_TRACE(keys.join(QLatin1Char(' ')).toStdString());
        const QStringList lines = QStringList{"[Projecte]",
                                              "Tipus=PJK11",
                                              "NumCapes=1",
                                              "[Capa0]",
                                              "Arxiu=data/zones.shp",
                                              "Tipus=23",
                                              "Symbol0=\"Zones\",2,0,0,1,1,0,"} +
                                  keys;
        ASSERT_TRUE(OpenProject(WriteProject(QStringLiteral("gone.pjk"), lines)));
        EXPECT_EQ(Vector(0)->Renderer, nullptr);
        EXPECT_EQ(RecordAt(0)->rendererKind, RenderSingleSymbol);
        EXPECT_EQ(RecordAt(0)->legend.Value(1), QStringLiteral("Zones"));
        // Saved and opened again, the layer is still there with its symbol.
        ASSERT_TRUE(SaveProject(project_));
        CloseProject();
        // Cleared so that only notices raised by the second opening count.
        notices_.clear();
        ASSERT_TRUE(OpenProject(project_));
        // An empty list shows that the saved single symbol reads back without complaint.
        EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(map_->Layers().Count(), 1u);
        EXPECT_EQ(RecordAt(0)->rendererKind, RenderSingleSymbol);
        CloseProject();
    }
}

// Every case also stores Symbol0 with style 5 and a class list Symbol1 "Kind A" for value A. The
// style and the first legend text therefore show which of the two lists the layer took.
TEST_F(SymbologyKeysTest, LabelsAndSingleSymbolsByTheStoredKind) {
    // Which renderer the layer ends with: none, a bare value map, a LabelPlacer over a value map,
    // or a LabelRenderer.
    enum Drawn { Nothing, Values, Placer, Labels };
    struct Case {
        QStringList keys;
        bool labeled;
        Drawn drawn;
        bool storedSymbol;  // the layer's symbol is the one of "Symbol0"
        const char* legend;
    };
    // With LblDynamic=0 the second case draws plain labels over a single symbol. The third case
    // has no LblDynamic key, and its labels are placed dynamically over the value classes. The
    // last case keeps no symbol of its own, and its legend falls back to the file name.
    const Case cases[] = {
        // Labels without dynamic placement cannot sit on a thematic renderer.
        {{"Render=1", "Camp=KIND", "Labeled=1", "LblDynamic=0", "LblField=NAME"},
         false,
         Values,
         true,
         "Kind A"},
        {{"Render=0", "Labeled=1", "LblDynamic=0", "LblField=NAME"}, true, Labels, true, "Zones"},
        {{"Render=1", "Camp=KIND", "Labeled=1", "LblField=NAME"}, true, Placer, true, "Kind A"},
        // A symbol stored for another shape type is not this layer's.
        {{"Tipus=21"}, false, Nothing, false, "zones.shp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        // The case keys sit before Tipus=23, so in the last case the section holds two Tipus keys.
        const QStringList lines = QStringList{"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]",
                                              "Arxiu=data/zones.shp"} +
                                  c.keys +
                                  QStringList{"Tipus=23", "Symbol0=\"Zones\",2,5,255,1,1,0,",
                                              "Symbol1=\"Kind A\",2,0,1,1,1,0,A"};
        ASSERT_TRUE(OpenProject(WriteProject(QStringLiteral("kinds.pjk"), lines)));
        const engine::MapLayer* layer = Vector(0);
        EXPECT_EQ(RecordAt(0)->labeled, c.labeled);
        EXPECT_EQ(RecordAt(0)->legend.Value(1), QString::fromUtf8(c.legend));
        // Only Symbol0 has style 5, so this tells whether the layer's symbol came from it.
        EXPECT_EQ(layer->Symbol.Style == 5, c.storedSymbol);
        const engine::Renderer* renderer = layer->Renderer.get();
        const auto* placer = dynamic_cast<const engine::LabelPlacer*>(renderer);
        // With dynamic labels the thematic renderer hangs under the placer as its background;
        // otherwise the layer's renderer itself is examined.
        const engine::Renderer* thematic =
            placer != nullptr ? placer->BackgroundRenderer.get() : renderer;
        EXPECT_EQ(placer != nullptr, c.drawn == Placer);
        EXPECT_EQ(dynamic_cast<const engine::LabelRenderer*>(renderer) != nullptr,
                  c.drawn == Labels);
        EXPECT_EQ(dynamic_cast<const engine::ValueMapRenderer*>(thematic) != nullptr,
                  c.drawn == Values || c.drawn == Placer);
        EXPECT_EQ(renderer == nullptr, c.drawn == Nothing);
        CloseProject();
    }
}

TEST_F(SymbologyKeysTest, ClassBreaksAreRecomputedFromTheData) {
    ASSERT_TRUE(OpenProject(
        WriteProject(QStringLiteral("cb.pjk"),
                     {"[Projecte]", "Tipus=PJK11", "NumCapes=1", "[Capa0]", "Arxiu=data/zones.shp",
                      "Render=2", "Camp=AREA", "Grups=5", "ColorInici=0", "ColorFi=255",
                      "Symbol5=\"top\",2,0,255,1,1,0,"})));
    const auto* breaks = dynamic_cast<engine::ClassBreaksRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(breaks, nullptr);
    // Five classes need four breaks between them: with steps of 8 from 10 these are 18, 26, 34 and
    // 42.
    ASSERT_EQ(breaks->BreakCount(), 4);
    // AREA runs from 10 to 50: equal intervals of 8.
    EXPECT_EQ(breaks->Break(0), 18);
    EXPECT_EQ(breaks->Break(3), 42);
    // One legend entry per class, so the stored text stays with its class.
    ASSERT_EQ(RecordAt(0)->legend.Count(), 5);
    // Classes 1 to 4 have no stored list, so their legend text is empty.
    EXPECT_EQ(RecordAt(0)->legend.Value(1), QString());
    EXPECT_EQ(RecordAt(0)->legend.Value(5), QStringLiteral("top"));
    // Symbol5 counts from 1 in the file and Symbol(4) counts from 0 in the renderer, so colour 255
    // lands on the fifth class.
    EXPECT_EQ(breaks->Symbol(4).Color, 255u);
}

// A PJK9 project with three layers in older key forms; one message box is expected on opening.
TEST_F(SymbologyKeysTest, OlderForms) {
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
    // Render=4 sets the labeled flag while the renderer kind stays single symbol. The labels come
    // from a LabelPlacer whose default text symbol takes LblFontName and LblFontSize.
    EXPECT_TRUE(RecordAt(1)->labeled);
    EXPECT_EQ(RecordAt(1)->rendererKind, RenderSingleSymbol);
    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(1)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->DefaultSymbol.Font.Name, "Courier");
    EXPECT_DOUBLE_EQ(placer->DefaultSymbol.Height, 11);
    // A retired line style reads as style 0.
    EXPECT_EQ(Vector(2)->Symbol.Style, 0);
    // The colour still reads from Color=65280 although the style was replaced.
    EXPECT_EQ(Vector(2)->Symbol.Color, 65280u);
}

// Each case reads one list in a given version and checks type, style, legend and value. In
// versions 9 and 10 there is no value item. In version 11 the value is the last item, even when
// extra items come before it.
TEST_F(SymbologyKeysTest, SymbolLists) {
    struct Case {
        int version;
        const char* text;
        int type, style;
        const char* legend;
        const char* value;
    };
    // The second and third cases share one text: only version 11 takes the trailing 7 as the
    // value. A marker (type 0) with style 5, a line with style 5 and a fill with style 12 all read
    // back with style 0.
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
        // A fresh symbol per case, so no field carries over from one case to the next.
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
    marker.CenterOnAscent = true;
    marker.Rotation = 12.5;
    // The count takes every comma of the written text, the one inside the quoted legend included.
    EXPECT_EQ(WriteSymbolList(marker, QStringLiteral("a, b"), QStringLiteral("v")).count(u',') + 1,
              15);
    engine::Symbol line;
    line.SymbolType = 1;
    EXPECT_EQ(WriteSymbolList(line, QStringLiteral("x"), QString()).count(u',') + 1, 6);
    engine::Symbol back;
    QString legend;
    // Version 11 round trip with no value wanted: the legend keeps its comma, and the font name,
    // ascent flag and rotation come back.
    ReadSymbolList(WriteSymbolList(marker, QStringLiteral("North, South"), QString()), 11, back,
                   &legend, nullptr);
    EXPECT_EQ(legend, QStringLiteral("North, South"));
    EXPECT_EQ(back.Font.Name, "Wingdings");
    EXPECT_TRUE(back.CenterOnAscent);
    EXPECT_DOUBLE_EQ(back.Rotation, 12.5);
}

TEST_F(SymbologyKeysTest, SymbolListColoursAndQuotedLegends) {
    // Colours keep their low 24 bits; negative ones as the 32-bit values the
    // Windows program wrote.
    struct Case {
        const char* text;
        std::uint32_t colour, outline;
    };
    // Traced: -1 as 32 bits is 0xFFFFFFFF, keeping 0xFFFFFF; -16777216 is 0xFF000000, keeping 0;
    // 16777217 is 0x1000001, keeping 1. The values 1e300 and -1e300 and the word red read as 0,
    // and 12.6 rounds to 13.
    const Case cases[] = {
        {"\"a\",2,0,255,1,1,65280,", 255u, 65280u},
        {"\"a\",2,0,-1,1,1,-16777216,", 0xFFFFFFu, 0u},
        {"\"a\",2,0,4294967295,1,1,16777217,", 0xFFFFFFu, 1u},
        {"\"a\",2,0,1e300,1,1,-1e300,", 0u, 0u},
        {"\"a\",2,0,red,1,1,12.6,", 0u, 13u},
    };
    for (const Case& c : cases) {
        engine::Symbol s;
        // Latin-1 text read as version 11, with neither legend nor value wanted.
        ASSERT_TRUE(ReadSymbolList(QString::fromLatin1(c.text), 11, s, nullptr, nullptr));
        EXPECT_EQ(s.Color, c.colour) << c.text;
        EXPECT_EQ(s.OutlineColor, c.outline) << c.text;
    }
    // A legend text with double quotes and commas comes back whole, and the
    // items after it keep their places.
    engine::Symbol fill;
    fill.SymbolType = 2;
    fill.Color = 77;
    // Quotes and commas sit at several places in the legend, with a value and a fill colour after
    // it, so any slip in quoting would shift the later items.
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

TEST_F(SymbologyKeysTest, ListsCutShortSetOnlyWhatTheyHold) {
    // Fields are preset before a three-item list is read; only legend, type and style may change.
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
    // The list has no value item, so the value is left empty.
    EXPECT_TRUE(value.isEmpty());
    // A TrueType marker whose font items stop after the name.
    engine::Symbol marker;
    marker.Font.Size = 20;
    marker.CharacterIndex = 70;
    // The marker list ends at the font name: the size 20 and character index 70 set beforehand
    // must survive.
    ASSERT_TRUE(ReadSymbolList(QStringLiteral("\"M\",0,4,255,8,1,0,Wingdings"), 11, marker, nullptr,
                               nullptr));
    EXPECT_EQ(marker.Font.Name, "Wingdings");
    EXPECT_DOUBLE_EQ(marker.Font.Size, 20);
    EXPECT_EQ(marker.CharacterIndex, 70);
    // Text symbols alike.
    engine::TextSymbol text;
    text.Font.Name = "Courier";
    text.Height = 30;
    // Two items, colour and the Fitted flag; the preset font name and height must stay.
    ASSERT_TRUE(ReadTextSymbolList(QStringLiteral("255,1"), text, &value));
    EXPECT_EQ(text.Color, 255u);
    EXPECT_TRUE(text.Fitted);
    EXPECT_EQ(text.Font.Name, "Courier");
    EXPECT_DOUBLE_EQ(text.Height, 30);
    EXPECT_TRUE(value.isEmpty());
}

// Signed and overlong colour numbers in the section keys of an image, a labeled class-breaks layer
// and a point layer. The project must open without notices and read each colour as 24 bits.
TEST_F(SymbologyKeysTest, ColoursOfSectionKeysReadAsStored) {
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
    // -1 as 32 bits is 0xFFFFFFFF, whose low 24 bits are 0xFFFFFF.
    EXPECT_EQ(image->TransparentColor, 0xFFFFFFu);
    const auto* placer = dynamic_cast<engine::LabelPlacer*>(Vector(1)->Renderer.get());
    ASSERT_NE(placer, nullptr);
    // -65536 is 0xFFFF0000, leaving 0xFF0000.
    EXPECT_EQ(placer->MaskColor, 0xFF0000u);
    const auto* breaks =
        dynamic_cast<engine::ClassBreaksRenderer*>(placer->BackgroundRenderer.get());
    ASSERT_NE(breaks, nullptr);
    // ColorInici -16776961 is 0xFF0000FF, leaving 0xFF for the first of the two classes.
    EXPECT_EQ(breaks->Symbol(0).Color, 0xFFu);
    // ColorFi 99999999999 lies beyond 32 bits, and the last class is expected to read 0.
    EXPECT_EQ(breaks->Symbol(1).Color, 0u);
    // -256 is 0xFFFFFF00 and 16777471 is 0x10000FF; each keeps its low 24 bits.
    EXPECT_EQ(Vector(2)->Symbol.Color, 0xFFFF00u);
    EXPECT_EQ(Vector(2)->Symbol.OutlineColor, 0xFFu);
}

TEST_F(SymbologyKeysTest, AutomaticClassesSortWithoutRegardToCase) {
    // Seven points with six distinct KIND values, one of them repeated and one empty; with no
    // stored lists the renderer builds one class per distinct value.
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
    // Ordered as text without regard to case: the empty value first, "10" before "9" because
    // characters compare one by one, and "C" after "b".
    const QStringList expected = {"", "10", "9", "a", "b", "C"};
    EXPECT_EQ(classes, expected);
    QStringList legend;
    for (int i = 1; i <= RecordAt(0)->legend.Count(); ++i) {
        legend << RecordAt(0)->legend.Value(i);
    }
    // With no stored lists the legend texts are the class values themselves, in the same order.
    EXPECT_EQ(legend, expected);
}

TEST_F(SymbologyKeysTest, HugeCountsBuildOnlyTheStoredClasses) {
    // Two layers read the same two-point file, whose KIND holds a and an empty value, each with a
    // count far beyond the lists it stores.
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
    // Only the value-class layer remains, so Vector(0) below is that one.
    ASSERT_EQ(map_->Layers().Count(), 1u);
    // The stored class, and one class without key for the empty value.
    const auto* values = dynamic_cast<engine::ValueMapRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(values, nullptr);
    // Two classes, though ValueCount says 1000000.
    ASSERT_EQ(values->ValueCount(), 2);
    EXPECT_EQ(values->Value(0), "a");
    EXPECT_EQ(values->Value(1), "");
}

}  // namespace
}  // namespace projecttest
