#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FieldValue.h"

namespace engine {
class MapLayer;
}

namespace korvalen {

class SelectionModel;
enum class SortKind : int;

// The sort kind of an engine field type: whole and real numbers as numbers, dates as dates,
// everything else as text.
SortKind SortKindOf(engine::FieldType type);

// The text as compared without regard to case (case-folded UTF-8).
std::string FoldedText(std::string text);

// Reorders `rows` (layer rows) by the values of attribute `field` of `layer` read as `kind`,
// descending when `descending`, keeping the present order of rows whose values are equal.
// Missing values (and numbers that are not finite) come before every value. `selected` gives
// SortKind::Selected orders by membership of `selection` (none: nothing is selected) and reads
// no field.
void StableSortRows(std::vector<std::uint32_t>& rows, const engine::MapLayer& layer, int field,
                    SortKind kind, bool descending, const SelectionModel* selection = nullptr);

}  // namespace korvalen
