// The spatial query: the relations offered for each pair of layer kinds in two languages, the
// distance box, the query run after the dialog with the window's progress and Cancel, and its
// result in the selection.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <numeric>

#include "QueryFixture.h"
#include "engine/MapLayer.h"
#include "foundation/Progress.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "mapview/queries/SpatialQuery.h"
#include "mapview/queries/frmEspacials.h"

namespace queriestest {
namespace {

using korvalen::frmEspacials;
using korvalen::kDistanceRelation;
using korvalen::SpatialQueryRequest;

// The status bar's progress bar and Cancel button as the query sees them; Cancel is pressed
// by the hand of the test once the bar has moved `cancelAfter` times.
class TestProgress : public korvalen::Progress {
public:
    // Called once at the start of each run: records the step count the query announces and clears
    // any Cancel left from an earlier run on the same object, so `begun` counts runs and `maximum`
    // can be checked against the origin's feature count.
    void BeginProgress(int top) override {
        ++begun;
        maximum = top;
        cancelled = false;
    }
    // Every step is kept in order, so tests can read the last value and message as well as the
    // first message, such as "0/3".
    void StepProgress(int value, const QString& message) override {
        values.push_back(value);
        messages << message;
        // With cancelAfter 0 Cancel is never pressed; with 3 it is pressed during the third step
        // and stays pressed, because only BeginProgress clears it.
        if (cancelAfter > 0 && static_cast<int>(values.size()) == cancelAfter) {
            cancelled = true;
        }
    }
    bool CancelRequested() const override { return cancelled; }
    void EndProgress() override { ++ended; }

    // maximum starts at -1 so a run that never calls BeginProgress matches no feature count;
    // values and messages grow across runs and are never cleared.
    int begun = 0, ended = 0, maximum = -1, cancelAfter = 0;
    bool cancelled = false;
    std::vector<int> values;
    QStringList messages;
};

// 40 × 40 points one unit apart, squares of 3 × 3 here and there, lines across.
std::vector<testlayers::Feature> Grid() {
    // Row i lies at column i % 40 and line i / 40 and carries i as its value: row 41 is POINT(1
    // 1), row 1599 is POINT(39 39).
    std::vector<testlayers::Feature> points;
    for (int i = 0; i < 1600; ++i) {
        points.push_back({"POINT(" + std::to_string(i % 40) + " " + std::to_string(i / 40) + ")",
                          "p", static_cast<double>(i)});
    }
    return points;
}

class SpatialQueryTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        points = Add("points", Grid());
        // Squares a and b each hold 4 × 4 grid points counting their borders (0..3 and 10..13), c
        // has only three distinct corners, and d lies beyond the grid at 50..53, so it reaches no
        // point.
        squares = Add("squares", {{"POLYGON((0 0,3 0,3 3,0 3,0 0))", "a", 1},
                                  {"POLYGON((10 10,13 10,13 13,10 13,10 10))", "b", 2},
                                  {"POLYGON((20.5 20.5,21.5 20.5,21.5 21.5,20.5 20.5))", "c", 3},
                                  {"POLYGON((50 50,53 50,53 53,50 53,50 50))", "d", 4}});
        // Line l runs between grid lines y 0 and y 1, m crosses the grid at x 5 and n lies outside
        // it; the "crossing" line at y 1 meets m at (5, 1) and runs parallel to l.
        lines = Add("lines", {{"LINESTRING(0 0.5,39 0.5)", "l", 1},
                              {"LINESTRING(5 -5,5 45)", "m", 2},
                              {"LINESTRING(60 60,70 70)", "n", 3}});
        otherLines = Add("crossing", {{"LINESTRING(-1 1,41 1)", "x", 1}});
    }
    // Resources() is shared by every test, so the language a test switches to is put back to 0
    // before the next one runs.
    void TearDown() override { korvalen::Resources().Language(0); }

    // Works out the expected result without the query code: each origin row is searched on its own
    // and the hits are merged in a set, which drops duplicates and sorts them, so the vector
    // compares directly with Selected(). A search that returns nothing adds no rows.
    std::vector<std::uint32_t> PerFeature(const korvalen::LayerRecord* destination,
                                          const korvalen::LayerRecord* origin,
                                          const std::vector<std::uint32_t>& rows, int relation,
                                          double distance) {
        const auto* target = dynamic_cast<const engine::MapLayer*>(destination->layer);
        const auto* source = dynamic_cast<const engine::MapLayer*>(origin->layer);
        std::set<std::uint32_t> found;
        for (std::uint32_t row : rows) {
            const engine::Shape shape = source->Feature(row).ToShape();
            // kDistanceRelation goes to the distance search; every other relation number is passed
            // to SearchShape unchanged.
            auto rs = relation == kDistanceRelation ? target->SearchByDistance(shape, distance, "")
                                                    : target->SearchShape(shape, relation, "");
            for (std::uint32_t r : rs ? rs->Rows() : std::vector<std::uint32_t>{}) {
                found.insert(r);
            }
        }
        return {found.begin(), found.end()};
    }

