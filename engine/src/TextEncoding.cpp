/*
 * Turns text in a numbered code page into UTF-8 and works out that code page from a .cpg file's
 * text or a language byte. Pure ASCII is returned as is, and UTF-8 is cleaned of invalid bytes.
 * Windows-1252 and ISO-8859-1 are mapped byte by byte, and every other page goes through GDAL's
 * CPLRecode followed by the same cleaning.
 */
#include "TextEncoding.h"

#include <cpl_conv.h>
#include <cpl_string.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Windows1252.h"

namespace engine::detail {

namespace {

// Writes one to three bytes: U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each input byte becomes one code point, either the byte value itself or its Windows-1252
// mapping.
std::string Latin1Like(std::string_view text, bool cp1252) {
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        AppendUtf8(out, cp1252 ? FromWindows1252(c) : char32_t{c});
    }
    return out;
}

// Keeps valid UTF-8 sequences and replaces every invalid byte by U+FFFD.
std::string CleanUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length (110xxxxx 2, 1110xxxx 3, 11110xxx 4). A stray
        // continuation byte or a byte from 0xF8 up gives 0, which is invalid.
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
        // A sequence running past the end of the text is invalid.
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            // Only the lead byte is replaced and scanning resumes at the next byte, so valid text
            // after a bad byte survives.
            AppendUtf8(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

}  // namespace

// Spaces are dropped and letters uppercased first, so "utf 8" becomes "UTF8" and yields 65001.
int CodePageFromCpg(std::string_view text) {
    std::string t;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (t.find("UTF8") != std::string::npos || t.find("UTF-8") != std::string::npos) {
        return 65001;
    }
    // The part number is the first run of digits after "8859": "iso 8859-5" becomes "ISO8859-5",
    // giving 5 and then 28595. No digits means part 1 (28591), and parts outside 1 to 16 give 0.
    const auto iso = t.find("8859");
    if (iso != std::string::npos) {
        std::string digits;
        for (std::size_t i = iso + 4; i < t.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(t[i]))) {
                digits += t[i];
            } else if (!digits.empty()) {
                break;
            }
        }
        const int part = digits.empty() ? 1 : std::atoi(digits.c_str());
        return part >= 1 && part <= 16 ? 28590 + part : 0;
    }
    // Otherwise the first run of digits is the page: "CP1252" gives 1252. No digits, or more than
    // five, give 0.
    std::string digits;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (!digits.empty()) {
            break;
        }
    }
    return digits.empty() || digits.size() > 5 ? 0 : std::atoi(digits.c_str());
}

// A fixed table from the byte to a code page number; bytes not listed give 0.
int CodePageFromLanguageByte(unsigned char ldid) {
    switch (ldid) {
        case 0x01:
        case 0x09:
        case 0x0B:
        case 0x0D:
        case 0x0F:
        case 0x11:
        case 0x15:
        case 0x18:
        case 0x19:
        case 0x1B:
            return 437;
        case 0x02:
        case 0x0A:
        case 0x0E:
        case 0x10:
        case 0x12:
        case 0x14:
        case 0x16:
        case 0x1A:
        case 0x1D:
        case 0x25:
        case 0x37:
            return 850;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59:
            return 1252;
        case 0x04:
            return 10000;
        case 0x08:
        case 0x17:
        case 0x66:
            return 865;
        case 0x13:
        case 0x7B:
            return 932;
        case 0x1C:
            return 863;
        case 0x1F:
        case 0x22:
        case 0x23:
        case 0x40:
        case 0x64:
        case 0x87:
            return 852;
        case 0x24:
            return 860;
        case 0x26:
        case 0x65:
            return 866;
        case 0x4D:
        case 0x7A:
            return 936;
        case 0x4E:
        case 0x79:
            return 949;
        case 0x4F:
        case 0x78:
            return 950;
        case 0x50:
        case 0x7C:
            return 874;
        case 0x67:
            return 861;
        case 0x6A:
        case 0x86:
            return 737;
        case 0x6B:
        case 0x88:
            return 857;
        case 0xC8:
            return 1250;
        case 0xC9:
            return 1251;
        case 0xCA:
            return 1254;
        case 0xCB:
            return 1253;
        case 0xCC:
            return 1257;
        default:
            return 0;
    }
}

std::string ToUtf8(std::string_view text, int codePage) {
    // ASCII text is the same in UTF-8, so it is returned unchanged whatever the code page,
    // including 0.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(text);
    }
    switch (codePage) {
        case 65001:
            return CleanUtf8(text);
        case 1252:
            return Latin1Like(text, true);
        case 28591:
            return Latin1Like(text, false);
        default:
            break;
    }
    // Pages 28591 to 28606 are named for the recoder as "ISO-8859-n" (28595 gives "ISO-8859-5"),
    // and others as "CP" plus the number (1251 gives "CP1251").
    const std::string from = codePage > 28590 && codePage <= 28606
                                 ? "ISO-8859-" + std::to_string(codePage - 28590)
                                 : "CP" + std::to_string(codePage);
    // The quiet handler keeps a failed recode from reporting GDAL errors; it is popped right after
    // the call.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // CPLRecode takes a zero-terminated string, so the view is copied first; text after an
    // embedded zero byte is not converted.
    char* converted = CPLRecode(std::string(text).c_str(), from.c_str(), CPL_ENC_UTF8);
    CPLPopErrorHandler();
    // A null result becomes an empty string.
    std::string out = converted != nullptr ? converted : "";
    CPLFree(converted);
    // Cleaning again guarantees valid UTF-8 whatever the recoder returned.
    return CleanUtf8(out);
}

}  // namespace engine::detail
