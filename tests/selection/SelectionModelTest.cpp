/*
 * Tests the selection model on a map built by the fixture. The tests cover how Combine joins an
 * engine result into the set for each mode, that the set belongs to one layer at a time, and how
 * feature ids are looked up. They also cover select all, selection by expression, what happens
 * when the layer goes away, extents, the walk through selected records and the current element.
 * Most tests use ten points whose row, value and name number agree, so row 3 is at x = 300 with
 * value 3 and name "f3".
 */
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

#include "SelectionFixture.h"
#include "engine/MapLayer.h"
#include "foundation/Texts.h"

namespace korvalen {
namespace {

using Rows = std::vector<std::uint32_t>;

// Ten points on a line, x = 0, 100, ..., 900.
std::vector<std::string> TenPoints() {
    std::vector<std::string> wkts;
    for (int i = 0; i < 10; ++i) {
        // For example, i = 3 gives "POINT (300 0)".
        wkts.push_back("POINT (" + std::to_string(i * 100) + " 0)");
    }
    return wkts;
}

// `before` is selected first with New. `result` is then combined by `mode`, and `after` is the
// expected row list, in its expected order.
struct CombineCase {
    const char* name;
    Rows before;
    Rows result;
    CombineMode mode;
    Rows after;
};

class CombineTest : public SelectionTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(CombineTest, JoinsTheResultByTheMode) {
    const CombineCase& c = GetParam();
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    ASSERT_NE(points, nullptr);
    // An empty `before` starts from nothing, because combining an empty result would change
    // nothing anyway.
    if (!c.before.empty()) {
        selection->Combine(*points, RowsOf(*points, c.before), CombineMode::New);
    }
    // The spy is made after the setup, so it counts only the combine under test, which must signal
    // exactly once.
    QSignalSpy changed(selection.get(), &SelectionModel::selectionChanged);
    selection->Combine(*points, RowsOf(*points, c.result), c.mode);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selection->Rows(), c.after);
    // An empty set has no layer, even after an And or Xor on the points.
    EXPECT_EQ(selection->Layer(), c.after.empty() ? nullptr : points);
    for (std::uint32_t row = 0; row < 10; ++row) {
        const bool in = std::find(c.after.begin(), c.after.end(), row) != c.after.end();
        EXPECT_EQ(selection->ContainsRow(row), in) << row;
        EXPECT_EQ(selection->Contains(row), in) << row;  // shapefile ids are the rows
    }
    EXPECT_EQ(selection->Records().Rows(), c.after);
}

// Order matters in every case. Or of {1, 2} with {2, 5, 1, 7} appends only 5 and 7, in result
// order. And of {4, 1, 2, 8} with {8, 9, 2} keeps 8 and 2 in the result's order. Xor of {9, 0, 5,
// 3, 7} with {5, 9} drops both and leaves {0, 3, 7} in place.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    ::testing::Values(
        CombineCase{"NewKeepsPickOrder", {}, {3, 1, 2}, CombineMode::New, {3, 1, 2}},
        CombineCase{"NewDropsRepeats", {}, {3, 3, 1}, CombineMode::New, {3, 1}},
        CombineCase{"OrAppendsOnlyNewOnes", {1, 2}, {2, 5, 1, 7}, CombineMode::Or, {1, 2, 5, 7}},
        CombineCase{
            "AndKeepsCommonInResultOrder", {4, 1, 2, 8}, {8, 9, 2}, CombineMode::And, {8, 2}},
        CombineCase{"AndWithoutCommonEmpties", {4, 1}, {8, 9}, CombineMode::And, {}},
        CombineCase{"XorTogglesEach", {1, 2, 3}, {2, 4}, CombineMode::Xor, {1, 3, 4}},
        CombineCase{"XorOfTheOnlyOneEmpties", {5}, {5}, CombineMode::Xor, {}},
        CombineCase{
            "XorRemovesFromTheMiddle", {9, 0, 5, 3, 7}, {5, 9}, CombineMode::Xor, {0, 3, 7}}),
    [](const auto& param) { return std::string(param.param.name); });

// With an empty result even New leaves the set alone, so four calls bring no signal and {1, 2}
// stays.
TEST_F(SelectionTest, AnEmptyResultChangesNothing) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    selection->Combine(*points, RowsOf(*points, {1, 2}), CombineMode::New);
    QSignalSpy changed(selection.get(), &SelectionModel::selectionChanged);
    for (const CombineMode mode :
         {CombineMode::New, CombineMode::And, CombineMode::Or, CombineMode::Xor}) {
        selection->Combine(*points, RowsOf(*points, {}), mode);
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selection->Rows(), (Rows{1, 2}));
}

