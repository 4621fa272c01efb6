#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

/// Field types with the engine's numbers.
enum class FieldType : int {
    Integer = 2,  // short whole number
    Long = 3,     // whole number
    Double = 5,   // real number
    Date = 7,
    String = 8,
    Boolean = 11,
};

struct Date {
    int Year = 0;
    int Month = 0;
    int Day = 0;

    friend auto operator<=>(const Date&, const Date&) = default;
};

/// One attribute value. `std::monostate` is a missing value (a null or blank number, a blank
/// date); an empty text is a present value "". Whole numbers are kept as 64-bit integers.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date>;

inline bool IsMissing(const FieldValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

/// The value as text: "" for a missing value, "True"/"False", whole numbers in decimal, real
/// numbers with up to 15 significant digits and "." as decimal separator, dates as YYYY-MM-DD.
std::string ValueText(const FieldValue& v);

/// The value as a number: whole and real numbers, Booleans as 1/0, dates as YYYYMMDD, texts
/// that are numbers; nullopt otherwise.
std::optional<double> ValueNumber(const FieldValue& v);

/// Reads a date written YYYY-MM-DD, YYYY/MM/DD or YYYYMMDD.
std::optional<Date> ParseDate(std::string_view text);

}  // namespace engine
