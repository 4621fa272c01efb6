/*
 * Finds a stored string by number with a binary search over the generated table, which is sorted
 * by number.
 */
#include "StoredStrings.h"

#include <algorithm>
#include <limits>

#include "StringTableData.h"

namespace lexvel::detail {

std::optional<std::string_view> FindStoredString(std::int64_t number) {
    // A number outside the 32-bit range cannot equal any entry's number, so it misses at once.
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const StoredString* first = kStoredStrings;
    const StoredString* last = kStoredStrings + kStoredStringCount;
    const auto* found = std::lower_bound(
        first, last, number,
        [](const StoredString& entry, std::int64_t wanted) { return entry.number < wanted; });
    // lower_bound also stops at the next larger number, so a hit must match exactly.
    if (found == last || found->number != number) {
        return std::nullopt;
    }
    return std::string_view(found->text, found->size);
}

}  // namespace lexvel::detail