// Or with a row of another layer does not add it: the set starts over as {7} on that layer.
// Replace then moves the set back to the points.
TEST_F(SelectionTest, ARowOfAnotherLayerNeverJoinsTheSet) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    LayerRecord* others = AddVector("others", Named(TenPoints()));
    selection->Combine(*points, RowsOf(*points, {1, 2}), CombineMode::New);
    selection->Combine(*others, RowsOf(*others, {7}), CombineMode::Or);
    EXPECT_EQ(selection->Layer(), others);
    EXPECT_EQ(selection->Rows(), (Rows{7}));
    selection->Replace(*points, RowsOf(*points, {4, 3}));
    EXPECT_EQ(selection->Layer(), points);
    EXPECT_EQ(selection->Rows(), (Rows{4, 3}));
}

// In this GeoJSON the feature ids are not the rows: row 0 has id 30, row 1 has id 10 and row 2 has
// id 1. Contains takes a feature id, so the id 1, which looks like a row, tells the two apart.
TEST_F(SelectionTest, FeatureIdsThatAreNotRowsAreLookedUp) {
    const QString path = dir.filePath(QStringLiteral("ids.geojson"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "id": 30, "properties": {}, "geometry": {"type": "Point", "coordinates": [0, 0]}},
        {"type": "Feature", "id": 10, "properties": {}, "geometry": {"type": "Point", "coordinates": [1, 0]}},
        {"type": "Feature", "id": 1, "properties": {}, "geometry": {"type": "Point", "coordinates": [2, 0]}}]})");
    file.close();
    auto layer = std::make_unique<engine::MapLayer>(path.toStdString());
    ASSERT_TRUE(layer->Valid());
    ASSERT_EQ(layer->FeatureIdOf(0), 30);
    LayerRecord* record = document->AddLayer(std::move(layer));
    selection->Combine(*record, RowsOf(*record, {1}), CombineMode::New);  // id 10
    EXPECT_TRUE(selection->Contains(10));
    EXPECT_FALSE(selection->Contains(1));  // row 1, but the feature with id 1 is row 2
    EXPECT_FALSE(selection->Contains(30));
    EXPECT_FALSE(selection->Contains(-1));
    EXPECT_EQ(selection->FirstSelectedRecord()->FeatureId(), 10);
}

// With no active layer, SelectAll only posts notice 1711 and selects nothing. Afterwards it takes
// every row of whichever layer is active and drops a set held on another layer.
TEST_F(SelectionTest, SelectAllTakesOnlyTheActiveLayer) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    LayerRecord* lines = AddVector(
        "lines",
        Named({"LINESTRING (0 0, 10 10)", "LINESTRING (5 0, 5 9)", "LINESTRING (1 1, 2 2)"}));
    selection->SelectAll();
    EXPECT_EQ(ui.Notices(), QStringList{GetText(1711)});
    EXPECT_TRUE(selection->Empty());

    selection->Combine(*points, RowsOf(*points, {4}), CombineMode::New);
    document->SetActiveLayer(lines);
    selection->SelectAll();
    EXPECT_EQ(selection->Layer(), lines);
    EXPECT_EQ(selection->Rows(), (Rows{0, 1, 2}));
    EXPECT_FALSE(selection->Contains(4) && selection->Layer() == points);
    document->SetActiveLayer(points);
    selection->SelectAll();
    // Ten points give rows 0 to 9, so row 10 is never contained.
    EXPECT_EQ(selection->Count(), 10);
    EXPECT_TRUE(selection->ContainsRow(9));
    EXPECT_FALSE(selection->ContainsRow(10));
}

// An expression that finds nothing returns false and leaves the set and its signal untouched.
// Notice 1664 appears only when the third argument is true.
TEST_F(SelectionTest, ExpressionsThatFindNothingKeepTheSelection) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    selection->Combine(*points, RowsOf(*points, {2, 6}), CombineMode::New);
    QSignalSpy changed(selection.get(), &SelectionModel::selectionChanged);
    EXPECT_FALSE(selection->SelectByExpression(*points, QStringLiteral("VALUE > 100"), true,
                                               CombineMode::And));
    EXPECT_EQ(ui.Notices(), QStringList{GetText(1664)});
    // Passing false adds no notice. That is why the count reaches only two after the malformed
    // expression below, which passes true.
    EXPECT_FALSE(selection->SelectByExpression(*points, QStringLiteral("VALUE > 100"), false,
                                               CombineMode::New));
    // A malformed expression is nothing found too, never a fault.
    EXPECT_FALSE(
        selection->SelectByExpression(*points, QStringLiteral("VALUE >"), true, CombineMode::New));
    EXPECT_EQ(ui.Notices().size(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selection->Rows(), (Rows{2, 6}));
}

