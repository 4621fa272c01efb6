#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

/// Code page of a dBase file from the text of its .cpg file ("UTF-8", "1252", "ANSI 1252",
/// "8859_1", "ISO-8859-15", ...); 0 when the text names none.
int CodePageFromCpg(std::string_view text);
/// Code page from a dBase header's language driver byte; 0 when the byte names none.
int CodePageFromLanguageByte(unsigned char ldid);
/// Converts text in `codePage` to UTF-8 (65001 passes through, invalid bytes become U+FFFD).
std::string ToUtf8(std::string_view text, int codePage);

}  // namespace engine::detail
