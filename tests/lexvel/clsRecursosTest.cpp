/*
 * Tests the resource object's language state and text lookup. It covers the defaults, which
 * language numbers are accepted, and language names by number. It checks that lookup falls back
 * from the current block to block 0 and then to an empty string. It checks how the language step
 * shifts the number looked up, and that each object keeps its own language.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "lexvel/clsRecursos.h"

namespace {

TEST(clsRecursos, StartsInCatalanWithStepTenThousandAndFourLanguages) {
    lexvel::clsRecursos r;
    EXPECT_EQ(r.Language(), 0);
    EXPECT_EQ(r.LangStep(), 10000);
    EXPECT_EQ(r.LangCount(), 4);
}

TEST(clsRecursos, LanguageTakesOnlyNumbersOfExistingLanguages) {
    struct Case {
        int start;
        int asked;
        int expected;
    };
    // Each case sets a start language, then asks for another. Numbers outside 0 to 3, INT_MAX and
    // INT_MIN included, leave the start language in place.
    const Case cases[] = {
        {0, 2, 2}, {0, 3, 3}, {1, 0, 0}, {1, 4, 1}, {1, -1, 1}, {2, INT_MAX, 2}, {3, INT_MIN, 3},
    };
    for (const Case& c : cases) {
        lexvel::clsRecursos r;
        r.Language(c.start);
        r.Language(c.asked);
        EXPECT_EQ(r.Language(), c.expected) << "from " << c.start << " asking " << c.asked;
    }
}

TEST(clsRecursos, LanguageNamesByNumber) {
    lexvel::clsRecursos r;
    // Numbers 4 and 5 have no language, so their names are empty.
    const char* expected[] = {"Català", "Castellano", "Euskera", "English", "", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.LangName(i), expected[i]) << "language " << i;
    }
    EXPECT_EQ(r.LangName(-1), "");
    // The current language plays no part in LangName.
    r.Language(3);
    EXPECT_EQ(r.LangName(0), "Català");
}

TEST(clsRecursos, StringGetFallsBackToBlockZeroThenToEmpty) {
    struct Case {
        int language;
        int id;
        std::string expected;
    };
    // Ids 3 and 11 come from block 0 whatever language is set, id 10 differs by language, and ids
    // with no text anywhere give an empty string.
    const Case cases[] = {
        {3, 3, "Korvalen @1.@2"},  // block 3 has no text 3
        {0, 3, "Korvalen @1.@2"},
        {1, 11, "4"},
        {3, 10, "English"},
        {2, 10, "Euskera"},
        {0, 10, "Català"},
        {3, 12, ""},  // in no block at all
        {0, 9999, ""},
        {3, -5, ""},
        {2, 0, ""},
    };
    for (const Case& c : cases) {
        lexvel::clsRecursos r;
        r.Language(c.language);
        EXPECT_EQ(r.StringGet(c.id), c.expected) << "language " << c.language << " id " << c.id;
    }
}

TEST(clsRecursos, LangStepChangesTheNumberLookedUp) {
    lexvel::clsRecursos r;
    r.Language(3);
    r.LangStep(5000);
    // 3 × 5000 + 5010 = 20010: the Basque language name.
    EXPECT_EQ(r.StringGet(5010), "Euskera");
    EXPECT_EQ(r.LangName(2), "Castellano");  // 2 × 5000 + 10 = 10010
    EXPECT_EQ(r.LangName(4), "Euskera");     // 4 × 5000 + 10 = 20010
    // With step 0 every language looks up the id itself, so id 10 gives the Catalan name even with
    // language 3 set.
    r.LangStep(0);
    EXPECT_EQ(r.StringGet(10), "Català");
    EXPECT_EQ(r.LangStep(), 0);
    // A negative step counts back from the id, so a larger id lands on a small one.
    r.LangStep(-10000);
    EXPECT_EQ(r.StringGet(30010), "Català");  // 3 × −10000 + 30010 = 10
    r.LangStep(10000);
    EXPECT_EQ(r.StringGet(10), "English");
}

TEST(clsRecursos, HugeLangStepFailsQuietly) {
    lexvel::clsRecursos r;
    r.Language(3);
    r.LangStep(INT_MAX);
    EXPECT_EQ(r.LangStep(), INT_MAX);
    // With step INT_MAX, language 3's number lies far beyond int range, so no name is found.
    EXPECT_EQ(r.LangName(3), "");
    // Number out of range: falls back to block 0.
    EXPECT_EQ(r.StringGet(10), "Català");
    // INT_MAX and INT_MIN are not text ids, so falling back to block 0 finds nothing either.
    EXPECT_EQ(r.StringGet(INT_MAX), "");
    EXPECT_EQ(r.StringGet(INT_MIN), "");
}

TEST(clsRecursos, ObjectsKeepTheirOwnLanguage) {
    // Setting the language on one object leaves a second, fresh object in language 0.
    lexvel::clsRecursos a;
    lexvel::clsRecursos b;
    a.Language(3);
    EXPECT_EQ(a.StringGet(10), "English");
    EXPECT_EQ(b.StringGet(10), "Català");
}

}  // namespace
