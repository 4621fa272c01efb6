// The layer and field lists the dialogs offer, unique layer names, layer tags
// and the symbol copies that selection drawing and the symbol editor start from.

#include <QComboBox>
#include <QListWidget>

#include "ProjectTestBase.h"
#include "engine/MapLayer.h"
#include "engine/SymbolCopy.h"
#include "project/LayerLists.h"
#include "project/LayerRecord.h"

namespace projecttest {
namespace {

using namespace korvalen;

// Adds nothing to ProjectTestBase; the shapefiles come from its MakeLines, MakePoints and
// MakePolygons helpers and enter the project through AddLayerFromFile.
class LayerListsTest : public ProjectTestBase {};

// Collects the shown texts in order so that a whole list can be compared in one expectation; an
// empty combo gives an empty list.
QStringList Texts(const QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.itemText(i);
    }
    return texts;
}

// Layers are added as lines, points, then zones, and the list is expected newest first: lines ends
// at position 2 with engine index 2, and zones carries engine index 0 further down.
TEST_F(LayerListsTest, LayerListKeepsDrawingOrderAndFilters) {
    const QString lines = AddLayerFromFile(MakeLines(QStringLiteral("lines")));
    const QString points = AddLayerFromFile(MakePoints(QStringLiteral("points")));
    const QString zones = AddLayerFromFile(MakePolygons(QStringLiteral("zones")));
    ASSERT_FALSE(zones.isEmpty());
    Layer(points)->visible = true;
    Layer(zones)->visible = true;
    Layer(zones)->displayName = QStringLiteral("Zones");
    QComboBox combo;
    FillLayerList(&combo, *doc_, false, 0);
    EXPECT_EQ(Texts(combo),
              (QStringList{"Zones", Layer(points)->displayName, Layer(lines)->displayName}));
    // The item data is the engine layer index.
    EXPECT_EQ(combo.itemData(2).toInt(), 2);
    // With the third argument true, only the two layers set visible above are offered.
    FillLayerList(&combo, *doc_, true, 0);
    EXPECT_EQ(combo.count(), 2);
    // The last argument narrows the list. Here 22 keeps only the lines layer, and 23 below keeps
    // only the polygon layer.
    FillLayerList(&combo, *doc_, false, 22);
    EXPECT_EQ(Texts(combo), QStringList{Layer(lines)->displayName});
    QListWidget list;
    // The list widget overload stores the engine index under Qt::UserRole instead of as combo item
    // data.
    FillLayerList(&list, *doc_, true, 23);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Zones"));
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 0);
}

TEST_F(LayerListsTest, FieldListShowsAliasesAndFilters) {
    const QString id = AddLayerFromFile(MakePoints(QStringLiteral("points")));
    LayerRecord& record = *Layer(id);
    // The record's field list is synchronised with the table before any field is looked up by
    // name.
    ASSERT_TRUE(SyncFields(record));
    clsField* name = record.fields.Item(QStringLiteral("NAME"));
    clsField* pop = record.fields.Item(QStringLiteral("POP"));
    ASSERT_TRUE(name != nullptr && pop != nullptr);
    name->Alias(QStringLiteral("Town name"));
    QComboBox combo;
    // Where an alias is set it replaces the name, so NAME shows as "Town name". The third argument
    // true leaves only POP, whose item data is its position 1. The fourth argument true drops
    // fields whose Visible is cleared.
    FillFieldList(&combo, record, false, false);
    EXPECT_EQ(Texts(combo), (QStringList{"Town name", "POP"}));
    FillFieldList(&combo, record, true, false);
    ASSERT_EQ(Texts(combo), QStringList{"POP"});
    EXPECT_EQ(combo.itemData(0).toInt(), 1);
    pop->Visible = false;
    FillFieldList(&combo, record, false, true);
    EXPECT_EQ(Texts(combo), QStringList{"Town name"});
}

// Clashes are found regardless of case and get " (1)" appended. A name that already ends in " (1)"
// gets a second suffix rather than a higher number.
TEST_F(LayerListsTest, UniqueNamesIgnoreCaseAndCount) {
    const QString id = AddLayerFromFile(MakeLines(QStringLiteral("roads")));
    EngineLayer(id)->Name = "Roads";
    EXPECT_EQ(UniqueLayerName(QStringLiteral("rivers"), *map_), QStringLiteral("rivers"));
    EXPECT_EQ(UniqueLayerName(QStringLiteral("ROADS"), *map_), QStringLiteral("ROADS (1)"));
    EngineLayer(id)->Name = "roads (1)";
    EXPECT_EQ(UniqueLayerName(QStringLiteral("roads (1)"), *map_), QStringLiteral("roads (1) (1)"));
}

TEST_F(LayerListsTest, TagStartsWithTheShapeKind) {
    const struct {
        QString path;
        int n;
        std::string tag;
    } cases[] = {{MakePoints(QStringLiteral("p")), 0, "00"},
                 {MakeLines(QStringLiteral("l")), 4, "14"},
                 {MakePolygons(QStringLiteral("a")), 2, "22"}};
    for (const auto& c : cases) {
        engine::MapLayer layer(c.path.toStdString());
        SetLayerTag(layer, c.n);
        EXPECT_EQ(layer.Tag, c.tag);
    }
}

// NewSymbolLike copies according to SymbolType. A marker keeps its colour, character, font and
// rotation, but a zero size becomes 1. A line keeps its size, while the character index and
// outline fall back to defaults. A fill keeps its outline colour but gets rotation 0. The unknown
// type 9 gives the default colour.
TEST(SymbolCopy, CopiesWhatEachKindUses) {
    engine::Symbol marker;
    marker.SymbolType = 0;
    marker.Color = 0x123456;
    marker.Size = 0;
    marker.Style = 3;
    marker.Outline = false;
    marker.OutlineColor = 7;
    marker.CharacterIndex = 65;
    marker.Font.Name = "DejaVu Sans";
    marker.Rotation = 45;
    const engine::Symbol copy = engine::NewSymbolLike(marker);
    EXPECT_EQ(copy.Size, 1);  // a zero size would draw nothing
    EXPECT_EQ(copy.Color, marker.Color);
    EXPECT_EQ(copy.CharacterIndex, 65);
    EXPECT_EQ(copy.Font.Name, "DejaVu Sans");
    EXPECT_EQ(copy.Rotation, 45);
    EXPECT_FALSE(copy.Outline);

    engine::Symbol line = marker;
    line.SymbolType = 1;
    line.Size = 3;
    const engine::Symbol lineCopy = engine::NewSymbolLike(line);
    EXPECT_EQ(lineCopy.Size, 3);
    EXPECT_EQ(lineCopy.CharacterIndex, engine::Symbol{}.CharacterIndex);
    EXPECT_EQ(lineCopy.Outline, engine::Symbol{}.Outline);

    engine::Symbol fill = marker;
    fill.SymbolType = 2;
    const engine::Symbol fillCopy = engine::NewSymbolLike(fill);
    EXPECT_FALSE(fillCopy.Outline);
    EXPECT_EQ(fillCopy.OutlineColor, 7u);
    EXPECT_EQ(fillCopy.Rotation, 0);

    engine::Symbol odd = marker;
    odd.SymbolType = 9;
    EXPECT_EQ(engine::NewSymbolLike(odd).Color, engine::Symbol{}.Color);
}

}  // namespace
}  // namespace projecttest
