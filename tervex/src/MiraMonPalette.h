#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tervex::detail {

using Palette = std::array<std::array<uint8_t, 3>, 256>;  // blue, green, red per entry

/// Loads a MiraMon palette text file: one "index red green blue" entry per line, fields
/// separated by runs of spaces, each 0..255; unlisted entries stay black. Any line with other
/// than four such fields (an empty line included) makes the whole palette invalid.
bool loadMiraMonPalette(const std::string& path, Palette& palette);

}  // namespace tervex::detail
