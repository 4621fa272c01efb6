// Checks of the string table's content: completeness against the text id
// runs, the shape of the translated blocks, placeholders and accelerators
// kept by every translation, the English wordings the viewer relies on, and
// that the library serves exactly what the table file holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StringTableFile.h"
#include "TextIdRuns.h"
#include "lexvel/clsRecursos.h"

namespace {

using lexvel::table::Row;

// Fixture that parses the table file once for the whole suite. blocks_ maps language to id to text
// so tests can look texts up by block, and rows_ keeps file order so the rows can be replayed
// through the library.
class StringTable : public ::testing::Test {
protected:
    // Runs once before the suite's first test. Parse errors are only stored here and are reported
    // by FileReadsWithoutErrors, so the other tests still run on the rows that parsed.
    static void SetUpTestSuite() {
        const auto parsed = lexvel::table::ParseStringTableFile(LEXVEL_STRINGS_TSV);
        errors_ = parsed.errors;
        for (const Row& row : parsed.rows) {
            blocks_[row.language][row.id] = row.text;
        }
        rows_ = parsed.rows;
    }

    static std::vector<std::string> errors_;
    static std::vector<Row> rows_;
    static std::map<int, std::map<int, std::string>> blocks_;
};

// Static data members need one definition outside the class.
std::vector<std::string> StringTable::errors_;
std::vector<Row> StringTable::rows_;
std::map<int, std::map<int, std::string>> StringTable::blocks_;

// Expands each inclusive run into every id it holds; a run from 10 to 12 adds 10, 11 and 12.
std::vector<int> AllTextIds() {
    std::vector<int> ids;
    for (const auto& [first, last] : lexvel::table::kTextIdRuns) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The placeholders of the text function: "@@", "@" + digits, or a lone "@".
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '@') {
            continue;
        }
        // "@@" counts as one token and the index skips its second '@'. So "@@12" yields only "@@",
        // because the digits after it are then read as plain characters.
        if (i + 1 < text.size() && text[i + 1] == '@') {
            found.insert("@@");
            ++i;
            continue;
        }
        // Takes '@' plus any digits that follow; with no digits the token is a lone "@". For " X:
        // @1   Y: @2" this yields "@1" and "@2". Setting i to end - 1 lets the loop's ++i resume
        // just after the digits.
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        found.insert(text.substr(i, end - i));
        i = end - 1;
    }
    return found;
}

// A multiset iterates in sorted order, so the joined string compares two placeholder sets
// regardless of order and prints readably on failure.
std::string Join(const std::multiset<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += item + " ";
    }
    return out;
}

TEST_F(StringTable, FileReadsWithoutErrors) {
    for (const auto& error : errors_) {
        ADD_FAILURE() << error;
    }
}

TEST_F(StringTable, BlockZeroHoldsEveryTextId) {
    const auto ids = AllTextIds();
    // 646 is the total number of ids across all runs, so this count changes whenever the runs
    // change.
    EXPECT_EQ(ids.size(), 646u);
    for (int id : ids) {
        EXPECT_TRUE(blocks_[0].count(id)) << "text " << id << " missing from block 0";
    }
    // Every run id is present and the sizes match, so block 0 holds no id outside the runs.
    EXPECT_EQ(blocks_[0].size(), ids.size());
}

