#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace engine {

/// The characters of the Windows-1252 bytes 0x80 to 0x9F; every other byte is the code point of
/// the same number. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
/// are the C1 controls of the same number, as Windows' own conversion and the WHATWG encoding
/// map them: every byte then reads as a character and writes back as the same byte, so a file
/// holding one survives being read and saved. (iconv, and GDAL through it, drop these bytes.)
inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// The character of a Windows-1252 byte.
constexpr char16_t FromWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t{byte};
}

/// The Windows-1252 byte of a character; nullopt when the code page has none for it.
constexpr std::optional<unsigned char> ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
