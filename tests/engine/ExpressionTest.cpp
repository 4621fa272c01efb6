/*
 * Checks the engine's expression language for attribute searches on a shapefile of five towns,
 * written once and shared by the whole suite. Feature ids are 0-based, one per record in write
 * order, and Ids returns the ids an expression selects, in record order. Row 3 has an empty name
 * and no other values, so many cases show how missing values behave. The tests cover comparisons,
 * like, booleans, dates, missing values, malformed texts, very long chains and deep nesting, and
 * the use of an expression as a filter in spatial searches.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/MapLayer.h"

using namespace engine;
using enginetest::Cell;
using enginetest::FeatureSpec;

namespace {

class ExpressionTest : public ::testing::Test {
protected:
    // The folder and layer are created once for all tests; TearDownTestSuite deletes the layer
    // before the folder holding its files.
    static void SetUpTestSuite() {
        dir_ = new enginetest::TempFolder();
        const std::vector<FeatureSpec> features = {
            {"POINT(0 0)", {std::string("Sant Pere"), 10, 1.5, std::string("2001/02/03"), 1}},
            {"POINT(1 1)", {std::string("l'Hospitalet"), 20, 2.5, std::string("2010/01/01"), 0}},
            {"POINT(2 2)", {std::string("sant joan"), 30, -1.0, Cell{}, 1}},
            {"POINT(3 3)", {std::string(""), Cell{}, Cell{}, Cell{}, Cell{}}},
            {"POINT(4 4)", {std::string("Olot 2"), 5, 100.0, std::string("1990/12/31"), 0}},
        };
        enginetest::WriteVector(dir_->File("towns.shp"), "ESRI Shapefile", wkbPoint,
                                {{"NOM", OFTString, 20},
                                 {"POP", OFTInteger, 9},
                                 {"RATE", OFTReal, 10, 2},
                                 {"FOUNDED", OFTDate, 8},
                                 {"CAPITAL", OFTInteger, 1, 0, OFSTBoolean}},
                                features);
        // The CAPITAL cases below compare this item with True and false and use it alone as a
        // condition.
        enginetest::MakeDbfFieldLogical(dir_->File("towns.dbf"), "CAPITAL");
        layer_ = new MapLayer(dir_->File("towns.shp"));
    }
    static void TearDownTestSuite() {
        delete layer_;
        delete dir_;
    }

    // A failed search records a test failure with the engine's error text and gives an empty list.
    static std::vector<std::int64_t> Ids(const std::string& expression) {
        std::string error;
        auto rs = layer_->SearchExpression(expression, &error);
        EXPECT_TRUE(rs.has_value()) << expression << ": " << error;
        std::vector<std::int64_t> ids;
        if (rs) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                ids.push_back(rs->FeatureId());
            }
        }
        return ids;
    }

    static enginetest::TempFolder* dir_;
    static MapLayer* layer_;
};

enginetest::TempFolder* ExpressionTest::dir_ = nullptr;
MapLayer* ExpressionTest::layer_ = nullptr;

using IdList = std::vector<std::int64_t>;

}  // namespace

TEST_F(ExpressionTest, ComparisonsLikeAndLogic) {
    // Some traced cases: "POP <> 20" gives 0, 2 and 4 (10, 30, 5) and leaves out row 3, which has
    // no POP; "NOM > 'r'" ignores case, so both "Sant" names come after 'r' while "Olot 2" and
    // "l'Hospitalet" do not; "NOT CAPITAL" leaves out row 3 too; in "not pop > 5 and not pop < 6"
    // the first half gives {4} and the second {0, 1, 2}, so AND gives none.
    const std::pair<const char*, IdList> cases[] = {
        {"POP = 20", {1}},
        {"POP <> 20", {0, 2, 4}},  // the missing value is neither equal nor different
        {"POP < 20", {0, 4}},
        {"POP <= 20", {0, 1, 4}},
        {"POP > 10", {1, 2}},
        {"POP >= 10", {0, 1, 2}},
        {"20 > POP", {0, 4}},  // literal first
        {"RATE = -1", {2}},
        {"RATE > 1.75", {1, 4}},
        {"\"NOM\" like 'Sant Pere'", {0}},
        {"NOM like 'sant%'", {0, 2}},  // letter case is ignored
        {"NOM LIKE 'Olot _'", {4}},
        {"NOM like '%'", {0, 1, 2, 3, 4}},  // the empty text is a value
        {"NOM not like 'sant%'", {1, 3, 4}},
        {"NOM = 'l''Hospitalet'", {1}},
        {"NOM = ''", {3}},
        {"NOM > 'r'", {0, 2}},
        {"CAPITAL = True", {0, 2}},
        {"CAPITAL = false", {1, 4}},
        {"CAPITAL", {0, 2}},
        {"NOT CAPITAL", {1, 4}},
        {"FOUNDED > '2000-01-01'", {0, 1}},
        {"FOUNDED = #1990-12-31#", {4}},
        {"POP > 5 AND RATE < 2", {0, 2}},
        {"POP = 5 OR NOM like '%Hosp%'", {1, 4}},
        {"NOT (POP > 5)", {4}},
        {"not pop > 5 and not pop < 6", {}},
        {"(POP = 10 OR POP = 30) AND (CAPITAL = True)", {0, 2}},
        {"FeatureId = 3", {3}},
        {"FEATUREID = 2 AND POP = 30", {2}},
        {"FeatureId = 2 AND POP = 31", {}},
        {"FeatureId = 99", {}},
        {"FeatureId = 1.5", {}},
        {"FeatureId >= 3", {3, 4}},
        {"", {0, 1, 2, 3, 4}},
        {"True", {0, 1, 2, 3, 4}},
        {"NOM = 5", {}},  // a text that is not a number never equals one
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(Ids(expression), expected) << expression;
    }
}

TEST_F(ExpressionTest, MalformedExpressionsAreErrorsNotCrashes) {
    const char* bad[] = {"POP =",
                         "= 5",
                         "POP == 5",
                         "(POP = 5",
                         "POP = 5)",
                         "NOM like 5",
                         "NOM = 'open",
                         "UNKNOWN = 1",
                         "POP = 5 AND",
                         "POP 5",
                         "\"NOM = 'x'",
                         "POP = 5 OR OR POP = 6",
                         "#2020-13-45# = FOUNDED",
                         "POP ! 5",
                         "@",
                         "POP = 5abc",
                         "NOT",
                         "()"};
    for (const char* expression : bad) {
        std::string error;
        EXPECT_FALSE(layer_->SearchExpression(expression, &error).has_value()) << expression;
        EXPECT_FALSE(error.empty()) << expression;
        // The same text must also make a spatial search fail rather than be ignored.
        EXPECT_FALSE(layer_->SearchShape(Point{0, 0}, 6, expression).has_value()) << expression;
    }
}

TEST_F(ExpressionTest, LongChainsWorkAndDeepNestingIsAnError) {
    // Chains of any length are evaluated without deep recursion.
    std::string ors = "POP = 20";
    std::string ands = "POP > 5";
    // Each chain gets 100000 extra terms.
    for (int i = 0; i < 100000; ++i) {
        ors += " OR POP = 7";
        ands += " AND RATE < 50";
    }
    // Only POP = 20 (row 1) and the final POP = 5 (row 4) match; none of the 100000 POP = 7 terms
    // does.
    EXPECT_EQ(Ids(ors + " OR POP = 5"), (IdList{1, 4}));
    EXPECT_EQ(Ids(ands), (IdList{0, 1, 2}));
    EXPECT_EQ(Ids(ands + " AND FeatureId = 2"), IdList{2});
    // Written queries nest a little; a text nesting without end is refused, not a crash.
    const auto nested = [](const std::string& open, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        // Only parenthesis nesting needs closing signs; NOT nesting has none.
        return text + "POP = 10" + std::string(open == "(" ? depth : 0, ')');
    };
    EXPECT_EQ(Ids(nested("(", 50)), IdList{0});
    // 25 pairs are 50 NOTs, an even number, so the result equals plain POP = 10.
    EXPECT_EQ(Ids(nested("NOT NOT ", 25)), IdList{0});
    // 100000 levels of either kind must be refused with an error text.
    for (const auto& deep : {nested("(", 100000), nested("NOT ", 100000)}) {
        std::string error;
        EXPECT_FALSE(layer_->SearchExpression(deep, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ExpressionTest, SpatialSearchesApplyTheExpression) {
    // The box holds the points at (0, 0) through (3, 3); POP >= 20 keeps rows 1 and 2, and row 3
    // has no POP.
    auto rs = layer_->SearchShape(Rectangle(-1, -1, 3, 3), 6, "POP >= 20");
    ASSERT_TRUE(rs.has_value());
    ASSERT_EQ(rs->Count(), 2);
    EXPECT_EQ(rs->FeatureId(), 1);
    // Within 1.5 of (0, 0) lie (0, 0) and (1, 1), which is about 1.41 away; only the first name
    // starts with "sant".
    auto near = layer_->SearchByDistance(Point{0, 0}, 1.5, "NOM like 'sant%'");
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->Count(), 1);
}
