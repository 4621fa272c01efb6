#pragma once

// Reader of the string table source file (lexvel/data/strings.tsv).
//
// Format: UTF-8 text, one row per line: `id<TAB>language<TAB>text`. Lines that
// are empty or start with '#' are comments. The text cannot hold a raw tab or
// line break; it may use four escapes: "\\" for a backslash, "\t" for a tab,
// "\n" for a line feed and "\r" for a carriage return. Any other backslash
// sequence is an error. Leading and trailing spaces of the text are kept.
//
// The reader is header-only so that the build-time generator and the table
// tests apply exactly the same rules. Every problem is reported as
// "file:line: message" and reading goes on, so one run lists all of them.

#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TextIdRuns.h"

namespace lexvel::table {

struct Row {
    int id = 0;
    int language = 0;
    std::string text;
    int line = 0;
};

struct ParseResult {
    std::vector<Row> rows;
    std::vector<std::string> errors;
};

// Reads a whole decimal number without sign; false for anything else.
inline bool ParseSmallNumber(std::string_view field, int& value) {
    if (field.empty() || field.size() > 6) {
        return false;
    }
    int result = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

// True when the bytes form well-formed UTF-8 (no overlongs, no surrogates).
inline bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned int code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Resolves the escapes of a text field; false on an unknown or cut escape.
inline bool Unescape(std::string_view field, std::string& out, std::string& problem) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out.push_back(field[i]);
            continue;
        }
        if (i + 1 == field.size()) {
            problem = "backslash at the end of the text (write \\\\ for a backslash)";
            return false;
        }
        switch (field[++i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                problem = std::string("unknown escape \\") + field[i] +
                          " (only \\\\, \\t, \\n and \\r are allowed)";
                return false;
        }
    }
    return true;
}

// Reads the table text; `fileName` only labels the messages.
inline ParseResult ParseStringTable(std::istream& in, const std::string& fileName) {
    ParseResult result;
    std::map<std::pair<int, int>, int> firstLineOf;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& message) {
        result.errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + message);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            fail("expected id<TAB>language<TAB>text");
            continue;
        }
        if (line.find('\t', tab2 + 1) != std::string::npos) {
            fail("raw tab inside the text (write \\t)");
            continue;
        }
        const std::string_view view(line);
        Row row;
        row.line = lineNo;
        if (!ParseSmallNumber(view.substr(0, tab1), row.id)) {
            fail("text id is not a whole number");
            continue;
        }
        if (!ParseSmallNumber(view.substr(tab1 + 1, tab2 - tab1 - 1), row.language) ||
            row.language >= kLanguageCount) {
            fail("unknown language (0 Catalan, 1 Castilian, 2 Basque, 3 English)");
            continue;
        }
        if (!IsTextId(row.id)) {
            fail("text id " + std::to_string(row.id) + " lies outside the runs of text ids");
            continue;
        }
        if (row.language != 0 && IsBlockZeroOnly(row.id)) {
            fail("text id " + std::to_string(row.id) + " exists only in language 0");
            continue;
        }
        const std::string_view raw = view.substr(tab2 + 1);
        if (!IsValidUtf8(raw)) {
            fail("text is not valid UTF-8");
            continue;
        }
        std::string problem;
        if (!Unescape(raw, row.text, problem)) {
            fail(problem);
            continue;
        }
        const auto key = std::make_pair(row.id, row.language);
        if (const auto it = firstLineOf.find(key); it != firstLineOf.end()) {
            fail("duplicate row for id " + std::to_string(row.id) + " language " +
                 std::to_string(row.language) + " (first at line " + std::to_string(it->second) +
                 ")");
            continue;
        }
        firstLineOf.emplace(key, lineNo);
        result.rows.push_back(std::move(row));
    }
    return result;
}

inline ParseResult ParseStringTableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult result;
        result.errors.push_back(path + ":0: cannot open the string table");
        return result;
    }
    return ParseStringTable(in, path);
}

inline ParseResult ParseStringTableText(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    return ParseStringTable(in, fileName);
}

}  // namespace lexvel::table
