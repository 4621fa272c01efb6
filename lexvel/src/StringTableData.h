#pragma once

#include <cstddef>
#include <cstdint>

namespace lexvel::detail {

// One string of the compiled table, under its stored number
// (language × 10000 + text id).
struct StoredString {
    std::int32_t number;
    const char* text;
    std::size_t size;
};

// Sorted by number, without duplicates (written by the embed_table generator).
extern const StoredString kStoredStrings[];
extern const std::size_t kStoredStringCount;

}  // namespace lexvel::detail
