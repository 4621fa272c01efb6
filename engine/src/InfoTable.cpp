/*
 * Reads one INFO attribute table whole. ReadInfoTable scans arc.dir for the entry with the wanted
 * name, finds that entry's .nit and .dat files (following the link of an external table), turns
 * the .nit entries into Items carrying type, size and record offset, and decodes each fixed-length
 * record of the data file into one row of FieldValues. Multi-byte numbers are assembled byte by
 * byte as big-endian, so results do not depend on the host's byte order.
 */
#include "InfoTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "MappedFile.h"
#include "PathLookup.h"
#include "TextEncoding.h"

namespace engine::detail {

namespace {

constexpr std::size_t kDirEntry = 380;  // one table in arc.dir
constexpr std::size_t kNitEntry = 144;  // one item in arcNNNN.nit
// Item types as stored (the INFO type number divided by ten).
enum ItemType { kDate = 1, kChar = 2, kFixInt = 3, kFixNum = 4, kBinInt = 5, kBinFloat = 6 };

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::int16_t Big16(const unsigned char* p) {
    return static_cast<std::int16_t>((p[0] << 8) | p[1]);
}

// Everything from the first NUL is dropped, then trailing spaces; leading spaces stay.
std::string Trimmed(const unsigned char* p, std::size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// Compares without regard to ASCII letter case; strings of different length never match.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

struct Item {
    FieldInfo info;
    int type = 0;
    std::size_t size = 0;
    std::size_t offset = 0;  // from the start of the record
};

// Binary integers of 2 bytes report as Integer and of 4 bytes as Long; unknown type codes fall
// back to String.
FieldType TypeOf(int type, std::size_t size) {
    switch (type) {
        case kDate:
            return FieldType::Date;
        case kFixInt:
            return FieldType::Long;
        case kBinInt:
            return size == 2 ? FieldType::Integer : FieldType::Long;
        case kFixNum:
        case kBinFloat:
            return FieldType::Double;
        default:
            return FieldType::String;
    }
}

// Rejects unknown type codes and sizes Decode cannot read, such as a 3-byte binary integer.
bool ItemFits(int type, std::size_t size) {
    switch (type) {
        case kBinInt:
            return size == 2 || size == 4;
        case kBinFloat:
            return size == 4 || size == 8;
        case kDate:
        case kChar:
        case kFixInt:
        case kFixNum:
            return size > 0;
        default:
            return false;
    }
}

// Reads at most `count` entries. Deleted entries are skipped, but the first one with a bad type,
// size or offset, or reaching past `recordSize`, ends the list, keeping only the items before it.
std::vector<Item> ReadItems(const MappedFile& nit, std::size_t count, std::size_t recordSize) {
    std::vector<Item> items;
    for (std::size_t pos = 0; items.size() < count && pos + kNitEntry <= nit.Size();
         pos += kNitEntry) {
        const unsigned char* e = nit.Data() + pos;
        if (Big16(e + 114) <= 0) {
            continue;  // a deleted item
        }
        Item item;
        item.type = Big16(e + 30);
        item.size = static_cast<std::uint16_t>(Big16(e + 16));
        // Offsets are stored from 1: offset 5 with size 4 covers record bytes 4 to 7 and needs a
        // record size of at least 8.
        const int offset = Big16(e + 20);
        if (offset < 1 || !ItemFits(item.type, item.size) ||
            static_cast<std::size_t>(offset) - 1 + item.size > recordSize) {
            break;
        }
        item.offset = static_cast<std::size_t>(offset) - 1;
        item.info.Name = Trimmed(e, 16);
        item.info.Type = TypeOf(item.type, item.size);
        // The reported width is never narrower than the stored size, and negative decimals become
        // 0.
        item.info.Size = std::max<int>(Big16(e + 26), static_cast<int>(item.size));
        item.info.Decimals = std::max<int>(Big16(e + 28), 0);
        items.push_back(std::move(item));
    }
    return items;
}

// Binary items reinterpret their big-endian bits as integers or IEEE floats; other types are
// stored as text and parsed, with blank or unparsable text giving an empty value rather than zero.
FieldValue Decode(const Item& item, const unsigned char* p) {
    switch (item.type) {
        case kBinInt:
            if (item.size == 2) {
                return std::int64_t{Big16(p)};
            }
            return std::int64_t{static_cast<std::int32_t>(Big32(p))};
        case kBinFloat: {
            if (item.size == 4) {
                const std::uint32_t bits = Big32(p);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return static_cast<double>(f);
            }
            const std::uint64_t bits = (std::uint64_t{Big32(p)} << 32) | Big32(p + 4);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        default:
            break;
    }
    const std::string text = Trimmed(p, item.size);
    if (item.type == kChar) {
        // Character items are converted from code page 1252 to UTF-8.
        return ToUtf8(text, 1252);
    }
    std::string number = text;
    number.erase(0, number.find_first_not_of(' '));
    if (number.empty()) {
        return std::monostate{};
    }
    if (item.type == kDate) {
        const auto date = ParseDate(number);
        return date ? FieldValue(*date) : FieldValue(std::monostate{});
    }
    const auto value = ValueNumber(FieldValue(number));
    if (!value || !std::isfinite(*value)) {
        return std::monostate{};
    }
    if (item.type == kFixInt) {
        // The bound stays below the int64 limit of about 9.22e18, so the cast cannot overflow;
        // larger values become empty.
        return std::abs(*value) < 9.0e18 ? FieldValue(static_cast<std::int64_t>(*value))
                                         : FieldValue(std::monostate{});
    }
    return *value;
}

}  // namespace

// Returns the first field whose name matches without regard to case.
std::optional<std::size_t> InfoTable::FieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (SameText(fields[i].Name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<double> InfoTable::Number(std::size_t row, std::size_t field) const {
    if (row >= rows.size() || field >= rows[row].size()) {
        return std::nullopt;
    }
    return ValueNumber(rows[row][field]);
}

// A coverage path with no folder part is taken relative to the current folder.
std::string InfoFolderOf(const std::string& coverage) {
    const std::filesystem::path cover(coverage);
    const std::filesystem::path parent =
        cover.has_parent_path() ? cover.parent_path() : std::filesystem::path(".");
    const std::string info = FindPath((parent / "info").string());
    return info.empty() || !std::filesystem::is_directory(info) ? "" : info;
}

std::optional<InfoTable> ReadInfoTable(const std::string& infoFolder, const std::string& name,
                                       std::string& error) {
    const std::filesystem::path folder(infoFolder);
    const MappedFile dir(FindPath((folder / "arc.dir").string()));
    if (!dir.IsOpen()) {
        error = "no INFO folder with arc.dir in " + infoFolder;
        return std::nullopt;
    }
    for (std::size_t pos = 0; pos + kDirEntry <= dir.Size(); pos += kDirEntry) {
        const unsigned char* e = dir.Data() + pos;
        // Only the first entry with a matching name is used.
        if (!SameText(Trimmed(e, 32), name)) {
            continue;
        }
        std::string stem = Trimmed(e + 32, 7);
        const std::size_t itemCount = static_cast<std::uint16_t>(Big16(e + 40));
        const std::size_t recordSize = static_cast<std::uint16_t>(Big16(e + 42));
        const MappedFile nit(FindPath((folder / (stem + ".nit")).string()));
        std::string datPath = FindPath((folder / (stem + ".dat")).string());
        if (Trimmed(e + 78, 2) == "XX" && !datPath.empty()) {
            // An external table: the .dat file only names the data file, relative to INFO.
            const MappedFile link(datPath);
            // The data file's name is the first 80 bytes of the link, trimmed; a shorter link
            // leaves no data path, reported as unreadable below.
            datPath = link.Size() >= 80 ? FindPath((folder / Trimmed(link.Data(), 80)).string())
                                        : std::string();
        }
        const MappedFile dat(datPath);
        // A zero record size is refused because it divides the data file size below.
        if (!nit.IsOpen() || !dat.IsOpen() || recordSize == 0) {
            error = "the files of INFO table " + name + " cannot be read";
            return std::nullopt;
        }
        const std::vector<Item> items = ReadItems(nit, itemCount, recordSize);
        InfoTable table;
        for (const auto& item : items) {
            table.fields.push_back(item.info);
        }
        // The record count in arc.dir is not always right: the data file decides.
        const std::size_t records = dat.Size() / recordSize;
        table.rows.reserve(records);
        // Example: a 1000-byte data file with 48-byte records gives 20 rows and ignores the
        // trailing 40 bytes; each row holds one value per item, in item order.
        for (std::size_t r = 0; r < records; ++r) {
            const unsigned char* record = dat.Data() + r * recordSize;
            std::vector<FieldValue> values;
            values.reserve(items.size());
            for (const auto& item : items) {
                values.push_back(Decode(item, record + item.offset));
            }
            table.rows.push_back(std::move(values));
        }
        return table;
    }
    error = "no INFO table " + name + " in " + infoFolder;
    return std::nullopt;
}

}  // namespace engine::detail
