/*
 * Splits a layer data-source text into its kind, its path and, for coverages, its table and
 * subclass, after turning backslashes into slashes. CAD prefixes are tried first, then "[arc]";
 * any other text is a plain file path.
 */
#include "DataSourceText.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine::detail {

namespace {

// Case-insensitive prefix test on bytes. std::tolower gets unsigned values, so bytes above 0x7F
// never become negative arguments.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

DataSourceText ParseDataSourceText(const std::string& raw) {
    std::string text = raw;
    std::replace(text.begin(), text.end(), '\\', '/');
    DataSourceText ds;
    static const std::pair<std::string_view, DataSourceText::CadKind> cadPrefixes[] = {
        {"[CADPoint]", DataSourceText::CadKind::Point},
        {"[CADLine]", DataSourceText::CadKind::Line},
        {"[CADArea]", DataSourceText::CadKind::Area},
        {"[CADText]", DataSourceText::CadKind::Text},
        {"[CAD]", DataSourceText::CadKind::All}};
    // Matching ignores case, and the matched prefix is cut off the front of the path.
    for (const auto& [prefix, kind] : cadPrefixes) {
        if (StartsNoCase(text, prefix)) {
            ds.kind = DataSourceText::Kind::Cad;
            ds.cad = kind;
            ds.path = text.substr(prefix.size());
            return ds;
        }
    }
    if (StartsNoCase(text, "[arc]")) {
        ds.kind = DataSourceText::Kind::Coverage;
        const std::string rest = text.substr(5);
        // A dot counts as a table suffix only when it lies after the last slash, so
        // "[arc]a.b/roads" is a coverage folder with no table.
        const auto slash = rest.find_last_of('/');
        const auto dot = rest.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            ds.path = rest;
            return ds;
        }
        ds.path = rest.substr(0, dot);
        const std::string suffix = Lower(rest.substr(dot + 1));
        // The first three letters of the lower-cased suffix name the table and the rest is the
        // subclass. "roads.RATbus" gives table "rat" and subclass "bus"; "roads.aat" gives no
        // subclass.
        ds.table = suffix.substr(0, 3);
        ds.subclass = suffix.size() > 3 ? suffix.substr(3) : "";
        return ds;
    }
    ds.path = text;
    return ds;
}

}  // namespace engine::detail
