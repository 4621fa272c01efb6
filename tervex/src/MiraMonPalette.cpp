/*
 * Parses a MiraMon palette text file into a 256-entry blue-green-red table, one line at a time
 * through the bounded line reader, and replaces the caller's palette only when every line is
 * valid.
 */
#include "MiraMonPalette.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

#include "FileUtil.h"

namespace tervex::detail {
namespace {

bool parseByte(std::string_view text, int& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole field must be digits. Trailing text, a "+" or a value outside 0..255 is rejected;
    // a leading "-" parses but then fails the range check.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= 0 &&
           out <= 255;
}

std::vector<std::string_view> splitOnSpaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        // Only the space character separates fields, so a tab stays inside a field and makes it
        // fail to parse.
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

}  // namespace

bool loadMiraMonPalette(const std::string& path, Palette& palette) {
    if (!fileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Every entry starts at zero, so indices the file does not list stay black; when an index
    // appears twice, the later line wins.
    Palette loaded{};
    std::string line;
    for (;;) {
        const LineRead read = readLine(in, line, 4096);
        if (read == LineRead::kEnd)
            break;
        if (read == LineRead::kTooLong)
            return false;  // four numbers of 0..255 never take that much
        const auto fields = splitOnSpaces(line);
        if (fields.size() != 4)
            return false;
        int index = 0, red = 0, green = 0, blue = 0;
        if (!parseByte(fields[0], index) || !parseByte(fields[1], red) ||
            !parseByte(fields[2], green) || !parseByte(fields[3], blue)) {
            return false;
        }
        const auto i = static_cast<std::size_t>(index);
        // The file gives red, green, blue, and the table stores them in reverse order.
        loaded[i] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                     static_cast<uint8_t>(red)};
    }
    palette = loaded;
    return true;
}

}  // namespace tervex::detail
