/*
 * Reads and writes the six numbers of a world file, one per line, in the fixed order m_dx,
 * m_rotRow, m_rotCol, m_dy, m_x, m_y. Reading takes the leading number of each line and fails on a
 * missing or overlong line; writing formats all six and puts them in place through a temporary
 * file.
 */
#include "tervex/clsWorldFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "FileUtil.h"

namespace tervex {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The leading number of a text: spaces skipped, "." as the only decimal separator, the number
/// ending at the first character that cannot continue it; 0 when there is none.
double leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::size_t start = i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        // The sign is handled here because from_chars does not accept a leading plus.
        start = ++i;
    }
    while (i < s.size() && isDigit(s[i]))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
    }
    // An exponent is taken only after some mantissa and only with a digit, so "2e" gives 2 and
    // "e5" gives 0.
    if (i > start && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    double value = 0;
    const auto result = std::from_chars(s.data() + start, s.data() + i, value);
    // Nothing parsed, or a value out of range, counts as 0.
    if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}

std::string formatNumber(double v) {
    char buffer[64];
    // Fifteen significant digits in the shorter of fixed or exponent form: 0.1 is written 0.1 and
    // 1e20 as 1e+20.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string clsWorldFile::PathFor(const std::string& sPicture, const std::string& extension) {
    return detail::replaceExtension(sPicture, extension);
}

bool clsWorldFile::Accio(const std::string& sArxiu, bool fLlegir) {
    try {
        // Any exception, such as a failed allocation, becomes false.
        return fLlegir ? read(sArxiu) : write(sArxiu);
    } catch (...) {
        return false;
    }
}

bool clsWorldFile::read(const std::string& path) {
    if (!detail::fileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    double* terms[6] = {&m_dx, &m_rotRow, &m_rotCol, &m_dy, &m_x, &m_y};
    std::string line;
    // On failure the terms before the bad line keep the values already read.
    for (double* term : terms) {
        // No number needs more than a few dozen characters; a longer line is no world file.
        if (detail::readLine(in, line, 4096) != detail::LineRead::kLine)
            return false;
        *term = leadingNumber(line);
    }
    return true;
}

bool clsWorldFile::write(const std::string& path) const {
    if (path.empty())
        return false;
    const std::string temp = detail::siblingTempPath(path);
    std::string text;
    for (double term : {m_dx, m_rotRow, m_rotCol, m_dy, m_x, m_y})
        text += formatNumber(term) + "\r\n";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The target is replaced only once the text is fully written and closed; on any failure the
    // temporary file is removed.
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace tervex