    // The destination is chosen first and the origin second through activated signals, as a user
    // would, so the relation list is the one built for the final pair.
    std::unique_ptr<frmEspacials> Open(const QString& destination, const QString& origin) {
        auto dialog = std::make_unique<frmEspacials>(*doc, *selection, ui);
        dialog->show();
        EXPECT_TRUE(Choose(dialog->cboCapaDesti, destination));
        EXPECT_TRUE(Choose(dialog->cboCapaOrigen, origin));
        return dialog;
    }

    korvalen::LayerRecord *points = nullptr, *squares = nullptr, *lines = nullptr,
                          *otherLines = nullptr;
};

// destination and origin are the shape-type codes RelationsFor takes.
struct RelationCase {
    int destination, origin;
    std::vector<int> texts;  // in the order of the table
    int containing;          // the number "containing" stands for, 0 when not offered
};

TEST(RelationListTest, OfferedByTheShapeTypesOfBothLayers) {
    const RelationCase cases[] = {
        {23, 21, {1060, 1061, 1063, 1064}, 12},
        {23, 24, {1060, 1061, 1063, 1064, 1065}, 8},
        {23, 22, {1060, 1061, 1063, 1064, 1065}, 8},
        {23, 23, {1060, 1061, 1063, 1064, 1065}, 8},
        {22, 22, {1060, 1061, 1063, 1065}, 0},
        {22, 23, {1060, 1061, 1063, 1065, 1067}, 0},
        {21, 23, {1060, 1061, 1063, 1067}, 0},
        {21, 22, {1060, 1061, 1063}, 0},
        {24, 21, {1060, 1061, 1063}, 0},
        {22, 21, {1060, 1061, 1063}, 0},
    };
    for (const RelationCase& c : cases) {
        std::vector<int> texts;
        int containing = 0;
        // The order checked here is the table's own; the dialog test below checks the order after
        // sorting by language.
        for (const auto& r : korvalen::RelationsFor(c.destination, c.origin)) {
            texts.push_back(r.textId);
            containing = r.textId == 1064 ? r.number : containing;
        }
        EXPECT_EQ(texts, c.texts) << c.destination << " from " << c.origin;
        EXPECT_EQ(containing, c.containing) << c.destination << " from " << c.origin;
    }
}

TEST_F(SpatialQueryTest, RelationListIsSortedInTheUsersLanguage) {
    struct Case {
        int language;
        const char* destination;
        const char* origin;
        QStringList texts;
    } const cases[] = {
        {3,
         "squares",
         "points",
         {"are within a distance of", "are within the extension of", "containing",
          "intersect with"}},
        {0,
         "squares",
         "points",
         {"intersequen amb", "que contenen", "són a una distància de",
          "són dins de l'extensió de"}},
        {3,
         "lines",
         "crossing",
         {"are within a distance of", "are within the extension of", "cross lines",
          "intersect with"}},
        {0,
         "points",
         "squares",
         {"intersequen amb", "són a una distància de", "són continguts per",
          "són dins de l'extensió de"}},
    };
    // Each case switches the language before opening a new dialog, so its relation texts are built
    // in that language; the expected lists follow the alphabetical order of those texts, not the
    // table.
    for (const Case& c : cases) {
        korvalen::Resources().Language(c.language);
        auto dialog = Open(QString::fromLatin1(c.destination), QString::fromLatin1(c.origin));
        EXPECT_EQ(Texts(dialog->cboTipus), c.texts) << c.language << " " << c.destination;
        EXPECT_EQ(dialog->windowTitle(), korvalen::GetText(1050));
    }
    // "containing" on polygons from points is the point-in-polygon search.
    korvalen::Resources().Language(3);
    auto dialog = Open(QStringLiteral("squares"), QStringLiteral("points"));
    ASSERT_TRUE(Choose(dialog->cboTipus, QStringLiteral("containing")));
    EXPECT_EQ(dialog->cboTipus->currentData().toInt(), 12);
    // A relation still offered survives a change of layer.
    ASSERT_TRUE(Choose(dialog->cboCapaOrigen, QStringLiteral("squares")));
    EXPECT_EQ(dialog->cboTipus->currentText(), QStringLiteral("containing"));
    EXPECT_EQ(dialog->cboTipus->currentData().toInt(), 8);
}