TEST_F(StringTable, TranslatedBlocksHoldBlockZeroWithoutProductTexts) {
    std::set<int> expected;
    for (const auto& [id, text] : blocks_[0]) {
        if (!lexvel::table::IsBlockZeroOnly(id)) {
            expected.insert(id);
        }
    }
    // Each translated block must hold exactly the block 0 ids that are not block-0-only.
    // set_difference in both directions finds gaps and extras, and it needs sorted input, which
    // std::set provides.
    for (int language = 1; language < lexvel::table::kLanguageCount; ++language) {
        std::set<int> held;
        for (const auto& [id, text] : blocks_[language]) {
            held.insert(id);
        }
        std::vector<int> missing;
        std::set_difference(expected.begin(), expected.end(), held.begin(), held.end(),
                            std::back_inserter(missing));
        std::vector<int> extra;
        std::set_difference(held.begin(), held.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        // The streamed message is built only when the expectation fails, so front() is read only
        // on a non-empty vector.
        EXPECT_TRUE(missing.empty()) << "block " << language << " lacks " << missing.size()
                                     << " ids, first " << missing.front();
        EXPECT_TRUE(extra.empty()) << "block " << language << " has extra id " << extra.front();
    }
}

TEST_F(StringTable, FixedTextsOfTheProductAndLanguages) {
    // These are exact texts block 0 must hold. Id 10 is each language's own name and is read from
    // that language's block.
    EXPECT_EQ(blocks_[0][11], "4");
    EXPECT_EQ(blocks_[0][3], "Korvalen @1.@2");
    EXPECT_EQ(blocks_[0][4], "Korvalen @1.@2");
    EXPECT_EQ(blocks_[0][5], "@3 - Korvalen @1.@2");
    const char* names[] = {"Català", "Castellano", "Euskera", "English"};
    for (int language = 0; language < 4; ++language) {
        EXPECT_EQ(blocks_[language][10], names[language]);
    }
    // The contact address goes through the text function, which turns "@@" into "@".
    const std::string& contact = blocks_[0][8];
    EXPECT_NE(contact.find("@@"), std::string::npos) << contact;
    // The multiset check shows "@@" is the only placeholder, so no "@" with digits and no lone "@"
    // appears in this text.
    EXPECT_EQ(Placeholders(contact), std::multiset<std::string>{"@@"}) << contact;
    for (int id : {2, 6, 7, 9, 15}) {
        EXPECT_FALSE(blocks_[0][id].empty()) << "text " << id;
    }
}

TEST_F(StringTable, TranslationsKeepPlaceholdersAndAccelerators) {
    for (const auto& [id, original] : blocks_[0]) {
        const auto wanted = Placeholders(original);
        // At most one '&' per text, because it marks a single accelerator letter, as in
        // "&Accepta".
        const auto ampersands = std::count(original.begin(), original.end(), '&');
        EXPECT_LE(ampersands, 1) << "text " << id << " block 0: " << original;
        for (int language = 1; language < lexvel::table::kLanguageCount; ++language) {
            const auto it = blocks_[language].find(id);
            if (it == blocks_[language].end()) {
                continue;
            }
            const std::string& text = it->second;
            // Each translation must carry the same placeholders the same number of times, in any
            // order, and the same count of '&'.
            EXPECT_EQ(Join(Placeholders(text)), Join(wanted))
                << "text " << id << " block " << language << ": " << text;
            EXPECT_EQ(std::count(text.begin(), text.end(), '&'), ampersands)
                << "text " << id << " block " << language << ": " << text;
            const auto amp = text.find('&');
            if (amp != std::string::npos) {
                // An '&' may not end the text or come before a space, because then it would mark
                // no letter.
                ASSERT_LT(amp + 1, text.size()) << "text " << id << " block " << language;
                EXPECT_NE(text[amp + 1], ' ') << "text " << id << " block " << language;
            }
        }
    }
}

// quoted_texts.tsv: `id<TAB>English text` per line, '#' comments; texts
// are taken literally (none needs a tab).
std::vector<std::pair<int, std::string>> ReadQuotedTexts(const std::string& path) {
    std::vector<std::pair<int, std::string>> quoted;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto tab = line.find('\t');
        int id = 0;
        if (tab == std::string::npos ||
            !lexvel::table::ParseSmallNumber(std::string_view(line).substr(0, tab), id)) {
            ADD_FAILURE() << path << ":" << lineNo << ": expected id<TAB>text";
            continue;
        }
        quoted.emplace_back(id, line.substr(tab + 1));
    }
    return quoted;
}

TEST_F(StringTable, EnglishBlockHoldsEveryQuotedWording) {
    const auto quoted = ReadQuotedTexts(LEXVEL_QUOTED_TSV);
    // A missing or unreadable file gives no lines, and this count catches that.
    EXPECT_GT(quoted.size(), 350u);
    std::set<int> seen;
    for (const auto& [id, text] : quoted) {
        // set::insert returns false in .second for an id that was already listed.
        EXPECT_TRUE(seen.insert(id).second) << "text " << id << " listed twice";
        // Product texts live in block 0 only; the viewer reads them from there.
        const int language = lexvel::table::IsBlockZeroOnly(id) ? 0 : 3;
        const auto it = blocks_[language].find(id);
        ASSERT_NE(it, blocks_[language].end()) << "text " << id;
        EXPECT_EQ(it->second, text) << "text " << id;
    }
}

TEST_F(StringTable, LibraryServesExactlyTheFile) {
    lexvel::clsRecursos r;
    // Replays every file row. Switching to the row's language must take effect, and the text
    // served must equal the file's text exactly, empty texts included.
    for (const Row& row : rows_) {
        r.Language(row.language);
        ASSERT_EQ(r.Language(), row.language);
        EXPECT_EQ(r.StringGet(row.id), row.text) << "text " << row.id << " block " << row.language;
    }
    // Texts of block 0 only are served from block 0 in every language.
    for (int language = 1; language < lexvel::table::kLanguageCount; ++language) {
        r.Language(language);
        for (int id : lexvel::table::kBlockZeroOnlyIds) {
            EXPECT_EQ(r.StringGet(id), blocks_[0][id]) << "text " << id;
        }
    }
    // No number outside the runs answers.
    for (int id = -1; id < 10000; ++id) {
        if (!lexvel::table::IsTextId(id)) {
            // Cycles the language through 0 to 3 so every block is tried. For id -1, -1 % 4 is -1,
            // which is mapped to 0.
            r.Language(id % 4 < 0 ? 0 : id % 4);
            ASSERT_EQ(r.StringGet(id), "") << "text " << id;
        }
    }
}

}  // namespace
