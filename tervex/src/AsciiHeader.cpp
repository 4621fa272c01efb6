/*
 * Parses the header of an ESRI ASCII grid from a TextReader: first by keyword and, when those
 * lines do not make a whole header, again from the same starting line by fixed position.
 * readByKeyword stores each recognised keyword's value in one slot per Field. It stops and rewinds
 * at the first line that is not a keyword line, so the reader is left on the first row of values.
 * readAsciiHeader rewinds before the positional read, so both readers see the same lines, and
 * either result counts only when sane accepts it.
 */
#include "AsciiHeader.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tervex::detail {
namespace {

// The enumerators index the seen array in readByKeyword, so kFieldCount must equal their number
// (10).
enum Field { kColumns, kRows, kXCorner, kXCentre, kYCorner, kYCentre, kCell, kDx, kDy, kNoData };
constexpr std::size_t kFieldCount = 10;

struct Keyword {
    std::string_view word;
    Field field;
};
constexpr Keyword kKeywords[] = {{"ncols", kColumns},
                                 {"nrows", kRows},
                                 {"xllcorner", kXCorner},
                                 {"xllcenter", kXCentre},
                                 {"yllcorner", kYCorner},
                                 {"yllcenter", kYCentre},
                                 {"cellsize", kCell},
                                 {"dx", kDx},
                                 {"dy", kDy},
                                 {"nodata_value", kNoData}};

// Lower-casing lets keywords match in any letter case; the unsigned char cast keeps tolower
// defined for bytes above 127.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Field> fieldOf(std::string_view word) {
    const std::string key = lower(word);
    for (const Keyword& k : kKeywords) {
        if (k.word == key)
            return k.field;
    }
    return std::nullopt;
}

/// Leading number of a text (spaces skipped, "." decimal separator); 0 when there is none.
double leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    // std::from_chars does not accept a leading plus sign, so it is skipped here; for "  +12.5 m"
    // the result is 12.5, and any text after the number is ignored.
    if (i < s.size() && s[i] == '+')
        ++i;
    double value = 0;
    const auto result =
        std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
    // A missing number, one out of range, and nan or inf all give 0, which sane then refuses as a
    // cell size.
    if (result.ec != std::errc() || std::isnan(value) || std::isinf(value))
        return 0;
    return value;
}

/// Keyword and value of a header line, or nothing when the line does not start with one of
/// the format's keywords followed by a space.
std::optional<std::pair<Field, double>> keywordLine(std::string_view line) {
    // A blank line, or a keyword with no space after it, gives nothing, and that ends the keyword
    // read.
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(start);
    const auto space = line.find_first_of(" \t");
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto field = fieldOf(line.substr(0, space));
    if (!field)
        return std::nullopt;
    return std::make_pair(*field, leadingNumber(line.substr(space + 1)));
}

enum class KeywordHeader { kComplete, kIncomplete, kContradictory };

KeywordHeader readByKeyword(TextReader& reader, AsciiHeader& header) {
    // An empty slot means the keyword has not been seen; a filled one makes a second occurrence
    // contradictory.
    std::array<std::optional<double>, kFieldCount> seen;
    for (;;) {
        const std::size_t start = reader.pos();
        std::string_view line;
        if (!reader.line(line))
            break;
        const auto entry = keywordLine(line);
        if (!entry) {
            // Stepping back leaves this line, normally the first row of values, for the caller to
            // read again.
            reader.rewind(start);
            break;
        }
        auto& slot = seen[entry->first];
        if (slot)
            return KeywordHeader::kContradictory;  // which of the two would hold?
        slot = entry->second;
    }
    if ((seen[kXCorner] && seen[kXCentre]) || (seen[kYCorner] && seen[kYCentre]) ||
        (seen[kCell] && (seen[kDx] || seen[kDy]))) {
        return KeywordHeader::kContradictory;
    }
    const bool x = seen[kXCorner] || seen[kXCentre];
    const bool y = seen[kYCorner] || seen[kYCentre];
    // dx without dy, or dy without dx, does not make a cell size, so such a header falls back to
    // the positional read.
    const bool cell = seen[kCell] || (seen[kDx] && seen[kDy]);
    if (!seen[kColumns] || !seen[kRows] || !x || !y || !cell)
        return KeywordHeader::kIncomplete;
    header.columns = *seen[kColumns];
    header.rows = *seen[kRows];
    header.cellX = seen[kCell] ? *seen[kCell] : *seen[kDx];
    header.cellY = seen[kCell] ? *seen[kCell] : *seen[kDy];
    // A centre is moved half a cell toward the outer corner: xllcenter 100.5 with cellsize 1 gives
    // x = 100.
    header.x = seen[kXCorner] ? *seen[kXCorner] : *seen[kXCentre] - header.cellX / 2;
    header.y = seen[kYCorner] ? *seen[kYCorner] : *seen[kYCentre] - header.cellY / 2;
    if (seen[kNoData])
        header.noData = *seen[kNoData];
    return KeywordHeader::kComplete;
}

/// The six lines in their fixed order, whatever their keywords say.
bool readByPosition(TextReader& reader, AsciiHeader& header) {
    // The first five lines fill these fields in order. cellY is copied from cellX after the loop,
    // so a dy given on line five still gives square cells.
    double* fields[5] = {&header.columns, &header.rows, &header.x, &header.y, &header.cellX};
    bool xCentre = false;
    bool yCentre = false;
    for (int i = 0; i < 6; ++i) {
        const std::size_t start = reader.pos();
        std::string_view line;
        if (!reader.line(line))
            return false;
        // A sixth line that is empty or starts with anything but a letter is taken as data, and
        // the format's NoData stays.
        if (i == 5 && (line.empty() || !std::isalpha(static_cast<unsigned char>(line.front())))) {
            reader.rewind(start);  // no NoData line: this is the first row of values
            break;
        }
        const auto space = line.find_first_of(" \t");
        if (space == std::string_view::npos)
            return false;
        const double value = leadingNumber(line.substr(space + 1));
        if (i == 5)
            header.noData = value;
        else
            *fields[i] = value;
        // Only lines three and four are checked for a centre keyword; any other keyword there is
        // taken as a corner.
        if (i == 2)
            xCentre = fieldOf(line.substr(0, space)) == kXCentre;
        if (i == 3)
            yCentre = fieldOf(line.substr(0, space)) == kYCentre;
    }
    header.cellY = header.cellX;
    if (xCentre)
        header.x -= header.cellX / 2;
    if (yCentre)
        header.y -= header.cellY / 2;
    return true;
}

bool sane(const AsciiHeader& h) {
    return h.cellX > 0 && h.cellY > 0 && std::isfinite(h.cellX) && std::isfinite(h.cellY) &&
           std::isfinite(h.x) && std::isfinite(h.y);
}

}  // namespace

bool readAsciiHeader(TextReader& reader, AsciiHeader& header) {
    const std::size_t start = reader.pos();
    AsciiHeader byKeyword;
    switch (readByKeyword(reader, byKeyword)) {
        case KeywordHeader::kComplete:
            header = byKeyword;
            return sane(header);
        case KeywordHeader::kContradictory:
            return false;
        // Only an incomplete header is retried by position; a contradictory one is refused
        // outright.
        case KeywordHeader::kIncomplete:
            break;  // other keywords, as older writers used: read the lines by position
    }
    reader.rewind(start);
    AsciiHeader byPosition;
    if (!readByPosition(reader, byPosition))
        return false;
    header = byPosition;
    return sane(header);
}

}  // namespace tervex::detail
