/*
 * Checks the two helpers behind table sorting: FoldedText, whose results compare equal for strings
 * that differ only in letter case (ASCII or not) and order without regard to case, and SortKindOf,
 * which picks number, date or text comparison for each field type.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/FieldValue.h"
#include "mapview/tables/TableModel.h"
#include "mapview/tables/TableSort.h"

namespace korvalen {
namespace {

TEST(TableSortTest, TextComparesWithoutRegardToCase) {
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Alpha", "ALPHA", true}, {"alpha", "alpha", true},
        {"Ésta", "éSTA", true},  // letters beyond ASCII fold too
        {"a1", "A2", false},      {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldedText(c.a) == FoldedText(c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_LT(FoldedText("apple"), FoldedText("Banana"));
    // A folded non-ASCII letter still sorts after a folded ASCII word, so the ordering is not
    // limited to ASCII.
    EXPECT_LT(FoldedText("Zebra"), FoldedText("ÿ"));
}

// Every numeric width sorts as a number; Boolean has no kind of its own and falls back to text.
TEST(TableSortTest, FieldTypesChooseTheComparison) {
    const struct {
        engine::FieldType type;
        SortKind kind;
    } cases[] = {
        {engine::FieldType::Integer, SortKind::Number},
        {engine::FieldType::Long, SortKind::Number},
        {engine::FieldType::Double, SortKind::Number},
        {engine::FieldType::Date, SortKind::Date},
        {engine::FieldType::String, SortKind::Text},
        {engine::FieldType::Boolean, SortKind::Text},
    };
    for (const auto& c : cases) {
        // The field type is printed as its integer so that a failing case can be told apart.
        EXPECT_EQ(SortKindOf(c.type), c.kind) << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace korvalen
