/*
 * Converts field values to display text and to numbers for comparison, and reads dates from text.
 * ValueText and ValueNumber dispatch over every alternative of FieldValue with std::visit. Missing
 * values (monostate, NaN reals) become empty text or no number. A text becomes a number only when
 * all of it, apart from edge spaces, reads as a finite number.
 */
#include "engine/FieldValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// NaN stands for a missing real, so it prints as empty text like a monostate; %.15g keeps up to 15
// significant digits, so 0.1 prints as 0.1 and 1e20 as 1e+20.
std::string RealText(double v) {
    if (std::isnan(v)) {
        return "";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

std::optional<double> TextNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') {
        ++b;
    }
    while (e > b && text[e - 1] == ' ') {
        --e;
    }
    // std::from_chars refuses a leading '+', so it is skipped here; " +12.5 " yields 12.5.
    if (b < e && text[b] == '+') {
        ++b;
    }
    double v = 0;
    const auto r = std::from_chars(text.data() + b, text.data() + e, v);
    // The whole trimmed text must be consumed and the result finite: "12abc", an all-space text
    // and "inf" all give no number.
    if (r.ec != std::errc() || r.ptr != text.data() + e || b == e || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

}  // namespace

std::string ValueText(const FieldValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return RealText(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Date& d) const {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
            return buffer;
        }
    };
    return std::visit(Visitor{}, v);
}

std::optional<double> ValueNumber(const FieldValue& v) {
    struct Visitor {
        std::optional<double> operator()(std::monostate) const { return std::nullopt; }
        std::optional<double> operator()(bool b) const { return b ? 1.0 : 0.0; }
        std::optional<double> operator()(std::int64_t i) const { return static_cast<double>(i); }
        std::optional<double> operator()(double d) const {
            return std::isnan(d) ? std::nullopt : std::optional<double>(d);
        }
        std::optional<double> operator()(const std::string& s) const { return TextNumber(s); }
        std::optional<double> operator()(const Date& d) const {
            // Gives the ordered number YYYYMMDD, so 2021-03-05 becomes 20210305 and later dates
            // compare greater.
            return d.Year * 10000.0 + d.Month * 100.0 + d.Day;
        }
    };
    return std::visit(Visitor{}, v);
}

std::optional<Date> ParseDate(std::string_view text) {
    std::string digits;
    // Separators are dropped and only digits kept, so "2021-03-05" and "2021/03/05" both give
    // 2021, 3, 5, while "2021-3-5" leaves six digits and is refused.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c != '-' && c != '/' && c != ' ' && c != '.') {
            return std::nullopt;
        }
    }
    if (digits.size() != 8) {
        return std::nullopt;
    }
    Date d{std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
           std::stoi(digits.substr(6, 2))};
    // Only ranges are checked here, month 1 to 12 and day 1 to 31, not the length of the given
    // month.
    if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > 31) {
        return std::nullopt;
    }
    return d;
}

}  // namespace engine
