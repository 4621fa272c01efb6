/*
 * Checks the scale helpers without a map: a denominator formatted as "1:" with dots between
 * thousands groups, typed scales parsed back, a ground width and a screen width in twips turned
 * into a denominator, half-to-even rounding and the inclusive scale range rule. It also checks the
 * tool code tables and the hectare text given for measured areas.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/Scale.h"

namespace korvalen {
namespace {

TEST(ScaleTest, FormatsWithDotsBetweenGroups) {
    // Fractions round half to even before grouping: 25000.5 gives 25000 and 25001.5 gives 25002.
    const std::pair<double, const char*> cases[] = {
        {0, "1:0"},
        {1, "1:1"},
        {999, "1:999"},
        {1000, "1:1.000"},
        {25000, "1:25.000"},
        {1500000, "1:1.500.000"},
        {123456789, "1:123.456.789"},
        {25000.5, "1:25.000"},
        {25001.5, "1:25.002"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(FormatScale(n), QString::fromLatin1(text)) << n;
    }
}

TEST(ScaleTest, ParsesBoxText) {
    // A leading "1:" and spaces are optional, and dots or commas may group the digits; two colons,
    // letters, a bare "1:", trailing text or a number too large for qint64 all give 0. A minus
    // sign is kept.
    const std::pair<const char*, qint64> cases[] = {
        {"1:25.000", 25000},
        {"25000", 25000},
        {"1:25,000", 25000},
        {"1:1.500.000", 1500000},
        {" 1: 5000 ", 5000},
        {"2:3:4", 0},
        {"", 0},
        {"abc", 0},
        {"1:", 0},
        {"1:12.5x", 0},
        {"-100", -100},
        {"99999999999999999999999", 0},
    };
    for (const auto& [text, n] : cases) {
        EXPECT_EQ(ParseScale(QString::fromLatin1(text)), n) << text;
    }
}

TEST(ScaleTest, PresetsReadBackAsTheirNumbers) {
    const QStringList presets = ScalePresets();
    // Fifteen presets run from 1:1.000 to 1:3.000.000, and each must survive a parse and format
    // round trip unchanged.
    ASSERT_EQ(presets.size(), 15);
    EXPECT_EQ(presets.first(), QStringLiteral("1:1.000"));
    EXPECT_EQ(presets.last(), QStringLiteral("1:3.000.000"));
    for (const QString& preset : presets) {
        EXPECT_EQ(FormatScale(static_cast<double>(ParseScale(preset))), preset);
    }
}

TEST(ScaleTest, ComputesDenominatorFromWidths) {
    // 1440 twips are one inch = 2.54 cm; 254 m shown on it is 1:10000.
    EXPECT_EQ(ComputeScale(254.0, 1440.0), 10000.0);
    // A width of zero or below on either side gives 0.
    EXPECT_EQ(ComputeScale(0.0, 1440.0), 0.0);
    EXPECT_EQ(ComputeScale(254.0, 0.0), 0.0);
    EXPECT_EQ(ComputeScale(-5.0, 1440.0), 0.0);
}

TEST(ScaleTest, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-0.4), 0.0);
    EXPECT_EQ(RoundHalfEven(2.6), 3.0);
}

// The second argument is the smallest denominator allowed and the third the largest, both
// inclusive, with -1 leaving that side open: 25000 lies below a minimum of 50000, 60000 above a
// maximum of 50000.
TEST(ScaleTest, ScaleRangeRule) {
    EXPECT_FALSE(InScaleRange(25000, 50000, -1));
    EXPECT_TRUE(InScaleRange(50000, 50000, -1));
    EXPECT_TRUE(InScaleRange(1e9, 1000, -1));
    EXPECT_FALSE(InScaleRange(60000, 1000, 50000));
    EXPECT_TRUE(InScaleRange(50000, 1000, 50000));
    EXPECT_TRUE(InScaleRange(10, -1, -1));
}

TEST(MapToolsTest, CodesKeysAndPointers) {
    EXPECT_EQ(ToolKey(ToolArrow), QStringLiteral("arrow"));
    // Code 11 has no key, so an empty string comes back.
    EXPECT_EQ(ToolKey(11), QString());
    EXPECT_EQ(ToolPointer(ToolZoomIn), 51);
    EXPECT_EQ(ToolPointer(ToolRule), 2);
    EXPECT_EQ(ToolPointer(ToolHotlink), 57);
    EXPECT_EQ(SelectionToolCode(QStringLiteral("selline")), 10);
    EXPECT_FALSE(SelectionToolCode(QStringLiteral("hotlink")).has_value());
    EXPECT_TRUE(IsSelectionTool(6));
    EXPECT_FALSE(IsSelectionTool(12));
    // The selection rectangle has no button key, while pan has one.
    EXPECT_EQ(ToolButtonKey(ToolSelRect), QString());
    EXPECT_EQ(ToolButtonKey(ToolPan), QStringLiteral("pan"));
}

// Square metres divided by 10000 give hectares with at most three decimals, no trailing zeros, the
// locale's decimal mark and no group separators: 12345678.9 becomes 1234.568, in Catalan 1234,568,
// and 4 square metres, 0.0004 ha, shows as 0.
TEST(MapToolsTest, AreasInHectaresWithoutGroupSeparators) {
    struct Case {
        QLocale::Language language;
        double squareMetres;
        const char* shown;
    };
    const Case cases[] = {
        {QLocale::English, 10000, "1"},
        {QLocale::English, 15000, "1.5"},
        {QLocale::English, 12345678.9, "1234.568"},
        {QLocale::Catalan, 12345678.9, "1234,568"},
        {QLocale::Spanish, 25000000000.0, "2500000"},
        {QLocale::English, 4, "0"},
        {QLocale::English, 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapController::HectaresText(c.squareMetres, QLocale(c.language)),
                  QString::fromLatin1(c.shown))
            << c.squareMetres;
    }
}

}  // namespace
}  // namespace korvalen
