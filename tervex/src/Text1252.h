#pragma once

#include <cstddef>
#include <string>

namespace tervex::detail {

/// The character of a Windows-1252 byte.
char32_t codePointOf1252(unsigned char byte);

/// UTF-8 text to Windows-1252 bytes, cut or padded with spaces to exactly `width` bytes.
/// Characters without a Windows-1252 form become '?'.
std::string toFixed1252(const std::string& utf8, std::size_t width);

/// Windows-1252 bytes to UTF-8; zero bytes are kept as they are.
std::string from1252(const char* bytes, std::size_t size);

}  // namespace tervex::detail