// `onOtherLayer` puts the starting rows {1, 2, 3} on the other layer instead of the points.
// `after` is the expected set on the points.
struct ExpressionCase {
    const char* name;
    const char* expression;
    CombineMode mode;
    bool onOtherLayer;
    Rows after;
};

class ExpressionTest : public SelectionTest,
                       public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(ExpressionTest, CombinesWithTheSelectionOfTheSameLayerOnly) {
    const ExpressionCase& c = GetParam();
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    LayerRecord* others = AddVector("others", Named(TenPoints()));
    LayerRecord* before = c.onOtherLayer ? others : points;
    selection->Combine(*before, RowsOf(*before, {1, 2, 3}), CombineMode::New);
    // A current element is set first, so each case can check that a selection by expression
    // forgets it.
    selection->SetCurrentElement(2);
    EXPECT_TRUE(
        selection->SelectByExpression(*points, QString::fromLatin1(c.expression), true, c.mode));
    EXPECT_EQ(selection->Rows(), c.after);
    EXPECT_FALSE(selection->CurrentElement().has_value());
    EXPECT_EQ(selection->Layer(), c.after.empty() ? nullptr : points);
}

// In XorToggles the expression finds 0, 1 and 3. Toggling these against {1, 2, 3} removes 1 and 3
// and appends 0, giving {2, 0}. On another layer the old set counts as nothing on the points, so
// Or starts afresh and And finds nothing, yet the call still returns true.
INSTANTIATE_TEST_SUITE_P(
    Queries, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"NewReplaces", "VALUE >= 7", CombineMode::New, false, {7, 8, 9}},
        ExpressionCase{"AndNarrows", "VALUE >= 2", CombineMode::And, false, {2, 3}},
        ExpressionCase{"OrAdds", "VALUE = 9", CombineMode::Or, false, {1, 2, 3, 9}},
        ExpressionCase{"XorToggles", "VALUE <= 1 OR VALUE = 3", CombineMode::Xor, false, {2, 0}},
        ExpressionCase{"OrOnAnotherLayerStartsAfresh", "VALUE = 9", CombineMode::Or, true, {9}},
        ExpressionCase{
            "AndOnAnotherLayerFindsNothingSelected", "VALUE = 9", CombineMode::And, true, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The selection is emptied when its own layer is hidden or removed, when projectClosed is emitted,
// or when all layers are cleared. Changes to any other layer leave it as it is.
TEST_F(SelectionTest, TheLayerLeavingEndsTheSelection) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    LayerRecord* others = AddVector("others", Named(TenPoints()));
    QStringList messages;
    QObject::connect(selection.get(), &SelectionModel::statusMessage,
                     [&](const QString& text, const QString&) { messages << text; });
    selection->Combine(*points, RowsOf(*points, {1}), CombineMode::New);
    document->SwitchVisibility(*others);  // another layer: the selection stays
    EXPECT_EQ(selection->Count(), 1);
    document->SwitchVisibility(*points);
    EXPECT_TRUE(selection->Empty());
    EXPECT_EQ(selection->Layer(), nullptr);
    // Clearing posts exactly one status message, and its text is empty.
    EXPECT_EQ(messages, QStringList{QString()});

    selection->Combine(*others, RowsOf(*others, {1}), CombineMode::New);
    document->RemoveLayer(*points, true);
    EXPECT_EQ(selection->Count(), 1);
    document->RemoveLayer(*others, true);
    EXPECT_TRUE(selection->Empty());
    EXPECT_EQ(selection->Layer(), nullptr);

    LayerRecord* again = AddVector("again", Named(TenPoints()));
    selection->Combine(*again, RowsOf(*again, {3}), CombineMode::New);
    emit document->projectClosed();
    EXPECT_TRUE(selection->Empty());
    selection->Combine(*again, RowsOf(*again, {3}), CombineMode::New);
    document->ClearLayers();
    EXPECT_EQ(selection->Layer(), nullptr);
}

