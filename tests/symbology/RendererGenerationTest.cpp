// Distinct values, equal-interval breaks, class-break legend texts and scale
// limits, as the rendering dialog computes them.
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SymbologyFixture.h"
#include "engine/MapLayer.h"
#include "foundation/Texts.h"
#include "symbology/RendererGeneration.h"
#include "symbology/ScaleLimits.h"

namespace symbologytest {
namespace {

using namespace korvalen;

// Inputs and the expected inner breaks: n groups give n - 1 breaks, and inputs that cannot be
// split give none.
struct BreaksCase {
    double minimum;
    double maximum;
    int groups;
    std::vector<double> breaks;
};

TEST(EqualIntervalBreaks, RoundHalvesToEven) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each break is minimum + k × (maximum - minimum) / groups, rounded half to even. For example,
    // 0..3 in 6 groups has width 0.5, giving 0.5, 1, 1.5, 2, 2.5, which round to 0, 1, 2, 2, 2.
    // Fewer than two groups, or an infinite or NaN bound, give no breaks. The last case spans
    // 2e308, which would overflow as one double, yet its single break is 0.
    const BreaksCase cases[] = {
        {3, 12, 5, {5, 7, 8, 10}},  // 4.8, 6.6, 8.4, 10.2
        {0, 100, 4, {25, 50, 75}},
        {0, 5, 2, {2}},              // 2.5 goes down to the even 2
        {0, 7, 2, {4}},              // 3.5 goes up to the even 4
        {-5, 0, 2, {-2}},            // -2.5
        {0, 3, 6, {0, 1, 2, 2, 2}},  // 0.5 → 0, 1.5 → 2, 2.5 → 2
        {7, 7, 3, {7, 7}},           // a constant field
        {0, 10, 1, {}},              // one group has no break
        {0, 10, 0, {}},
        {0, inf, 3, {}},
        {nan, 10, 3, {}},
        {-1e308, 1e308, 2, {0}},  // no overflow on the width
    };
    for (const BreaksCase& c : cases) {
        // Vectors are compared whole, so both the count of breaks and their order are checked.
        EXPECT_EQ(EqualIntervalBreaks(c.minimum, c.maximum, c.groups), c.breaks)
            << c.minimum << " … " << c.maximum << " in " << c.groups;
    }
}

TEST(ClassBreakLegend, TextsInTheUsersLocale) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale catalan(QLocale::Catalan, QLocale::Spain);
    // The first text is "< first break", each inner one "lower - upper", and the last "last break
    // >", so k breaks give k + 1 rows.
    EXPECT_EQ(ClassBreakLegendTexts({5, 7, 8, 10}, english, std::nullopt),
              (QStringList{"< 5", "5 - 7", "7 - 8", "8 - 10", "10 >"}));
    // Decimal separator of the locale, never a group separator.
    EXPECT_EQ(ClassBreakLegendTexts({1.5, 12500}, catalan, std::nullopt),
              (QStringList{"< 1,5", "1,5 - 12500", "12500 >"}));
    EXPECT_EQ(ClassBreakLegendTexts({1.5, 12500}, english, std::nullopt),
              (QStringList{"< 1.5", "1.5 - 12500", "12500 >"}));
    // One group: one row, so the picture of the one class has its text.
    EXPECT_EQ(ClassBreakLegendTexts({}, catalan, std::make_pair(0.25, 3.0)),
              (QStringList{"0,25 - 3"}));
    // With no breaks and no range, one empty row is still returned.
    EXPECT_EQ(ClassBreakLegendTexts({}, english, std::nullopt), (QStringList{QString()}));
}

TEST(ScaleLimits, TextsAndEntries) {
    // Entry 0 is the no-limit text, and entries 1..15 are scales written with dots between groups
    // of three digits.
    const QStringList entries = ScaleLimitEntries();
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries[0], GetText(1541));
    EXPECT_EQ(entries[1], "1:1.000");
    EXPECT_EQ(entries[5], "1:25.000");
    EXPECT_EQ(entries[15], "1:3.000.000");
    EXPECT_EQ(ScaleLimitText(-1), GetText(1541));
    // The same dotted grouping holds for any value; 999 has no group to separate.
    EXPECT_EQ(ScaleLimitText(123456), "1:123.456");
    EXPECT_EQ(ScaleLimitText(999), "1:999");
    EXPECT_EQ(ScaleLimitOfEntry(0), -1);
    EXPECT_EQ(ScaleLimitOfEntry(7), 50000);
    // Entry 0 and entries past the end (16) both give -1, meaning no limit.
    EXPECT_EQ(ScaleLimitOfEntry(16), -1);
}

// One call on a pair of limits, where -1 means no limit: which side is chosen, the value asked,
// and whether it must be taken.
struct LimitCase {
    int minimum;
    int maximum;
    bool chooseMinimum;
    int limit;
    bool taken;
};