TEST_F(SpatialQueryTest, DistanceBoxWorksOnlyForTheDistanceAndMustHoldANumber) {
    korvalen::Resources().Language(3);
    // Empty, non-numeric, unit-suffixed, NaN and infinite texts are each refused, each in a new
    // dialog so one refusal leaves no state for the next.
    for (const char* bad : {"", "abc", "12 m", "nan", "inf"}) {
        auto dialog = Open(QStringLiteral("points"), QStringLiteral("lines"));
        ASSERT_TRUE(Choose(dialog->cboTipus, QStringLiteral("intersect with")));
        EXPECT_FALSE(dialog->txtMetres->isEnabled() || dialog->lblMetres->isEnabled());
        ASSERT_TRUE(Choose(dialog->cboTipus, QStringLiteral("are within a distance of")));
        EXPECT_TRUE(dialog->txtMetres->isEnabled() && dialog->lblMetres->isEnabled());
        dialog->txtMetres->setText(QString::fromLatin1(bad));
        // Clearing the records first makes Notices hold only the refusal of this click.
        ui.ClearRecords();
        QTest::mouseClick(dialog->btnAceptar[0], Qt::LeftButton);
        EXPECT_EQ(ui.Notices(), QStringList{korvalen::GetText(1056)}) << bad;
        // A refused distance leaves no request, so nothing would run after the dialog.
        EXPECT_FALSE(dialog->Request().has_value());
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(Choose(dialog->cboTipus, QStringLiteral("intersect with")));
        EXPECT_FALSE(dialog->txtMetres->isEnabled());
    }
    auto dialog = Open(QStringLiteral("points"), QStringLiteral("lines"));
    ASSERT_TRUE(Choose(dialog->cboTipus, QStringLiteral("are within a distance of")));
    // Here "1,5" is read with the comma as decimal separator and gives 1.5, unlike the attribute
    // query, where the comma ends the number.
    dialog->txtMetres->setText(QStringLiteral("1,5"));
    QTest::mouseClick(dialog->btnAceptar[0], Qt::LeftButton);
    ASSERT_TRUE(dialog->Request().has_value());
    EXPECT_EQ(dialog->Request()->relation, kDistanceRelation);
    EXPECT_DOUBLE_EQ(dialog->Request()->distance, 1.5);
    EXPECT_EQ(dialog->Request()->destination, points);
    EXPECT_EQ(dialog->Request()->origin, lines);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SpatialQueryTest, DialogOpensOnTheActiveAndTheSelectionLayers) {
    // lines becomes the active layer and, after the next call, squares the selection's layer; the
    // dialog opens with them as destination and origin.
    doc->SetActiveLayer(lines);
    selection->Combine(*squares, dynamic_cast<engine::MapLayer*>(squares->layer)->Records(),
                       korvalen::CombineMode::New);
    frmEspacials dialog(*doc, *selection, ui);
    EXPECT_EQ(dialog.cboCapaDesti->currentText(), QStringLiteral("lines"));
    EXPECT_EQ(dialog.cboCapaOrigen->currentText(), QStringLiteral("squares"));
    EXPECT_GT(dialog.cboTipus->count(), 0);
    // isVisibleTo judges visibility as if the dialog were shown, which it never is here: button 1
    // stays hidden while button 0 is ready.
    EXPECT_FALSE(dialog.btnAceptar[1]->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.btnAceptar[0]->isEnabled());
}

TEST_F(SpatialQueryTest, LayerListsAreSortedByNameAndKeepTheEngineIndex) {
    // Added as points, squares, lines, crossing; the lists read alphabetically.
    frmEspacials dialog(*doc, *selection, ui);
    const QStringList sorted = {QStringLiteral("crossing"), QStringLiteral("lines"),
                                QStringLiteral("points"), QStringLiteral("squares")};
    // Both lists are checked alike: alphabetical texts, the first entry current while no active
    // layer or selection is set, and each entry's data equal to the layer's index in the map.
    for (const QComboBox* list : {dialog.cboCapaDesti, dialog.cboCapaOrigen}) {
        EXPECT_EQ(Texts(list), sorted) << list->objectName().toStdString();
        EXPECT_EQ(list->currentText(), QStringLiteral("crossing"));
        for (int i = 0; i < list->count(); ++i) {
            const auto* layer = dynamic_cast<const engine::MapLayer*>(
                doc->FindByDisplayName(list->itemText(i))->layer);
            // value_or(99) turns a name the map does not hold into 99, so the mismatch shows in
            // the failure message instead of reading an empty optional.
            EXPECT_EQ(list->itemData(i).toInt(), map.Layers().IndexOf(layer->Name).value_or(99))
                << list->itemText(i).toStdString();
        }
    }
}

