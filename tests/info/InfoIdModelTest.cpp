/*
 * Tests the ordering of info id entries and the two-column model that shows them. SortedLabels
 * makes one entry per value with its index as both feature id and row, sorts them and renders each
 * as label#id, so each expected string shows where an input value went. The ordering cases run in
 * one loop and name the failing case by its description; the model test checks the shown label,
 * the id column, the hidden row and the answers for rows out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mapview/info/InfoIdModel.h"

namespace korvalen {
namespace {

// The labels of the entries after sorting, for values given with their feature ids.
QStringList SortedLabels(const std::vector<engine::FieldValue>& values) {
    std::vector<InfoIdEntry> entries;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Feature id and row are both i, so "10#0" reads as the first value, 10, and its place in
        // the list shows where the sort put it.
        entries.push_back(MakeInfoIdEntry(values[i], static_cast<std::int64_t>(i),
                                          static_cast<std::uint32_t>(i)));
    }
    SortInfoIdEntries(entries);
    QStringList labels;
    for (const InfoIdEntry& entry : entries) {
        labels << entry.Label + QLatin1Char('#') + QString::number(entry.FeatureId);
    }
    return labels;
}

TEST(InfoIdOrderTest, SortsAscendingByKindThenValue) {
    using engine::FieldValue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<FieldValue> values;
        QStringList expected;
    };
    // A missing value shows an empty label, hence "#2"; in the NaN case the NaN and the missing
    // value both show empty labels and keep feature order 1 then 2, and in the last text case x, X
    // and x tie, so ids 0, 1, 2 decide.
    const std::vector<Case> cases = {
        {"numbers by value, not as text",
         {FieldValue(std::int64_t{10}), FieldValue(std::int64_t{2}), FieldValue(std::int64_t{-3})},
         {"-3#2", "2#1", "10#0"}},
        {"reals and whole numbers together",
         {FieldValue(2.5), FieldValue(std::int64_t{2}), FieldValue(-0.5)},
         {"-0.5#2", "2#1", "2.5#0"}},
        {"texts without regard to case",
         {FieldValue(std::string("birch")), FieldValue(std::string("Alder")),
          FieldValue(std::string("cedar"))},
         {"Alder#1", "birch#0", "cedar#2"}},
        {"accents do not count",
         {FieldValue(std::string("Ebre")), FieldValue(std::string("Àneu")),
          FieldValue(std::string("avet"))},
         {"Àneu#1", "avet#2", "Ebre#0"}},
        {"long runs of digits and leading zeros",
         {FieldValue(std::string("n100000000000000000001")), FieldValue(std::string("n007")),
          FieldValue(std::string("n99999999999999999999")), FieldValue(std::string("n7a"))},
         {"n007#1", "n7a#3", "n99999999999999999999#2", "n100000000000000000001#0"}},
        {"a text ending first comes first",
         {FieldValue(std::string("ab")), FieldValue(std::string("a")),
          FieldValue(std::string("a1"))},
         {"a#1", "a1#2", "ab#0"}},
        {"digits inside texts read as numbers",
         {FieldValue(std::string("f10")), FieldValue(std::string("f2")),
          FieldValue(std::string("f1"))},
         {"f1#2", "f2#1", "f10#0"}},
        {"missing values first, then numbers, then texts",
         {FieldValue(std::string("a")), FieldValue(std::int64_t{5}), FieldValue()},
         {"#2", "5#1", "a#0"}},
        {"a NaN read from a file sorts with the missing values",
         {FieldValue(1.0), FieldValue(nan), FieldValue()},
         {"#1", "#2", "1#0"}},
        {"equal labels by feature id",
         {FieldValue(std::string("x")), FieldValue(std::string("X")), FieldValue(std::string("x"))},
         {"x#0", "X#1", "x#2"}},
        {"dates as numbers",
         {FieldValue(engine::Date{2020, 5, 1}), FieldValue(engine::Date{1999, 12, 31})},
         {"1999-12-31#1", "2020-05-01#0"}},
        {"nothing", {}, {}},
    };
    // EXPECT rather than ASSERT, so every case runs even after one fails.
    for (const Case& c : cases) {
        EXPECT_EQ(SortedLabels(c.values), c.expected) << c.what;
    }
}

TEST(InfoIdModelTest, ShowsTheLabelAndTheHiddenId) {
    InfoIdModel model;
    model.SetEntries({MakeInfoIdEntry(engine::FieldValue(std::string("Cedar")), 41, 7)});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(0, InfoIdModel::ValueColumn)).toString(), "Cedar");
    EXPECT_EQ(model.data(model.index(0, InfoIdModel::IdColumn)).toString(), "41");
    // The row, 7, is kept in the entry though no column shows it; with one entry, rows 1 and -1
    // give null.
    EXPECT_EQ(model.Entry(0)->Row, 7u);
    EXPECT_EQ(model.Entry(1), nullptr);
    EXPECT_EQ(model.Entry(-1), nullptr);
    // An index past the last row gives an invalid QVariant rather than a value.
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());
    // Clear leaves the model with no rows.
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace korvalen