TEST(ScaleLimits, TheMostDetailedScaleStaysBelowTheLeastDetailed) {
    // ChooseMinimum refuses any value at or above a set maximum, and ChooseMaximum refuses any
    // value at or below a set minimum. For example, with minimum 50000 a maximum of 25000 is
    // refused, while 100000 is taken.
    const LimitCase cases[] = {
        {-1, 25000, true, 50000, false},  // max detail 1:50.000 above min detail 1:25.000
        {-1, 25000, true, 25000, false},  // equal is refused too
        {-1, 25000, true, 10000, true},   {-1, -1, true, 3000000, true},
        {10000, 25000, true, -1, true},  // "(allways)" is always taken
        {50000, -1, false, 25000, false}, {50000, -1, false, 100000, true},
        {-1, -1, false, 1000, true},      {50000, 100000, false, -1, true},
    };
    for (const LimitCase& c : cases) {
        ScaleLimits limits{c.minimum, c.maximum};
        const bool taken =
            c.chooseMinimum ? limits.ChooseMinimum(c.limit) : limits.ChooseMaximum(c.limit);
        EXPECT_EQ(taken, c.taken) << c.minimum << " " << c.maximum << " " << c.limit;
        const int changed = c.chooseMinimum ? limits.minimum : limits.maximum;
        // A refused call leaves the chosen side as it was, and the other side never changes, as
        // the next check shows.
        EXPECT_EQ(changed, c.taken ? c.limit : (c.chooseMinimum ? c.minimum : c.maximum));
        EXPECT_EQ(c.chooseMinimum ? limits.maximum : limits.minimum,
                  c.chooseMinimum ? c.maximum : c.minimum);
    }
}

class DistinctValuesTest : public SymbologyTest {};

TEST_F(DistinctValuesTest, SortedWithoutRegardToCaseWhateverTheRecordOrder) {
    // The names include a duplicate "c", "B" beside "b", an empty name, and the numbers 9 and 10
    // written as text.
    LayerRecord* record = AddLayer("order", Points({{"b", "1"},
                                                    {"c", "2"},
                                                    {"a", "3"},
                                                    {"9", "4"},
                                                    {"10", "5"},
                                                    {"B", "6"},
                                                    {"", "7"},
                                                    {"c", "8"}}));
    ASSERT_NE(record, nullptr);
    const engine::MapLayer& layer = Vector(*record);
    const auto values = DistinctFieldValues(layer, *layer.FieldIndex("NAME"), &ui_);
    ASSERT_TRUE(values.has_value());
    // The order is textual, not numeric ("10" before "9"), the empty text comes first, "B" and "b"
    // stay separate with "B" first, and the duplicate appears once. Eight records give seven
    // values and no question.
    EXPECT_EQ(*values, (QStringList{"", "10", "9", "a", "B", "b", "c"}));
    EXPECT_TRUE(ui_.Questions().empty());
}

TEST_F(DistinctValuesTest, AsksOnceAfterFiftyValues) {
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < 60; ++i) {
        values.emplace_back("v" + std::to_string(100 + i), std::to_string(i));
    }
    LayerRecord* record = AddLayer("many", Points(values));
    ASSERT_NE(record, nullptr);
    const engine::MapLayer& layer = Vector(*record);
    const std::size_t field = *layer.FieldIndex("NAME");

    // Answering No to the one question keeps collecting, so all 60 values come back.
    ui_.PushAnswer(QMessageBox::No);
    const auto all = DistinctFieldValues(layer, field, &ui_);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 60);
    ASSERT_EQ(ui_.Questions().size(), 1u);
    EXPECT_EQ(ui_.Questions()[0].text, GetText(1800));
    EXPECT_EQ(ui_.Questions()[0].title, GetText(1801));

    ui_.ClearRecords();
    ui_.PushAnswer(QMessageBox::Yes);
    // Answering Yes stops the collection, and no list is returned.
    EXPECT_FALSE(DistinctFieldValues(layer, field, &ui_).has_value());
    EXPECT_EQ(ui_.Questions().size(), 1u);

    // The label dialog collects without asking.
    ui_.ClearRecords();
    EXPECT_EQ(DistinctFieldValues(layer, field, nullptr)->size(), 60);
    EXPECT_TRUE(ui_.Questions().empty());
}

TEST_F(DistinctValuesTest, TheQuestionComesBeforeAnyRecordAfterTheFiftiethValue) {
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < 50; ++i) {
        values.emplace_back("v" + std::to_string(i), std::to_string(i));
    }
    values.emplace_back("v0", "0");  // a record after the 50th value, but no new value
    LayerRecord* record = AddLayer("fifty", Points(values));
    ASSERT_NE(record, nullptr);
    // Field 0 is NAME, the first field AddLayer writes.
    const auto found = DistinctFieldValues(Vector(*record), 0, &ui_);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), 50);
    // The question comes before the record after the 50th value, new or not.
    EXPECT_EQ(ui_.Questions().size(), 1u);
}

TEST_F(DistinctValuesTest, RangeOfNumbersOnly) {
    // The names are not numbers, so a range exists only for VALUE; "-0.5" is read as a negative
    // number.
    LayerRecord* record = AddLayer("range", Points({{"a", "3"}, {"c", "12"}, {"d", "-0.5"}}));
    ASSERT_NE(record, nullptr);
    const engine::MapLayer& layer = Vector(*record);
    const auto range = FieldRange(layer, *layer.FieldIndex("VALUE"));
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, -0.5);
    EXPECT_EQ(range->second, 12.0);
    EXPECT_FALSE(FieldRange(layer, *layer.FieldIndex("NAME")).has_value());
}

}  // namespace
}  // namespace symbologytest