TEST_F(SpatialQueryTest, ResultReplacesTheSelectionAsEachOriginFeatureWouldFindIt) {
    struct Case {
        korvalen::LayerRecord* destination;
        korvalen::LayerRecord* origin;
        int relation;
        double distance;
    } const cases[] = {
        {points, squares, 6, 0},   {points, squares, 9, 0},
        {squares, points, 12, 0},  {points, lines, kDistanceRelation, 0.5},
        {lines, otherLines, 2, 0}, {squares, lines, 0, 0},
    };
    // Every case starts from all points selected, so the result must replace it; origins other
    // than points have nothing selected, and points as origin are all selected, so every origin
    // feature is a source and the expected rows use them all.
    for (const Case& c : cases) {
        korvalen::LayerRecord* destination = c.destination;
        korvalen::LayerRecord* origin = c.origin;
        selection->Combine(*points, dynamic_cast<engine::MapLayer*>(points->layer)->Records(),
                           korvalen::CombineMode::New);
        TestProgress progress;
        // The request lists destination, origin, relation number and distance in that order.
        const auto found = korvalen::RunSpatialQuery({destination, origin, c.relation, c.distance},
                                                     *selection, progress);
        const auto* source = dynamic_cast<const engine::MapLayer*>(origin->layer);
        std::vector<std::uint32_t> all(source->FeatureCount());
        std::iota(all.begin(), all.end(), 0u);
        const auto expected = PerFeature(destination, origin, all, c.relation, c.distance);
        ASSERT_TRUE(found.has_value());
        // found is the number of rows selected; with squares as origin the last message reads text
        // 1057 followed by "4/4".
        EXPECT_EQ(static_cast<std::size_t>(*found), expected.size());
        EXPECT_EQ(Selected(), expected)
            << destination->id.toStdString() << " relation " << c.relation;
        // When nothing is found the selection is left with no layer rather than on the
        // destination.
        EXPECT_EQ(selection->Layer(), expected.empty() ? nullptr : destination);
        EXPECT_EQ(progress.begun, 1);
        EXPECT_EQ(progress.ended, 1);
        // The run announces one step per origin feature and ends on that count.
        EXPECT_EQ(progress.maximum, static_cast<int>(all.size()));
        EXPECT_EQ(progress.values.back(), progress.maximum);
        EXPECT_EQ(progress.messages.back(), korvalen::GetText(1057) + QString::number(all.size()) +
                                                QLatin1Char('/') + QString::number(all.size()));
    }
}

TEST_F(SpatialQueryTest, SelectedOriginFeaturesAreTheOnlySources) {
    // Three squares of the origin selected: N is 3 and the fourth is not used.
    auto* target = dynamic_cast<const engine::MapLayer*>(squares->layer);
    // Rows are given out of order as 3, 0, 1; square d (row 3) lies outside the grid and adds
    // nothing, so only a and b give points.
    selection->Combine(*squares, target->RecordsAt({3, 0, 1}), korvalen::CombineMode::New);
    TestProgress progress;
    korvalen::RunSpatialQuery({points, squares, 6, 0}, *selection, progress);
    EXPECT_EQ(progress.maximum, 3);
    // The first message is sent before any feature is counted, reading 0 of 3.
    EXPECT_EQ(progress.messages.front(), korvalen::GetText(1057) + QStringLiteral("0/3"));
    EXPECT_EQ(Selected(), PerFeature(points, squares, {0, 1, 3}, 6, 0));
    EXPECT_EQ(selection->Count(), 32);  // 16 + 16 points, square c's points left out
}

TEST_F(SpatialQueryTest, CancelKeepsWhatWasFoundSoFar) {
    // Every point lies within 100 units of the line: the query would select all 1,600.
    TestProgress progress;
    // values counts the steps, so the flag is set during the third StepProgress call and
    // CancelRequested reports it from then on.
    progress.cancelAfter = 3;  // at the first question past the start
    korvalen::RunSpatialQuery({points, lines, kDistanceRelation, 100.0}, *selection, progress);
    EXPECT_TRUE(progress.cancelled);
    EXPECT_EQ(progress.ended, 1);
    // Some rows but not all: the work done before Cancel stays selected instead of being undone.
    EXPECT_GT(selection->Count(), 0);
    EXPECT_LT(selection->Count(), 1600);
    EXPECT_EQ(selection->Layer(), points);
    // What was kept is the start of the layer, all of it related.
    const auto kept = Selected();
    // Selected() is sorted without duplicates, so the last row plus one equals the count only when
    // the rows are 0 to n-1: rows 0..79 end on 79 with 80 rows.
    EXPECT_EQ(kept.back() + 1, kept.size());

    TestProgress whole;
    // A new run without Cancel replaces the partial result with all 1,600 points.
    korvalen::RunSpatialQuery({points, lines, kDistanceRelation, 100.0}, *selection, whole);
    EXPECT_EQ(selection->Count(), 1600);
}

}  // namespace
}  // namespace queriestest