// A single point has no size, so its extent is a twentieth of the full one, centred on the point.
// Here 4000 × 2000 becomes 200 × 100 around (300, 0).
TEST_F(SelectionTest, ExtentOfOnePointIsAPieceOfTheFullExtent) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    const engine::Rectangle full(-1000, -500, 3000, 1500);  // 4000 × 2000 around (1000, 500)
    selection->Combine(*points, RowsOf(*points, {3}), CombineMode::New);
    const auto one = selection->SelectionExtent(full);
    ASSERT_TRUE(one.has_value());
    EXPECT_DOUBLE_EQ(one->Center().X, 300.0);
    EXPECT_DOUBLE_EQ(one->Center().Y, 0.0);
    EXPECT_DOUBLE_EQ(one->Width(), 200.0);
    EXPECT_DOUBLE_EQ(one->Height(), 100.0);

    selection->Combine(*points, RowsOf(*points, {7, 5}), CombineMode::Or);
    // With more than one point the extent is their exact bounds, from 300 to 700 at y = 0. It gets
    // no margin, even though its height is zero.
    EXPECT_EQ(selection->SelectionExtent(full), engine::Rectangle(300, 0, 700, 0));
    selection->Clear();
    EXPECT_FALSE(selection->SelectionExtent(full).has_value());
}

TEST_F(SelectionTest, ExtentOfShapesHoldsEveryOne) {
    LayerRecord* polygons = AddVector(
        "polygons", Named({"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))",
                           "POLYGON ((50 -20, 60 -20, 60 5, 50 5, 50 -20))",
                           "MULTIPOLYGON (((100 100, 110 100, 110 110, 100 110, 100 100)),"
                           "((-30 40, -20 40, -20 50, -30 50, -30 40)))"}));
    // Rows 1 and 2 span x from -30 to 110 and y from -20 to 110 across all three rings. The tiny
    // full extent plays no part because the bounds have size.
    selection->Combine(*polygons, RowsOf(*polygons, {1, 2}), CombineMode::New);
    EXPECT_EQ(selection->SelectionExtent(engine::Rectangle(0, 0, 1, 1)),
              engine::Rectangle(-30, -20, 110, 110));
    // The zoom asks the document's map when it is not told the full extent.
    selection->Combine(*polygons, RowsOf(*polygons, {0}), CombineMode::Xor);
    EXPECT_EQ(selection->SelectionExtent(), engine::Rectangle(-30, -20, 110, 110));
}

// The walk keeps the pick order 6, 2, 4. Row 9, added after the first step, is not visited. Once
// the walk has ended, NextSelectedRecord keeps returning nothing.
TEST_F(SelectionTest, TheWalkGoesThroughTheSetAsItWas) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    EXPECT_FALSE(selection->FirstSelectedRecord().has_value());
    selection->Combine(*points, RowsOf(*points, {6, 2, 4}), CombineMode::New);
    std::vector<std::int64_t> ids;
    std::vector<std::string> names;
    for (auto record = selection->FirstSelectedRecord(); record;
         record = selection->NextSelectedRecord()) {
        ASSERT_EQ(record->Count(), 1);
        ids.push_back(record->FeatureId());
        names.push_back(record->Fields("NAME")->Text());
        if (ids.size() == 1) {
            selection->Combine(*points, RowsOf(*points, {9}), CombineMode::Or);
        }
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{6, 2, 4}));
    EXPECT_EQ(names, (std::vector<std::string>{"f6", "f2", "f4"}));
    EXPECT_FALSE(selection->NextSelectedRecord().has_value());
}

// A row outside the set is not taken as current, and 2 is. The spy sees two signals over these
// three calls and the toggle below.
TEST_F(SelectionTest, TheCurrentElementIsOneOfTheSet) {
    LayerRecord* points = AddVector("points", Named(TenPoints()));
    selection->Combine(*points, RowsOf(*points, {1, 2, 3}), CombineMode::New);
    QSignalSpy current(selection.get(), &SelectionModel::currentElementChanged);
    selection->SetCurrentElement(7);
    EXPECT_FALSE(selection->CurrentElement().has_value());
    selection->SetCurrentElement(2);
    EXPECT_EQ(selection->CurrentElement(), 2u);
    // Removing it by a toggle forgets it; what stays keeps its order.
    selection->Combine(*points, RowsOf(*points, {2}), CombineMode::Xor);
    EXPECT_FALSE(selection->CurrentElement().has_value());
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(selection->Rows(), (Rows{1, 3}));
}

}  // namespace
}  // namespace korvalen
