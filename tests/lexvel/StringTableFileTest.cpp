/*
 * Tests the tab-separated string table parser on in-memory text and on a path that cannot be
 * opened. Each row holds an id, a language and a text. The parser returns the accepted rows with
 * their line numbers, plus error strings prefixed with the file name and line. A bad row is
 * reported and dropped while the other rows are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "StringTableFile.h"

namespace {

using lexvel::table::ParseStringTableText;

TEST(StringTableFile, ReadsRowsCommentsAndEscapes) {
    const auto result = ParseStringTableText(
        "# comment\n"
        "\n"
        "51\t0\t&Accepta\n"
        "1303\t3\t X: @1   Y: @2\r\n"
        "60\t1\ta\\tb\\\\c\\nd\\re\n"
        "61\t2\t\n",
        "t.tsv");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_EQ(result.rows.size(), 4u);
    EXPECT_EQ(result.rows[0].id, 51);
    EXPECT_EQ(result.rows[0].language, 0);
    EXPECT_EQ(result.rows[0].text, "&Accepta");
    EXPECT_EQ(result.rows[0].line, 3);
    EXPECT_EQ(result.rows[1].text, " X: @1   Y: @2");
    EXPECT_EQ(result.rows[2].text, "a\tb\\c\nd\re");
    EXPECT_EQ(result.rows[3].text, "");
}

TEST(StringTableFile, ReportsEachBadRowWithFileAndLine) {
    struct Case {
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"51\t4\tx", "unknown language"},
        {"51\t-1\tx", "unknown language"},
        {"51\t\tx", "unknown language"},
        {"12\t0\tx", "outside the runs"},
        {"9001\t0\tx", "outside the runs"},
        {"x51\t0\tx", "not a whole number"},
        {"3\t3\tx", "only in language 0"},
        {"51\t0\ta\\qb", "unknown escape"},
        {"51\t0\tab\\", "backslash at the end"},
        {"51\t0\ta\tb", "raw tab"},
        {"51 0 x", "expected id<TAB>language<TAB>text"},
        {"51\t0\t\xC3(", "UTF-8"},
        {"51\t0\t\xE0\x80\xAF", "UTF-8"},
        {"51\t0\t\xC3", "UTF-8"},
    };
    for (const Case& c : cases) {
        const auto result =
            ParseStringTableText(std::string("52\t0\tok\n") + c.row + "\n", "s.tsv");
        ASSERT_EQ(result.errors.size(), 1u) << c.row;
        // rfind starting at position 0 returns 0 only when the message begins with the prefix.
        EXPECT_EQ(result.errors[0].rfind("s.tsv:2: ", 0), 0u) << result.errors[0];
        EXPECT_NE(result.errors[0].find(c.message), std::string::npos) << result.errors[0];
        EXPECT_EQ(result.rows.size(), 1u);
    }
}

TEST(StringTableFile, DuplicateRowNamesBothLines) {
    const auto result = ParseStringTableText("51\t0\ta\n51\t1\tb\n51\t0\tc\n", "d.tsv");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "d.tsv:3: duplicate row for id 51 language 0 (first at line 1)");
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].text, "a");
}

TEST(StringTableFile, MissingFileIsAnError) {
    // A path that cannot be opened gives exactly one error and no rows.
    const auto result = lexvel::table::ParseStringTableFile("/nonexistent/strings.tsv");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(result.rows.empty());
}

}  // namespace
