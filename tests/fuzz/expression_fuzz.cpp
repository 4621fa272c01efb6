// Attribute expressions, as the query dialogs and searches compile them, run
// over a small table with a field of each kind.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "AttributeTable.h"
#include "Expression.h"
#include "FuzzInput.h"

using namespace korvalen::fuzz;
using engine::FieldType;
using engine::FieldValue;

namespace {

// One field of each type plus one whose name has spaces, with rows at the limits: smallest and
// largest 64-bit values, NaN, infinity, -0.0, an empty string, an unset date, nulls and non-ASCII
// UTF-8 text.
engine::detail::MemoryTable MakeTable() {
    engine::detail::MemoryTable table({{"NOM", FieldType::String, 20, 0},
                                       {"HABITANTS", FieldType::Long, 9, 0},
                                       {"SUPERFICIE", FieldType::Double, 12, 3},
                                       {"ALTA", FieldType::Date, 8, 0},
                                       {"ACTIU", FieldType::Boolean, 1, 0},
                                       {"camp amb espais", FieldType::Integer, 4, 0}});
    table.AddRow({std::string("Valmora"), std::int64_t{6250}, 41.5, engine::Date{1999, 12, 31},
                  true, std::int64_t{-3}});
    // The text holds '%' and '_', the LIKE wildcards, so patterns can match them as literals.
    table.AddRow({std::string("%_l'Estany_%"), std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<double>::quiet_NaN(), engine::Date{}, false,
                  std::int64_t{0}});
    table.AddRow({std::string("\xc3\x80gora \xe2\x82\xac"), std::int64_t{0},
                  std::numeric_limits<double>::infinity(), engine::Date{2024, 2, 29},
                  std::monostate{}, std::monostate{}});
    // A date with year -1, month 13 and day 0, outside the calendar.
    table.AddRow({std::string(), std::numeric_limits<std::int64_t>::max(), -0.0,
                  engine::Date{-1, 13, 0}, true, std::int64_t{32767}});
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the table is built once per process and shared by every input.
    static const engine::detail::MemoryTable table = MakeTable();
    const std::string_view text = AsText(data, size);
    std::string error;
    // Parsing fails with a null result and the message in error; only parsed expressions are run.
    const auto expression = engine::detail::Expression::Parse(text, table.Fields(), error);
    if (expression) {
        // The loop goes one past the last row to reach an out-of-range row; the row number also
        // serves as the feature ID.
        for (std::size_t row = 0; row <= table.RowCount(); ++row) {
            expression->Matches(table, row, static_cast<std::int64_t>(row));
        }
        // Only the call is exercised; its result is not used.
        expression->FeatureIdEquality();
    }
    // LIKE on its own, the text's halves as text and pattern.
    engine::detail::LikeMatch(text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
